// The drawn widgets: Image (a sprite by resource path, a colour, a fill amount) and Text
// (a label with font size, colour, alignment and <color=#RRGGBB>…</color> spans). Both are
// Graphics: a colour and a raycast-target flag. Windows and views set them; the renderer
// reads them from the UI system's draw list; pointer hits test Graphics only.
//
// Decisions:
// - Sprites are named by resource path ("Atlas/UI/Icon_gold"); `spriteAsset` is the
//   loaded asset when whoever set the sprite had it (otherwise the renderer loads by path).
// - Fill is horizontal: the left (fillOrigin 0) or right (1) `fillAmount` of the rect.
// - Nine-slice: `border` gives the sprite's unstretched edges in sprite pixels, as
//   [all sides] or [left, bottom, right, top]; an empty list (or all zeros) stretches the
//   whole sprite. One sprite pixel is one canvas unit, so corners keep their drawn size on
//   any rect; a rect smaller than its two borders shrinks both alike. A filled image draws
//   its slices into the filled part of the rect (a bar keeps its rounded ends).
// - Colour spans: "<color=#RRGGBB>" or "#RRGGBBAA" opens a span, "</color>" closes the
//   innermost; spans nest. A tag that does not parse, or a "</color>" with no open span,
//   is kept as literal text; spans still open at the end close there.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether pointer hits stop at this graphic.
    bool raycastTarget = true;

    void Reflect(Reflector& r) override;
};

// The unstretched edges of a sliced sprite, in sprite pixels.
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool Empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
    bool operator==(const SpriteBorder&) const = default;
};

class Image : public Graphic {
public:
    // Resource path of the sprite; empty draws a plain coloured rect.
    std::string sprite;
    // The decoded sprite, when whoever set it had loaded it.
    std::shared_ptr<const Sprite> spriteAsset;
    // Natural size of the sprite in pixels, when known.
    Vec2 spriteSize{};
    bool filled = false;
    float fillAmount = 1.0f;
    int fillOrigin = 0;  // 0: fills from the left, 1: from the right
    // Nine-slice edges in sprite pixels: [all] or [left, bottom, right, top] (see above).
    std::vector<float> border;

    // Sets the sprite by resource path (asset and natural size unknown).
    void SetSprite(std::string path);
    // Sets a loaded sprite (its path and natural size come with it); nullptr clears it.
    void SetSprite(std::shared_ptr<const Sprite> asset);
    // Gives the rect the sprite's natural size (in canvas units, one per pixel).
    void SetNativeSize();
    // Clamps to [0, 1]; non-finite values are refused.
    void SetFillAmount(float amount);
    // The nine-slice edges `border` names; empty for any other count of values.
    SpriteBorder Border() const;

    void Reflect(Reflector& r) override;
};

enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A piece of a label drawn in one colour.
struct TextRun {
    std::string text;
    Color color;
    // False: the label's own colour.
    bool tinted = false;
    bool operator==(const TextRun&) const = default;
};

class Text : public Graphic {
public:
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;

    const std::string& GetText() const { return m_text; }
    virtual void SetText(std::string text);
    // The text split into colour runs (runs without a span take `color`).
    const std::vector<TextRun>& Runs() const;
    // The text without colour tags.
    std::string PlainText() const;

    void Reflect(Reflector& r) override;

private:
    std::string m_text;
    mutable std::vector<TextRun> m_runs;
    mutable Color m_runsColor;
    mutable bool m_runsDirty = true;
};

// Splits `text` into colour runs; runs outside spans take `base`.
std::vector<TextRun> ParseColorRuns(std::string_view text, Color base);
// "#RRGGBB" or "#RRGGBBAA"; nothing otherwise.
bool ParseHexColor(std::string_view hex, Color& out);

}  // namespace engine
