/*
 * Decodes PNG bytes in memory into a Sprite with stb_image, compiled here for PNG only and without
 * file access. The overload with `error` does the work and reports its reason there; the other
 * wraps it and logs that reason.
 */
#include "engine/resources/Sprite.h"

#include <climits>

#include "engine/log/Log.h"

// The one place stb_image's implementation is compiled; other code includes the header only.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_MAX_DIMENSIONS 8192
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

static_assert(Sprite::MAX_SIZE == STBI_MAX_DIMENSIONS);

std::shared_ptr<const Sprite> Sprite::DecodePng(std::string_view bytes, std::string_view source) {
    std::string error;
    auto sprite = DecodePng(bytes, source, error);
    if (!sprite) Log::Error("Sprite " + std::string(source) + ": " + error);
    return sprite;
}

std::shared_ptr<const Sprite> Sprite::DecodePng(std::string_view bytes, std::string_view source, std::string& error) {
    // stb_image takes the length as an int, so a longer buffer is refused before the cast.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error = "not a PNG image";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds: a 2 x 2 grey image still gives 16 bytes.
    // `channels` receives the file's own count and is not used.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                          static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!data) {
        error = stbi_failure_reason();  // per thread in stb_image
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    // The resource path (what images name sprites by), without the file's extension.
    std::string_view path = source;
    // "ui/Icon.png" becomes "ui/Icon"; a source without that ending is kept whole.
    if (path.size() > 4 && path.substr(path.size() - 4) == ".png") path.remove_suffix(4);
    sprite->path = std::string(path);
    sprite->width = w;
    sprite->height = h;
    sprite->pixels.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // The pixels have been copied, and stb_image leaves its buffer to the caller to free.
    stbi_image_free(data);
    return sprite;
}

}  // namespace engine
