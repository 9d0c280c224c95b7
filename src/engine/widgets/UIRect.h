// Rect placement of a widget on the portrait reference canvas (1080×1920 units, scaled to
// the screen): anchors in the parent's rect, a pivot, a size added to the anchored span,
// and an anchored position. Every widget object carries one; the UI system turns it into
// a rect in screen pixels for drawing and pointer hits.
//
// Decisions:
// - The anchored position is the object's Transform local position (x, y), in canvas units
//   from the anchor reference point (the anchor box's point at the pivot fraction), so the
//   tween service and the window animations move widgets through their transforms. Local
//   scale (x, y) scales the rect about its pivot and everything below it; rotation is not
//   used for placement.
// - An object under a canvas without a UIRect fills its parent's rect (offset by its local
//   position, scaled by its local scale).
// - The canvas scale is min(screen width / 1080, screen height / 1920), so the reference
//   canvas always fits; on a landscape screen the canvas lies on its side (1920 × 1080), so
//   a widget is as large as on the same screen held upright. The root rect is the whole
//   screen.
// - Screen rects are in pixels from the bottom-left corner, y up.
#pragma once

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

constexpr float REFERENCE_WIDTH = 1080.0f;
constexpr float REFERENCE_HEIGHT = 1920.0f;

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // lower-left corner and size, pixels
    Vec2 Min() const { return {std::min(x, x + width), std::min(y, y + height)}; }
    Vec2 Max() const { return {std::max(x, x + width), std::max(y, y + height)}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const {
        const Vec2 lo = Min(), hi = Max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
    bool operator==(const ScreenRect&) const = default;
};

class UIRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Size in canvas units added to the anchor box's size.
    Vec2 sizeDelta{100.0f, 100.0f};

    // The anchored position (the transform's local x and y).
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    // Anchors at one point and a fixed size.
    void SetFixed(Vec2 anchor, Vec2 size);
    // Anchors at the parent's corners, no margins.
    void SetStretch();
    // The rect in screen pixels right now.
    ScreenRect ScreenRectNow() const;

    void Reflect(Reflector& r) override;
};

// Pixels per canvas unit for the current screen size.
float CanvasScale();

}  // namespace engine
