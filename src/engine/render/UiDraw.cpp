#include "engine/render/UiDraw.h"

#include <algorithm>
#include <optional>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/resources/Resources.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/UIRoot.h"

namespace engine {

namespace {
// Caret width in canvas units.
constexpr float CARET_WIDTH = 3.0f;

Color Faded(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

// The pixel size of the image's sprite, when it can be known.
std::optional<Vec2> SpritePixels(const Image& image) {
    if (image.spriteAsset)
        return Vec2{static_cast<float>(image.spriteAsset->width), static_cast<float>(image.spriteAsset->height)};
    if (image.spriteSize.x > 0 && image.spriteSize.y > 0) return image.spriteSize;
    // Cached by the loader (misses too), so this is a look-up after the first frame.
    if (const auto sprite = Resources::LoadSprite(image.sprite))
        return Vec2{static_cast<float>(sprite->width), static_cast<float>(sprite->height)};
    return std::nullopt;
}

void AddImage(FrameDesc& frame, const Image& image, float x0, float y0, float x1, float y1, float alpha, Vec2 scale) {
    UiQuad q;
    q.x0 = x0;
    q.y0 = y0;
    q.x1 = x1;
    q.y1 = y1;
    q.color = Faded(image.color, alpha);
    q.texture = image.sprite.empty() ? WHITE_TEXTURE : SpriteHandle(image.sprite);
    const SpriteBorder border = image.sprite.empty() ? SpriteBorder{} : image.Border();
    const std::optional<Vec2> pixels = border.Empty() ? std::nullopt : SpritePixels(image);
    if (image.filled) {
        const float f = Clamp01(image.fillAmount);
        if (f <= 0.0f) return;
        // A sliced fill shows the whole sprite in the filled part; a plain one reveals it.
        if (image.fillOrigin == 1) {
            q.x0 = x1 - (x1 - x0) * f;
            if (!pixels) q.u0 = 1.0f - f;
        } else {
            q.x1 = x0 + (x1 - x0) * f;
            if (!pixels) q.u1 = f;
        }
    }
    if (pixels)
        AppendSlicedQuads(frame.ui, q, pixels->x, pixels->y, border, scale);
    else
        frame.ui.push_back(q);
}

void AddText(FrameDesc& frame, const Text& text, float x0, float y0, float x1, float y1, float alpha, float scale,
             const InputField* caretField) {
    const Font& font = Font::Default();
    if (!font.Loaded()) return;
    TextLayoutOptions options;
    options.fontSize = static_cast<float>(text.fontSize) * scale;
    options.alignment = text.alignment;
    if (options.fontSize <= 0.5f) return;
    if (!text.GetText().empty()) {
        auto quads = font.Layout(DecodeRuns(text.Runs(), text.color), x0, y0, x1, y1, options);
        for (UiQuad& q : quads) q.color = Faded(q.color, alpha);
        frame.ui.insert(frame.ui.end(), quads.begin(), quads.end());
    }
    if (!caretField) return;
    // The caret goes into the field's own text (the placeholder is not edited), counted in
    // drawn characters so colour tags before it do not shift it.
    const std::string& value = caretField->GetText();
    const auto prefix = static_cast<std::size_t>(caretField->CaretPosition());
    const std::size_t index =
        DecodeRuns(ParseColorRuns(std::string_view(value).substr(0, prefix), text.color), text.color).size();
    const Font::CaretPlace at =
        font.CaretAt(DecodeRuns(ParseColorRuns(value, text.color), text.color), index, x0, y0, x1, y1, options);
    const float width = std::max(1.0f, CARET_WIDTH * scale);
    UiQuad q;
    q.x0 = at.x - width * 0.5f;
    q.x1 = at.x + width * 0.5f;
    q.y0 = at.top;
    q.y1 = at.bottom;
    // Full strength even beside a dimmed placeholder.
    q.color = Faded({text.color.r, text.color.g, text.color.b, 1.0f}, alpha);
    frame.ui.push_back(q);
}

// Edge positions of one axis of a sliced quad: the rect's ends and the two inner cuts.
struct Cuts {
    float at[4];
    float uv[4];
};

Cuts AxisCuts(float lo, float hi, float uvLo, float uvHi, float borderLo, float borderHi, float pixels, float scale) {
    float a = borderLo * scale, b = borderHi * scale;
    const float span = hi - lo;
    if (a + b > span) {
        const float k = span > 0 ? span / (a + b) : 0.0f;
        a *= k;
        b *= k;
    }
    const float du = uvHi - uvLo;
    return {{lo, lo + a, hi - b, hi}, {uvLo, uvLo + du * borderLo / pixels, uvHi - du * borderHi / pixels, uvHi}};
}
}  // namespace

void AppendSlicedQuads(std::vector<UiQuad>& out, const UiQuad& whole, float spriteWidth, float spriteHeight,
                       SpriteBorder border, Vec2 scale) {
    if (spriteWidth <= 0 || spriteHeight <= 0) {
        out.push_back(whole);
        return;
    }
    // Borders wider than the sprite would run the texture backwards.
    border.left = std::min(border.left, spriteWidth);
    border.right = std::min(border.right, spriteWidth - border.left);
    border.top = std::min(border.top, spriteHeight);
    border.bottom = std::min(border.bottom, spriteHeight - border.top);
    const Cuts xs = AxisCuts(whole.x0, whole.x1, whole.u0, whole.u1, border.left, border.right, spriteWidth, scale.x);
    // Frame quads run top-down, so the top border comes first on this axis.
    const Cuts ys = AxisCuts(whole.y0, whole.y1, whole.v0, whole.v1, border.top, border.bottom, spriteHeight, scale.y);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            UiQuad q = whole;
            q.x0 = xs.at[col];
            q.x1 = xs.at[col + 1];
            q.y0 = ys.at[row];
            q.y1 = ys.at[row + 1];
            if (q.x1 - q.x0 <= 1e-4f || q.y1 - q.y0 <= 1e-4f) continue;
            q.u0 = xs.uv[col];
            q.u1 = xs.uv[col + 1];
            q.v0 = ys.uv[row];
            q.v1 = ys.uv[row + 1];
            out.push_back(q);
        }
}

void CollectWidgetQuads(FrameDesc& frame) {
    std::vector<DrawItem> items;
    UISystem::CollectDrawList(items);
    const float h = static_cast<float>(frame.height);
    const InputField* focused = EventSystem::Focused();
    const Text* caretLabel = focused && focused->CaretVisible() ? focused->Label() : nullptr;
    for (const DrawItem& item : items) {
        if (!item.graphic || item.alpha <= 0.0f || item.graphic->color.a <= 0.0f) continue;
        // Draw lists are bottom-left based; frame quads start at the top-left corner.
        const Vec2 lo = item.rect.Min(), hi = item.rect.Max();
        const float x0 = lo.x, x1 = hi.x, y0 = h - hi.y, y1 = h - lo.y;
        if (const auto* image = dynamic_cast<const Image*>(item.graphic))
            AddImage(frame, *image, x0, y0, x1, y1, item.alpha, item.unitScale);
        else if (const auto* text = dynamic_cast<const Text*>(item.graphic))
            AddText(frame, *text, x0, y0, x1, y1, item.alpha, item.unitScale.y, text == caretLabel ? focused : nullptr);
    }
}

void UseCameraProjection() {
    WorldToScreen::Set([](Vec3 world) {
        if (const Camera* cam = Camera::Main()) {
            const Vec3 p = cam->WorldToScreenPoint(world);
            return Vec2{p.x, p.y};
        }
        return Vec2{static_cast<float>(Screen::Width()) * 0.5f + world.x * WorldToScreen::HEADLESS_PIXELS_PER_UNIT,
                    static_cast<float>(Screen::Height()) * 0.5f + world.z * WorldToScreen::HEADLESS_PIXELS_PER_UNIT};
    });
}

}  // namespace engine
