#pragma once
// Writes RGBA images as PNG files.

#include <string>

#include "platform/render/RenderTypes.h"

namespace render {

// False, with a reason that names the path and the cause, when the image is malformed or
// the file cannot be written.
bool WritePng(const std::string& path, const Image& image, std::string* error = nullptr);

}  // namespace render
