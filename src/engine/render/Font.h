// Text for the UI: the bundled TrueType font baked once into an alpha atlas with
// stb_truetype, and the layout of a label's colour runs into glyph quads (wrapping at
// spaces, alignment in its rect). The UI drawing code lays labels out with
// it; the GL renderer uploads the atlas as FONT_TEXTURE.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
    // Loads the bundled font (resources "fonts/DejaVuSans", else the system's DejaVu Sans).
    static Font& Default();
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

}  // namespace engine
