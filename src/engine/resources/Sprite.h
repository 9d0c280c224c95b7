// A decoded image asset: pixel size and RGBA pixels, rows from the top. Resources decodes
// each PNG once and caches it; the renderer uploads sprites to textures when it draws them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Sprite {
    // Largest width or height accepted, so a corrupt header cannot ask for gigabytes.
    static constexpr int MAX_SIZE = 8192;

    // Resource path it was loaded from, without extension ("Atlas/UI/Icon_gold").
    std::string path;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, RGBA

    // Decodes PNG bytes; logs an error naming `source` and yields nullptr when they are not
    // a PNG this decoder reads.
    static std::shared_ptr<const Sprite> DecodePng(std::string_view bytes, std::string_view source);
    // The same without logging (for a worker thread): nullptr with the reason in `error`.
    static std::shared_ptr<const Sprite> DecodePng(std::string_view bytes, std::string_view source, std::string& error);
};

}  // namespace engine
