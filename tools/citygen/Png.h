#pragma once
// A minimal PNG encoder (RGB, deflate with fixed Huffman codes and LZ77) for the city maps.

#include <cstdint>
#include <string>
#include <vector>

namespace citygen {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // row-major, 3 bytes a pixel

    Image(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3u, 0) {}
};

std::vector<std::uint8_t> EncodePng(const Image& image);
bool WritePng(const Image& image, const std::string& path);

}  // namespace citygen
