// Text for the UI: the bundled TrueType font baked once into an alpha atlas with
// stb_truetype, and the layout of a label's colour runs into glyph quads (wrapping at
// spaces, alignment in its rect). The UI drawing code lays labels out with
// it; the GL renderer uploads the atlas as FONT_TEXTURE.
//
// Decisions:
// - The bake of the default font (a few milliseconds) can start on a worker thread as soon
//   as the resource folder is known (Font::PrepareDefault): a session that draws starts it
//   before it opens the save and builds the scene, and the first Default(), at the first
//   frame's drawing, waits for it. Nothing else touches the font meanwhile: only drawing
//   asks for it. The result is the same bake to the byte. (Started earlier, beside the
//   window's creation, it slowed that down more than it saved.)
// - The browser build has no threads: there the bake runs at the first Default().
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Renderer.h"
#include "engine/widgets/Graphic.h"

namespace engine {

// One character of a label with the colour it is drawn in.
struct RichChar {
    char32_t code = 0;
    Color color;
};

// Decodes the UTF-8 of a label's colour runs into characters; runs that are not tinted
// take `labelColor`. Bad UTF-8 bytes become U+FFFD.
std::vector<RichChar> DecodeRuns(const std::vector<TextRun>& runs, Color labelColor);

struct TextLayoutOptions {
    float fontSize = 32.0f;  // pixel height of a line's em box
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

class Font {
public:
    // The bundled font (resources "fonts/DejaVuSans", else the system's DejaVu Sans), baked
    // at its first use or taken from the bake PrepareDefault started.
    static Font& Default();
    // Starts baking the default font from `resourceRoot` on a worker thread, unless it is
    // baked already. Default() uses that bake only if the resource root is still the same.
    static void PrepareDefault(const std::string& resourceRoot);
    // The bundled font under `resourceRoot` (else the system's) baked at the default size;
    // not Loaded() when neither can be read or used.
    static Font BakeBundled(const std::string& resourceRoot);
    // Bakes `ttf` at `bakeSize` pixels; false when the bytes are not a usable font.
    bool Load(std::string_view ttf, float bakeSize);
    bool Loaded() const { return !m_glyphs.empty(); }

    // Glyph quads of `text` laid out in the rectangle (pixels, top-left origin).
    std::vector<UiQuad> Layout(const std::vector<RichChar>& text, float x0, float y0, float x1, float y1,
                               const TextLayoutOptions& options) const;
    // Where a caret before character `index` of `text` stands when the text is laid out in
    // the rectangle: its x and the top and bottom of its line (pixels, top-left origin).
    struct CaretPlace {
        float x = 0, top = 0, bottom = 0;
    };
    CaretPlace CaretAt(const std::vector<RichChar>& text, std::size_t index, float x0, float y0, float x1, float y1,
                       const TextLayoutOptions& options) const;
    // Width in pixels of one line of `text` at `fontSize`.
    float LineWidth(const std::vector<RichChar>& text, float fontSize) const;
    // The atlas as white RGBA with coverage in alpha.
    const Bitmap& Atlas() const { return m_atlas; }

private:
    struct Glyph {
        char32_t code = 0;
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // offsets from the pen at bake size
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        float advance = 0;
    };
    // One laid-out line: its characters, their indices in the text, and the index where
    // the line begins (a line broken at a space begins after it).
    struct Line {
        std::vector<RichChar> chars;
        std::vector<std::size_t> index;
        std::size_t start = 0;
    };
    const Glyph* Find(char32_t code) const;
    std::vector<Line> BreakLines(const std::vector<RichChar>& text, float maxWidth,
                                 const TextLayoutOptions& options) const;
    float LineHeight(const TextLayoutOptions& options) const;
    float BlockTop(std::size_t lineCount, float y0, float y1, const TextLayoutOptions& options) const;
    float LineStart(const Line& line, float x0, float x1, const TextLayoutOptions& options) const;

    std::vector<Glyph> m_glyphs;  // sorted by code
    Bitmap m_atlas;
    float m_bakeSize = 0;
    float m_ascent = 0, m_descent = 0, m_lineGap = 0;  // at bake size
};

// Font::BakeBundled of one resource root, run on a worker thread from construction (in the
// browser, in Take). Take waits for it; the destructor waits for a bake nobody took.
class FontBake {
public:
    explicit FontBake(std::string resourceRoot);
    ~FontBake();
    FontBake(const FontBake&) = delete;
    FontBake& operator=(const FontBake&) = delete;

    const std::string& ResourceRoot() const { return m_root; }
    // The baked font, once the bake has finished; call once.
    Font Take();

private:
    std::string m_root;
    Font m_font;
#ifndef __EMSCRIPTEN__
    std::thread m_thread;
#endif
};

}  // namespace engine
