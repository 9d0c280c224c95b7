// RGBA images in memory: decoding sprite PNGs (stb_image), writing screenshots and
// generated icons (stb_image_write), and the colour statistics the screenshot checks use.
// Called by the GL renderer's texture cache, the window player and the asset tools.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // row-major from the top row, 4 bytes a pixel

    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// Decodes PNG (or any format stb_image reads) bytes into RGBA; nothing when they are not an image.
std::optional<Bitmap> DecodeImage(std::string_view bytes);
// Writes `image` as a PNG file; false (and the reason in `error`) when it cannot.
bool WritePng(const Bitmap& image, const std::string& path, std::string& error);
// Reads a PNG file from disk; nothing when missing or not an image.
std::optional<Bitmap> ReadPng(const std::string& path);
// Number of distinct opaque RGB colours (a blank or single-colour frame gives 1).
std::size_t DistinctColours(const Bitmap& image);
// Flips rows top to bottom in place (GL reads frames from the bottom row).
void FlipRows(Bitmap& image);

}  // namespace engine
