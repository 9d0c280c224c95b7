// The UI's roots and its one traversal. A UIRoot is the screen-space canvas: its children
// with a UILayer are the ordered layers (the game maps its window types to layer orders);
// a WorldCanvas hangs a small canvas (bars, labels, tips) over a scene object, placed
// where a WorldToScreen projection sees the object. UISystem walks every root in draw
// order for the renderer and for pointer hits.
//
// Decisions:
// - Draw order: world canvases first (under all screen UI), by `sortingOrder` then
//   creation; then each UIRoot in creation order, its layers by `order` (children of the
//   root without a UILayer count as order 0; equal orders keep sibling order), each
//   layer's subtree depth-first in sibling order (a parent before its children). Pointer
//   hits test the same list backwards, so the last drawn is hit first.
// - An object draws at most one Graphic (the first enabled one among its components).
// - Only active objects with enabled Graphics are listed; opacity 0 is listed (the
//   renderer skips it), so a transparent widget still takes hits unless its group says not.
// - A WorldCanvas is centred (at its `pivot`) on the projected point of its object's world
//   position; its size is in canvas units at the screen's canvas scale times `scale`, so
//   bars keep their size on screen while the camera zooms.
// - A widget with a FitInScreen keeps inside the screen: where its rect would be taller or
//   wider than the screen (a portrait sheet on a landscape screen), it and everything below
//   it shrink about its centre until it fits, with a small margin; one that keeps a top
//   strip clear moves down below the strip (and shrinks to the rest if it must).
// - The default projection is an orthographic top-down view: world x to the right and
//   world z up the screen, centred on the world origin, `HEADLESS_PIXELS_PER_UNIT` pixels
//   per world unit. The renderer installs its camera's projection with WorldToScreen::Set.
#pragma once

#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/widgets/UIRect.h"

namespace engine {

class GameObject;
class Graphic;

class UIRoot : public Component {
public:
    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
};

class UILayer : public Component {
public:
    int order = 0;
    void Reflect(Reflector& r) override;
};

class FitInScreen : public Component {
public:
    // Share of the screen's height and width the widget may take at most.
    float share = 0.97f;
    // Canvas units at the screen's top the widget keeps clear of on an upright screen (rows
    // of the HUD that must stay readable): it moves down, and shrinks if it must, to stay
    // below them.
    float topClear = 0.0f;
    void Reflect(Reflector& r) override;
};

class WorldCanvas : public Component {
public:
    Vec2 size{200.0f, 60.0f};
    Vec2 pivot{0.5f, 0.5f};
    float scale = 1.0f;
    int sortingOrder = 0;
    // Screen-pixel offset added after the projection (a bar a little above a head).
    Vec2 screenOffset{};
    void Reflect(Reflector& r) override;

protected:
    void Awake() override;
};

class WorldToScreen {
public:
    static constexpr float HEADLESS_PIXELS_PER_UNIT = 48.0f;
    using Projection = std::function<Vec2(Vec3)>;
    // The screen point (pixels, bottom-left origin) where `world` is seen.
    static Vec2 Project(Vec3 world);
    // Installs the camera's projection; an empty function restores the default.
    static void Set(Projection projection);
    // The projection installed now (empty for the default).
    static Projection Get();
    static void Reset() { Set({}); }
};

// One widget as the renderer draws it.
struct DrawItem {
    const Graphic* graphic = nullptr;
    ScreenRect rect;
    // Product of the opacity groups above (the graphic's own colour alpha not included).
    float alpha = 1.0f;
    // Every opacity group above lets pointer hits through to this graphic.
    bool blocksRaycasts = true;
    // Index of the layer in draw order (world canvases first).
    int layer = 0;
    // Canvas scale of the widget's canvas times the local scales above it (pixels per unit);
    // font sizes and sprite borders scale by it.
    Vec2 unitScale{1, 1};
};

class UISystem {
public:
    // Every listed widget in draw order (see the decisions above); `out` is cleared first.
    static void CollectDrawList(std::vector<DrawItem>& out);
    // The topmost raycast-target graphic's object under `screenPoint`, or nullptr.
    static GameObject* Raycast(Vec2 screenPoint);
    // The same among the widgets of world canvases only (drawn under every screen root, so a
    // screen-wide touch area above them hides them from Raycast), or nullptr.
    static GameObject* RaycastWorldCanvases(Vec2 screenPoint);
    // The rect of any object under a canvas, in screen pixels; a whole-screen root is
    // assumed for an object outside every canvas.
    static ScreenRect ScreenRectOf(const GameObject* object);
    // The UIRoots and WorldCanvases alive now.
    static std::vector<UIRoot*> Roots();
    static std::vector<WorldCanvas*> WorldCanvases();
    // Forgets the roots (fresh world in tests).
    static void Reset();
};

}  // namespace engine
