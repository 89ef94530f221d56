/*
 * Writes a small generated image to disk, reads it back with stb_image and compares the bytes,
 * then checks that failed writes return false, explain themselves and leave no file. Both tests
 * take their pixels from one gradient helper.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include "platform/render/PngWriter.h"

namespace {

// Red follows x and green follows y, so swapped axes, rows or channels change the bytes. At 5 by 3
// the peaks are 160 and 180, below the 255 at which a byte would wrap.
render::Image Gradient(int width, int height) {
    render::Image image{width, height, std::vector<uint8_t>(static_cast<size_t>(width * height * 4))};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.rgba[static_cast<size_t>((y * width + x) * 4)];
            p[0] = static_cast<uint8_t>(x * 40);
            p[1] = static_cast<uint8_t>(y * 90);
            p[2] = 7;
            p[3] = static_cast<uint8_t>(255 - x);
        }
    }
    return image;
}

TEST(PngWriter, WritesPixelsThatReadBackExactly) {
    const auto path = std::filesystem::temp_directory_path() / "zarvic_render_png_test.png";
    const render::Image image = Gradient(5, 3);
    std::string error;
    ASSERT_TRUE(render::WritePng(path.string(), image, &error)) << error;
    int w = 0;
    int h = 0;
    int channels = 0;
    // Asking for 4 channels makes stb return RGBA whatever the file stores, matching the source
    // layout.
    unsigned char* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
    EXPECT_TRUE(std::equal(image.rgba.begin(), image.rgba.end(), pixels)) << "rows must stay top to bottom";
    stbi_image_free(pixels);
    std::filesystem::remove(path);
}

TEST(PngWriter, ReportsWhyItCannotWrite) {
    struct Case {
        const char* name;
        std::string path;
        render::Image image;
        const char* mentions;
    };
    const Case cases[] = {
        {"missing folder", "/nonexistent-zarvic-folder/shot.png", Gradient(2, 2), "No such file"},
        {"empty image", (std::filesystem::temp_directory_path() / "zarvic_empty.png").string(), render::Image{}, "empty"},
        {"pixels short", (std::filesystem::temp_directory_path() / "zarvic_short.png").string(),
         render::Image{4, 4, std::vector<uint8_t>(10)}, "size"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(render::WritePng(c.path, c.image, &error)) << c.name;
        // The message must name the file as well as the reason.
        EXPECT_NE(error.find(c.path), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
        // Bad image data must be refused before a file is created.
        EXPECT_FALSE(std::filesystem::exists(c.path)) << c.name;
    }
}

}  // namespace
