/*
 * Checks an image, encodes it to PNG in memory, then writes the bytes in one go. Each failure
 * leaves through Fail, which fills in the reason if the caller asked for one.
 */
#include "platform/render/PngWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <stb/stb_image_write.h>

namespace render {
namespace {

// Callback for the stb encoder, which may deliver the file in several pieces; context is the
// vector that collects them.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

bool Fail(std::string* error, std::string reason) {
    if (error != nullptr) {
        *error = std::move(reason);
    }
    return false;
}

}  // namespace

bool WritePng(const std::string& path, const Image& image, std::string* error) {
    // Four bytes per pixel, so a 2x2 image needs exactly 16. The casts come before the
    // multiplication so that it is not done in int.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        return Fail(error, "cannot write '" + path + "': the image is empty or its size does not match its pixels");
    }
    // Encode in memory first, so that a failing file reports the system's reason.
    std::vector<unsigned char> png;
    if (stbi_write_png_to_func(AppendBytes, &png, image.width, image.height, 4, image.rgba.data(),
                               image.width * 4) == 0) {
        return Fail(error, "cannot encode '" + path + "' as PNG");
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return Fail(error, "cannot write '" + path + "': " + std::strerror(errno));
    }
    const size_t written = std::fwrite(png.data(), 1, png.size(), file);
    // Saved at once because fclose may overwrite errno.
    const int savedErrno = errno;
    // Buffered bytes may reach the disk only here, so a failing close counts as a failed write.
    const bool closed = std::fclose(file) == 0;
    if (written != png.size() || !closed) {
        // A partial file is removed rather than left looking like a finished picture.
        std::remove(path.c_str());
        return Fail(error, "cannot write '" + path + "': " + std::strerror(written != png.size() ? savedErrno : errno));
    }
    return true;
}

}  // namespace render
