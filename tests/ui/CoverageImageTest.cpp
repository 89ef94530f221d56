// Pictures registered by name (a city's map) and drawn like procedural sprites.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Atlas.h"
#include "platform/ui/Sprites.h"

namespace {

// A picture bright on its left half and dark on its right.
std::vector<uint8_t> HalfBright(int width, int height) {
    std::vector<uint8_t> px(static_cast<std::size_t>(width * height), 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width / 2; ++x) px[static_cast<std::size_t>(y * width + x)] = 255;
    }
    return px;
}

uint8_t At(const ui::Atlas& atlas, const ui::Atlas::Region& r, int x, int y) {
    return atlas.Pixels(r.page)[static_cast<std::size_t>((r.y + y) * atlas.PageSize() + r.x + x)];
}

TEST(CoverageImageTest, OnlyPlainNewNamesWithMatchingBytesAreTaken) {
    struct Case {
        const char* name;
        int width, height;
        std::size_t bytes;
    };
    const Case refused[] = {
        {"", 2, 2, 4},
        {"map:big", 2, 2, 4},
        {"circle", 2, 2, 4},       // a procedural sprite
        {"play", 2, 2, 4},         // an icon
        {"coverage_test_short", 2, 2, 3},
        {"coverage_test_empty", 0, 2, 0},
        {"coverage_test_huge", 5000, 1, 5000},
    };
    for (const Case& c : refused) {
        EXPECT_FALSE(ui::RegisterCoverageImage(c.name, c.width, c.height, std::vector<uint8_t>(c.bytes, 9))) << c.name;
        EXPECT_FALSE(ui::HasCoverageImage(c.name)) << c.name;
    }
    EXPECT_EQ(ui::ParseSpriteName("circle")->kind, ui::SpriteKind::Circle);
    EXPECT_FALSE(ui::ParseSpriteName("coverage_test_map"));

    ASSERT_TRUE(ui::RegisterCoverageImage("coverage_test_map", 2, 2, {0, 64, 128, 255}));
    EXPECT_TRUE(ui::HasCoverageImage("coverage_test_map"));
    const auto spec = ui::ParseSpriteName("coverage_test_map");
    ASSERT_TRUE(spec);
    EXPECT_EQ(spec->kind, ui::SpriteKind::Coverage);
    EXPECT_FALSE(ui::ParseSpriteName("coverage_test_map:2")) << "registered names take no parameters";
}

TEST(CoverageImageTest, APictureIsResampledToTheSizeItIsDrawnAt) {
    ASSERT_TRUE(ui::RegisterCoverageImage("coverage_test_halves", 8, 8, HalfBright(8, 8)));
    ui::Atlas atlas(256, 1);
    ui::SpriteLibrary library(atlas);
    const auto spec = ui::ParseSpriteName("coverage_test_halves");
    ASSERT_TRUE(spec);

    // Enlarged (and not square): the halves stay halves, with a soft edge between them.
    const auto big = library.Get(*spec, {64.0f, 32.0f}, 1.0f);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->region.width, 64);
    EXPECT_EQ(big->region.height, 32);
    EXPECT_FALSE(big->square);
    EXPECT_FALSE(big->sliced);
    for (int y : {0, 16, 31}) {
        EXPECT_EQ(At(atlas, big->region, 2, y), 255);
        EXPECT_EQ(At(atlas, big->region, 61, y), 0);
        const int edge = At(atlas, big->region, 31, y) + At(atlas, big->region, 32, y);
        EXPECT_NEAR(edge, 255, 40) << "the two pixels at the edge share it";
    }
    // Shrunk: averaged, not picked, so the edge is grey and the sides keep their levels.
    const auto small = library.Get(*spec, {4.0f, 4.0f}, 1.0f);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->region.width, 4);
    EXPECT_GT(At(atlas, small->region, 0, 0), 200);
    EXPECT_LT(At(atlas, small->region, 3, 0), 55);
    // The same size again is the frame already made.
    const auto again = library.Get(*spec, {64.0f, 32.0f}, 1.0f);
    EXPECT_EQ(again->region.x, big->region.x);
    EXPECT_EQ(again->region.y, big->region.y);

    // Registered again: the frames rasterised afterwards show the new picture.
    ASSERT_TRUE(ui::RegisterCoverageImage("coverage_test_halves", 2, 2, {0, 0, 0, 0}));
    const auto dark = library.Get(*spec, {64.0f, 32.0f}, 1.0f);
    ASSERT_TRUE(dark);
    EXPECT_EQ(At(atlas, dark->region, 2, 16), 0);
}

}  // namespace
