/*
 * Turns a TrueType font into a glyph atlas and turns coloured text into textured quads or a caret
 * position. The default font can be baked ahead on a thread by PrepareDefault; Default() collects
 * that bake on first use, or bakes on the spot. Load fills the sorted glyph table, the atlas and
 * the metrics, all measured at the bake size. Layout and CaretAt share the same line breaking and
 * alignment helpers, so a caret agrees with the drawn text. Vertical positions grow downwards.
 */
#include "engine/render/Font.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/resources/Resources.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {
constexpr int ATLAS_SIZE = 1024;
// Glyph measures are stored at this pixel height and scaled when used: a label of size 28 draws
// them at 28 / 56 = 0.5.
constexpr float BAKE_SIZE = 56.0f;
constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr const char* SYSTEM_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Decodes one UTF-8 sequence at text[i], advancing i.
char32_t DecodeUtf8(std::string_view text, std::size_t& i) {
    // Needs i inside the text. At least this byte is consumed whatever follows, so a caller
    // looping over the text always gets to its end.
    const auto b0 = static_cast<unsigned char>(text[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    char32_t code = 0;
    if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        code = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        code = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        code = b0 & 0x07;
    } else {
        return REPLACEMENT;
    }
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks a sequence is not consumed; the next call decodes it as a start of
        // its own, so one damaged character does not swallow its neighbour.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return REPLACEMENT;
        // Each continuation byte adds six bits: E2 82 AC gives 2, then 0x82, then 0x20AC.
        code = (code << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    static constexpr char32_t MIN_FOR_LENGTH[] = {0, 0x80, 0x800, 0x10000};
    // Rejects codes written in more bytes than they need (C0 80 would give 0), codes above the
    // Unicode range, and surrogate halves.
    if (code < MIN_FOR_LENGTH[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return REPLACEMENT;
    return code;
}

std::optional<std::string> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
}  // namespace

std::vector<RichChar> DecodeRuns(const std::vector<TextRun>& runs, Color labelColor) {
    std::vector<RichChar> out;
    for (const TextRun& run : runs) {
        const Color c = run.tinted ? run.color : labelColor;
        std::size_t i = 0;
        while (i < run.text.size()) out.push_back({DecodeUtf8(run.text, i), c});
    }
    return out;
}

namespace {
// The bake PrepareDefault started, until Default() takes it.
std::unique_ptr<FontBake>& PendingDefault() {
    static std::unique_ptr<FontBake> pending;
    return pending;
}
// Set on the first Default() call even when no font could be loaded, so the failure is logged once
// and the bake is not tried again.
bool g_defaultBaked = false;
}  // namespace

Font& Font::Default() {
    static Font font;
    if (!g_defaultBaked) {
        g_defaultBaked = true;
        // Moving the bake out empties the slot; the bake itself is destroyed at the end of this
        // block, which waits for its thread if Take was not called.
        std::unique_ptr<FontBake> pending = std::move(PendingDefault());
        const std::string& root = Resources::Root();
        // A bake prepared for another resource root is not used, as it may hold a different font.
        font = pending && pending->ResourceRoot() == root ? pending->Take() : BakeBundled(root);
        if (!font.Loaded()) Log::Error("No usable font: labels are not drawn");
    }
    return font;
}

void Font::PrepareDefault(const std::string& resourceRoot) {
    // Once the default font is settled a new bake would never be collected. Before that, a second
    // call replaces the pending bake and waits for the old one's thread to end.
    if (g_defaultBaked) return;
    PendingDefault() = std::make_unique<FontBake>(resourceRoot);
}

Font Font::BakeBundled(const std::string& resourceRoot) {
    std::optional<std::string> bytes;
    if (const auto bundled = Resources::ResolveUnder(resourceRoot, "fonts/DejaVuSans", {".ttf"}))
        bytes = ReadFile(bundled->c_str());
    // The system font stands in when the bundled one is not found or cannot be read, but not when
    // its bytes fail to load as a font.
    if (!bytes) bytes = ReadFile(SYSTEM_FONT);
    Font font;
    // A failed load may leave some members changed, so the result is replaced by an empty font.
    if (bytes && !font.Load(*bytes, BAKE_SIZE)) font = Font{};
    return font;
}

FontBake::FontBake(std::string resourceRoot) : m_root(std::move(resourceRoot)) {
#ifndef __EMSCRIPTEN__
    try {
        // The thread writes m_font through `this`, so the object must stay at its address and
        // m_font must not be read before the join.
        m_thread = std::thread([this] { m_font = Font::BakeBundled(m_root); });
    } catch (const std::system_error&) {
        // No thread to be had: Take bakes on the spot.
    }
#endif
}

FontBake::~FontBake() {
#ifndef __EMSCRIPTEN__
    // Destroying a thread that is still joinable would terminate the program.
    if (m_thread.joinable()) m_thread.join();
#endif
}

Font FontBake::Take() {
#ifndef __EMSCRIPTEN__
    // Not joinable means that no thread was started, or that an earlier Take has already moved its
    // font out; both cases bake afresh below.
    if (m_thread.joinable()) {
        m_thread.join();
        return std::move(m_font);
    }
#endif
    return Font::BakeBundled(m_root);
}

bool Font::Load(std::string_view ttf, float bakeSize) {
    m_glyphs.clear();
    const auto* data = reinterpret_cast<const unsigned char*>(ttf.data());
    stbtt_fontinfo info;
    // A font file opens with a 12-byte header, so shorter input is turned away before the library
    // reads it.
    if (ttf.size() < 12 || !stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0))) return false;

    std::vector<unsigned char> alpha(static_cast<std::size_t>(ATLAS_SIZE) * ATLAS_SIZE);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, alpha.data(), ATLAS_SIZE, ATLAS_SIZE, 0, 1, nullptr)) return false;
    stbtt_PackSetOversampling(&pack, 1, 1);
    // Latin, Latin-1, general punctuation and a few symbols the game's labels use.
    struct Range {
        int first, count;
    };
    const Range ranges[] = {{32, 95},    {160, 96},   {0x2010, 0x30}, {0x20AC, 1},     {0x2190, 4},
                            {0x2605, 2}, {0x2699, 1}, {0x221E, 1},    {REPLACEMENT, 1}};
    std::vector<stbtt_packedchar> packed;
    for (const Range& r : ranges) {
        // The entries start zeroed, so a glyph that found no room in the atlas keeps an advance of
        // 0 and is dropped below.
        std::vector<stbtt_packedchar> chars(static_cast<std::size_t>(r.count));
        stbtt_PackFontRange(&pack, data, 0, bakeSize, r.first, r.count, chars.data());
        for (int k = 0; k < r.count; ++k) {
            const auto& pc = chars[static_cast<std::size_t>(k)];
            Glyph g;
            g.code = static_cast<char32_t>(r.first + k);
            g.x0 = pc.xoff;
            g.y0 = pc.yoff;
            g.x1 = pc.xoff2;
            g.y1 = pc.yoff2;
            g.u0 = pc.x0 / static_cast<float>(ATLAS_SIZE);
            g.v0 = pc.y0;  // rows for now: divided by the kept height below
            g.u1 = pc.x1 / static_cast<float>(ATLAS_SIZE);
            g.v1 = pc.y1;
            g.advance = pc.xadvance;
            if (g.advance > 0 || g.code == ' ') m_glyphs.push_back(g);
        }
    }
    stbtt_PackEnd(&pack);
    // Find searches by halves and needs ascending codes, but the ranges above are not in order:
    // 0x221E comes after 0x2699.
    std::sort(m_glyphs.begin(), m_glyphs.end(), [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
    // The atlas keeps only the rows the glyphs fill (a quarter of it at the bake size), so the
    // UI atlas page that holds it is no larger than it must be.
    int rows = 1;
    // If the lowest glyph ends at row 250, 251 rows are kept and its v1 becomes 250 / 251.
    // Starting from 1 avoids a division by zero when there are no glyphs.
    for (const Glyph& g : m_glyphs) rows = std::max(rows, static_cast<int>(g.v1) + 1);
    rows = std::min(rows, ATLAS_SIZE);
    for (Glyph& g : m_glyphs) {
        g.v0 /= static_cast<float>(rows);
        g.v1 /= static_cast<float>(rows);
    }

    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    const float scale = stbtt_ScaleForPixelHeight(&info, bakeSize);
    m_ascent = ascent * scale;
    m_descent = descent * scale;
    m_lineGap = gap * scale;
    m_bakeSize = bakeSize;

    m_atlas.width = ATLAS_SIZE;
    m_atlas.height = rows;
    const std::size_t kept = static_cast<std::size_t>(ATLAS_SIZE) * rows;
    // Every pixel is white with the glyph's coverage in alpha, so a quad's colour alone decides
    // the colour of the text.
    m_atlas.rgba.assign(kept * 4, 255);
    for (std::size_t p = 0; p < kept; ++p) m_atlas.rgba[p * 4 + 3] = alpha[p];
    return !m_glyphs.empty();
}

const Font::Glyph* Font::Find(char32_t code) const {
    const auto it =
        std::lower_bound(m_glyphs.begin(), m_glyphs.end(), code, [](const Glyph& g, char32_t c) { return g.code < c; });
    if (it != m_glyphs.end() && it->code == code) return &*it;
    // A code the font lacks is looked up once more as the replacement character; the check ends
    // the recursion when that is missing too.
    if (code != REPLACEMENT) return Find(REPLACEMENT);
    return nullptr;
}

float Font::LineWidth(const std::vector<RichChar>& text, float fontSize) const {
    if (!Loaded()) return 0;
    float w = 0;
    for (const RichChar& c : text)
        if (const Glyph* g = Find(c.code)) w += g->advance;
    return w * fontSize / m_bakeSize;
}

// Each line keeps its characters, their indexes in the full text, and the index where it starts.
// Newlines and the space at a wrap belong to no line, and empty text still gives one empty line.
std::vector<Font::Line> Font::BreakLines(const std::vector<RichChar>& text, float maxWidth,
                                         const TextLayoutOptions& options) const {
    const float s = options.fontSize / m_bakeSize;
    // Break into lines at newlines and, when wrapping, before the word that would overflow.
    std::vector<Line> lines(1);
    float lineWidth = 0;
    std::size_t lastSpace = SIZE_MAX;  // index in the current line
    for (std::size_t i = 0; i < text.size(); ++i) {
        const RichChar& c = text[i];
        if (c.code == '\n') {
            lines.push_back({{}, {}, i + 1});
            lineWidth = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        const Glyph* g = Find(c.code);
        const float adv = g ? g->advance * s : 0;
        Line& line = lines.back();
        // Spaces may run past the edge, and the first character of a line stays even if it is
        // wider than the box, since breaking before it would only add an empty line.
        if (options.wrap && lineWidth + adv > maxWidth && !line.chars.empty() && c.code != ' ') {
            Line carry{{}, {}, i};
            // With advances of 10 and a width of 50, "aa bbb" overflows at index 5: "aa" stays,
            // the space at 2 is dropped, and the two letters already placed move to a new line
            // starting at 3. Without a space, the break falls right before the current character.
            if (lastSpace != SIZE_MAX) {
                const auto cut = static_cast<std::ptrdiff_t>(lastSpace);
                carry.chars.assign(line.chars.begin() + cut + 1, line.chars.end());
                carry.index.assign(line.index.begin() + cut + 1, line.index.end());
                carry.start = line.index[lastSpace] + 1;
                line.chars.resize(lastSpace);
                line.index.resize(lastSpace);
            }
            // Adding a line can move the vector's storage, which would leave `line` dangling, so
            // the steps after this go through lines.back().
            lines.push_back(std::move(carry));
            lineWidth = LineWidth(lines.back().chars, options.fontSize);
            lastSpace = SIZE_MAX;
        }
        if (c.code == ' ') lastSpace = lines.back().chars.size();
        lines.back().chars.push_back(c);
        lines.back().index.push_back(i);
        lineWidth += adv;
    }
    return lines;
}

float Font::LineHeight(const TextLayoutOptions& options) const {
    // The descent is negative, so subtracting it adds the part below the baseline: 50 + 14 at half
    // the bake size gives 32.
    return (m_ascent - m_descent + m_lineGap) * (options.fontSize / m_bakeSize) * options.lineSpacing;
}

float Font::BlockTop(std::size_t lineCount, float y0, float y1, const TextLayoutOptions& options) const {
    const float blockHeight = LineHeight(options) * static_cast<float>(lineCount);
    // Alignment values count row by row, three to a row: value 5 is row 1 and column 2, the middle
    // right. Two lines of 30 centred in a box from 0 to 100 start at 20.
    const int row = static_cast<int>(options.alignment) / 3;
    if (row == 1) return (y0 + y1 - blockHeight) * 0.5f;
    if (row == 2) return y1 - blockHeight;
    return y0;
}

float Font::LineStart(const Line& line, float x0, float x1, const TextLayoutOptions& options) const {
    const float w = LineWidth(line.chars, options.fontSize);
    const int column = static_cast<int>(options.alignment) % 3;
    if (column == 1) return (x0 + x1 - w) * 0.5f;
    if (column == 2) return x1 - w;
    return x0;
}

std::vector<UiQuad> Font::Layout(const std::vector<RichChar>& text, float x0, float y0, float x1, float y1,
                                 const TextLayoutOptions& options) const {
    std::vector<UiQuad> quads;
    if (!Loaded() || text.empty()) return quads;
    const float s = options.fontSize / m_bakeSize;
    const std::vector<Line> lines = BreakLines(text, x1 - x0, options);
    const float lineHeight = LineHeight(options);
    const float top = BlockTop(lines.size(), y0, y1, options);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float pen = LineStart(line, x0, x1, options);
        const float baseline = top + lineHeight * static_cast<float>(li) + m_ascent * s;
        for (const RichChar& c : line.chars) {
            const Glyph* g = Find(c.code);
            if (!g) continue;
            // Glyphs without width, such as a space, need no quad but still move the pen below.
            if (g->x1 > g->x0) {
                UiQuad q;
                q.x0 = pen + g->x0 * s;
                q.y0 = baseline + g->y0 * s;
                q.x1 = pen + g->x1 * s;
                q.y1 = baseline + g->y1 * s;
                q.u0 = g->u0;
                q.v0 = g->v0;
                q.u1 = g->u1;
                q.v1 = g->v1;
                q.color = c.color;
                q.texture = FONT_TEXTURE;
                quads.push_back(q);
            }
            pen += g->advance * s;
        }
    }
    return quads;
}

Font::CaretPlace Font::CaretAt(const std::vector<RichChar>& text, std::size_t index, float x0, float y0, float x1,
                               float y1, const TextLayoutOptions& options) const {
    if (!Loaded()) return {x0, y0, y0};
    const float s = options.fontSize / m_bakeSize;
    const std::vector<Line> lines = BreakLines(text, x1 - x0, options);
    // The caret sits on the last line that starts at or before it (after a wrap it leads
    // the next line rather than trailing the broken one).
    std::size_t li = 0;
    for (std::size_t k = 1; k < lines.size(); ++k)
        if (lines[k].start <= index) li = k;
    const Line& line = lines[li];
    float pen = LineStart(line, x0, x1, options);
    // Compares indexes in the full text, because characters dropped at breaks make line positions
    // differ from them. An index beyond the text puts the caret after the last character.
    for (std::size_t j = 0; j < line.chars.size() && line.index[j] < index; ++j)
        if (const Glyph* g = Find(line.chars[j].code)) pen += g->advance * s;
    const float top = BlockTop(lines.size(), y0, y1, options) + LineHeight(options) * static_cast<float>(li);
    // The caret spans ascent to descent, without the line gap or the line spacing factor.
    return {pen, top, top + (m_ascent - m_descent) * s};
}

}  // namespace engine
