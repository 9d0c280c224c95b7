#include "engine/render/UiDraw.h"

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/UIRoot.h"

namespace engine {

namespace {
Color Faded(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

void AddImage(FrameDesc& frame, const Image& image, float x0, float y0, float x1, float y1, float alpha) {
    UiQuad q;
    q.x0 = x0;
    q.y0 = y0;
    q.x1 = x1;
    q.y1 = y1;
    q.color = Faded(image.color, alpha);
    q.texture = image.sprite.empty() ? WHITE_TEXTURE : SpriteHandle(image.sprite);
    if (image.filled) {
        const float f = Clamp01(image.fillAmount);
        if (f <= 0.0f) return;
        if (image.fillOrigin == 1) {
            q.x0 = x1 - (x1 - x0) * f;
            q.u0 = 1.0f - f;
        } else {
            q.x1 = x0 + (x1 - x0) * f;
            q.u1 = f;
        }
    }
    frame.ui.push_back(q);
}

void AddText(FrameDesc& frame, const Text& text, float x0, float y0, float x1, float y1, float alpha, float scale) {
    const Font& font = Font::Default();
    if (!font.Loaded() || text.GetText().empty()) return;
    TextLayoutOptions options;
    options.fontSize = static_cast<float>(text.fontSize) * scale;
    options.alignment = text.alignment;
    if (options.fontSize <= 0.5f) return;
    auto quads = font.Layout(DecodeRuns(text.Runs(), text.color), x0, y0, x1, y1, options);
    for (UiQuad& q : quads) q.color = Faded(q.color, alpha);
    frame.ui.insert(frame.ui.end(), quads.begin(), quads.end());
}
}  // namespace

void CollectWidgetQuads(FrameDesc& frame) {
    std::vector<DrawItem> items;
    UISystem::CollectDrawList(items);
    const float h = static_cast<float>(frame.height);
    for (const DrawItem& item : items) {
        if (!item.graphic || item.alpha <= 0.0f || item.graphic->color.a <= 0.0f) continue;
        // Draw lists are bottom-left based; frame quads start at the top-left corner.
        const Vec2 lo = item.rect.Min(), hi = item.rect.Max();
        const float x0 = lo.x, x1 = hi.x, y0 = h - hi.y, y1 = h - lo.y;
        if (const auto* image = dynamic_cast<const Image*>(item.graphic))
            AddImage(frame, *image, x0, y0, x1, y1, item.alpha);
        else if (const auto* text = dynamic_cast<const Text*>(item.graphic))
            AddText(frame, *text, x0, y0, x1, y1, item.alpha, item.unitScale.y);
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
