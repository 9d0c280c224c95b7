/*
 * PNG bytes from memory or disk become RGBA bitmaps, and bitmaps go back out as PNG files. Reading
 * a file goes through DecodeImage, which relies on the sprite decoder, so both paths accept the
 * same input. The remaining helpers count colours or swap rows directly in the pixel buffer.
 */
#include "engine/render/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_set>

// The stb image writer is compiled here; the PNG decoder lives with the sprite assets.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/resources/Sprite.h"

namespace engine {

std::optional<Bitmap> DecodeImage(std::string_view bytes) {
    const auto sprite = Sprite::DecodePng(bytes, "image");
    if (!sprite) return std::nullopt;
    return Bitmap{sprite->width, sprite->height, sprite->pixels};
}

bool WritePng(const Bitmap& image, const std::string& path, std::string& error) {
    // The PNG writer gets only a pointer and a size, so it would read past the end of a buffer
    // that is too short; a 2 by 2 image must hold exactly 16 bytes.
    if (image.Empty() || image.rgba.size() != static_cast<std::size_t>(image.width) * image.height * 4) {
        error = "no image to write";
        return false;
    }
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

std::optional<Bitmap> ReadPng(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return DecodeImage(bytes);
}

std::size_t DistinctColours(const Bitmap& image) {
    std::unordered_set<std::uint32_t> seen;
    // Alpha is left out, so pixels that differ only in it count once.
    for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
        seen.insert(image.rgba[i] | (image.rgba[i + 1] << 8) | (image.rgba[i + 2] << 16));
    return seen.size();
}

void FlipRows(Bitmap& image) {
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> row(stride);
    // Each step swaps a pair, so half the rows are enough: with height 5, rows 0 and 1 change
    // places with 4 and 3, and row 2 stays.
    for (int y = 0; y < image.height / 2; ++y) {
        std::uint8_t* a = image.Pixel(0, y);
        std::uint8_t* b = image.Pixel(0, image.height - 1 - y);
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
}

}  // namespace engine
