/*
 * Holds the settings of images and texts and turns marked-up text into runs of one colour. An
 * image's sprite is a path, an asset and a size, which both setters replace together. Text is
 * parsed when Runs is called, and the result is kept until the string or the base colour changes.
 * Whatever is not a well-formed colour tag stays in the text as ordinary characters.
 */
#include "engine/widgets/Graphic.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"
#include "engine/widgets/UIRect.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);
ENGINE_REGISTER_COMPONENT(Text);

void Graphic::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("raycastTarget", raycastTarget);
}

void Image::SetSprite(std::string path) {
    sprite = std::move(path);
    spriteAsset.reset();
    // The old size no longer applies; until a new one is set, SetNativeSize would make sizeDelta
    // zero.
    spriteSize = {};
}

void Image::SetSprite(std::shared_ptr<const Sprite> asset) {
    sprite = asset ? asset->path : std::string();
    spriteSize = asset ? Vec2{static_cast<float>(asset->width), static_cast<float>(asset->height)} : Vec2{};
    // Moved last, because the path and size above are read from the asset.
    spriteAsset = std::move(asset);
}

void Image::SetNativeSize() {
    UIRect* rect = gameObject()->GetComponent<UIRect>();
    if (!rect) rect = gameObject()->AddComponent<UIRect>();
    // The anchor box keeps its place; the size becomes the sprite's.
    rect->anchorMax = rect->anchorMin;
    rect->sizeDelta = spriteSize;
}

void Image::SetFillAmount(float amount) {
    // NaN and infinity leave the old amount in place; finite values are clamped, so 1.4 becomes 1.
    if (!std::isfinite(amount)) return;
    fillAmount = Clamp01(amount);
}

SpriteBorder Image::Border() const {
    // Negative edges mean nothing; they count as none.
    const auto edge = [](float v) { return std::isfinite(v) && v > 0 ? v : 0.0f; };
    if (border.size() == 1) {
        const float e = edge(border[0]);
        return {e, e, e, e};
    }
    if (border.size() == 4) return {edge(border[0]), edge(border[1]), edge(border[2]), edge(border[3])};
    return {};
}

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("sprite", sprite);
    r.Field("filled", filled);
    r.Field("fillAmount", fillAmount);
    r.Field("fillOrigin", fillOrigin);
    r.Field("border", border);
    if (border.size() != 0 && border.size() != 1 && border.size() != 4) {
        Log::Warning("Image border needs 1 or 4 values, got " + std::to_string(border.size()) +
                     "; the sprite is stretched whole");
        border.clear();
    }
}

void Text::SetText(std::string text) {
    if (text == m_text) return;
    m_text = std::move(text);
    m_runsDirty = true;
}

// The result refers to the cache, so a later call after a change of text or colour rewrites what
// the caller holds.
const std::vector<TextRun>& Text::Runs() const {
    // The base colour can be changed directly, so it is part of what the cache remembers.
    if (m_runsDirty || !(m_runsColor == color)) {
        m_runs = ParseColorRuns(m_text, color);
        m_runsColor = color;
        m_runsDirty = false;
    }
    return m_runs;
}

std::string Text::PlainText() const {
    std::string out;
    for (const TextRun& run : ParseColorRuns(m_text, color)) out += run.text;
    return out;
}

void Text::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("text", m_text);
    // The reflector is handed m_text directly and may change it without SetText, so the cached
    // runs can't be relied on.
    m_runsDirty = true;
    r.Field("fontSize", fontSize);
    r.Enum("alignment", alignment,
           {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
            "LowerCenter", "LowerRight"});
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool ParseHexColor(std::string_view hex, Color& out) {
    if (hex.size() != 7 && hex.size() != 9) return false;
    if (hex[0] != '#') return false;
    // Alpha stays 1 when only six digits are given.
    float c[4] = {0, 0, 0, 1};
    // Each pass reads the two digits after i: "#FF8000" gives 255, 128 and 0, so about 1, 0.5 and
    // 0. Nine characters allow a fourth pass, which fills alpha.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        const int hi = HexDigit(hex[i + 1]), lo = HexDigit(hex[i + 2]);
        if (hi < 0 || lo < 0) return false;
        c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
}

std::vector<TextRun> ParseColorRuns(std::string_view text, Color base) {
    constexpr std::string_view OPEN = "<color=";
    constexpr std::string_view CLOSE = "</color>";
    std::vector<TextRun> runs;
    // Colours nest: closing a green tag inside a red one returns to red, and closing the red one
    // returns to the base colour.
    std::vector<Color> stack;
    std::string current;
    auto flush = [&] {
        if (current.empty()) return;
        TextRun run{std::move(current), stack.empty() ? base : stack.back(), !stack.empty()};
        // Neighbours that look alike become one run, so a red "a" followed by a separately tagged
        // red "b" gives "ab". Tagged text that happens to match the base colour stays apart from
        // untagged text.
        if (!runs.empty() && runs.back().tinted == run.tinted && runs.back().color == run.color)
            runs.back().text += run.text;
        else
            runs.push_back(std::move(run));
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::string_view rest = text.substr(i);
            if (rest.substr(0, OPEN.size()) == OPEN) {
                const std::size_t end = rest.find('>');
                Color c;
                if (end != std::string_view::npos && ParseHexColor(rest.substr(OPEN.size(), end - OPEN.size()), c)) {
                    // Flush before touching the stack, since the text so far belongs to the colour
                    // still on top.
                    flush();
                    stack.push_back(c);
                    i += end + 1;
                    continue;
                }
            } else if (rest.substr(0, CLOSE.size()) == CLOSE && !stack.empty()) {
                flush();
                stack.pop_back();
                i += CLOSE.size();
                continue;
            }
        }
        // A bad colour, an opening tag without its end bracket and a closing tag with nothing open
        // all land here and stay visible.
        current += text[i++];
    }
    // A tag that is never closed colours everything up to the end.
    flush();
    return runs;
}

}  // namespace engine
