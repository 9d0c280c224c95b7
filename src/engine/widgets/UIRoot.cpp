/*
 * Turns the widget tree into rectangles in screen pixels, on demand and from scratch at each call.
 * Canvases and roots enter a shared registry in Awake; CollectDrawList takes the live ones and
 * walks down, with PartsOf reading an object's components, PlacedFrame computing its rect from the
 * parent's frame, and Walker appending its graphic. The raycasts build that same list and search
 * it from the back. ScreenRectOf repeats the placement for a single object along its ancestors, so
 * both routes must go on using the same frame functions to agree.
 */
#include "engine/widgets/UIRoot.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/platform/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/OpacityGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UIRoot);
ENGINE_REGISTER_COMPONENT(UILayer);
ENGINE_REGISTER_COMPONENT(WorldCanvas);
ENGINE_REGISTER_COMPONENT(FitInScreen);

namespace {

// Weak references let a destroyed root or canvas drop out without unregistering; the Live
// functions prune the dead entries.
struct Registry {
    std::vector<WeakRef<UIRoot>> roots;
    std::vector<WeakRef<WorldCanvas>> canvases;
    WorldToScreen::Projection projection;
};
Registry& R() {
    static Registry r;
    return r;
}

// Where a widget's children are laid out: its rect and the pixels per local unit.
struct Frame {
    ScreenRect rect;
    Vec2 unit{1, 1};
};

Frame ScreenFrame() {
    const float s = CanvasScale();
    return {{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}, {s, s}};
}

// Anchors pick a box in the parent's rect, sizeDelta enlarges it, and local scale acts about the
// pivot. Position and sizeDelta use the parent's unit; the object's own scale reaches only its
// size and its children's unit. Example: in a 1080×1920 parent with unit 1, centre anchors and
// pivot, sizeDelta 100×100, position (10, 0) and scale 2 put the pivot at (550, 960) and give the
// rect (450, 860, 200, 200) with unit 2.
Frame ChildFrame(const Frame& parent, const GameObject& go, const UIRect* r) {
    const Vec3 lp = go.transform().LocalPosition();
    const Vec3 ls = go.transform().LocalScale();
    const Vec2 pmin{parent.rect.x, parent.rect.y};
    const Vec2 psize{parent.rect.width, parent.rect.height};
    // These defaults serve an object without a UIRect: the parent's whole rect, scaled about its
    // centre.
    Vec2 a0 = pmin, a1 = pmin + psize, pivot{0.5f, 0.5f}, extra{};
    if (r) {
        a0 = {pmin.x + r->anchorMin.x * psize.x, pmin.y + r->anchorMin.y * psize.y};
        a1 = {pmin.x + r->anchorMax.x * psize.x, pmin.y + r->anchorMax.y * psize.y};
        pivot = r->pivot;
        extra = {r->sizeDelta.x * parent.unit.x, r->sizeDelta.y * parent.unit.y};
    }
    const Vec2 span = a1 - a0;
    const Vec2 size = span + extra;
    const Vec2 pivotAt{a0.x + span.x * pivot.x + lp.x * parent.unit.x, a0.y + span.y * pivot.y + lp.y * parent.unit.y};
    const Vec2 scaled{size.x * ls.x, size.y * ls.y};
    Frame f;
    f.rect = {pivotAt.x - pivot.x * scaled.x, pivotAt.y - pivot.y * scaled.y, scaled.x, scaled.y};
    f.unit = {parent.unit.x * ls.x, parent.unit.y * ls.y};
    return f;
}

// The canvas object's world position alone places it; its local scale and any UIRect on it are not
// used.
Frame CanvasFrame(const WorldCanvas& c) {
    const Vec2 p = WorldToScreen::Project(c.transform().Position()) + c.screenOffset;
    const float s = CanvasScale() * c.scale;
    const Vec2 size = c.size * s;
    return {{p.x - c.pivot.x * size.x, p.y - c.pivot.y * size.y, size.x, size.y}, {s, s}};
}

// A frame shrunk about its centre to `share` of the screen where it is larger, then moved
// down below a strip of `topClear` pixels at the top (and shrunk to what is left if needed).
Frame FitFrame(const Frame& f, float share, float topClear) {
    const float sw = static_cast<float>(Screen::Width()), sh = static_cast<float>(Screen::Height());
    const float w = sw * share, h = std::min(sh * share, sh - topClear);
    // A negative local scale gives a negative width or height, so the sizes are compared by
    // magnitude while the output keeps the sign.
    const float fw = std::abs(f.rect.width), fh = std::abs(f.rect.height);
    // An empty rect would divide by zero, and a strip as tall as the screen leaves no room; both
    // keep the frame as it was.
    if (fw <= 0 || fh <= 0 || h <= 0) return f;
    // Capped at 1, so a small widget is not enlarged. On a 1920×1080 screen with share 0.97 and no
    // strip, a 1000×1500 rect gets min(1, 1.86, 0.698) and becomes about 698×1048.
    const float s = std::min(1.0f, std::min(w / fw, h / fh));
    Vec2 c = f.rect.Center();
    const float top = sh - topClear;
    // Uses the shrunk height, and only ever moves the widget down; one already below the strip
    // stays where it is.
    if (c.y + fh * s * 0.5f > top) c.y = top - fh * s * 0.5f;
    Frame out;
    out.rect = {c.x - f.rect.width * s * 0.5f, c.y - f.rect.height * s * 0.5f, f.rect.width * s, f.rect.height * s};
    // The unit shrinks with the rect so that children, font sizes and sprite borders below follow.
    out.unit = f.unit * s;
    return out;
}

struct Parts {
    const FitInScreen* fit = nullptr;
    const UIRect* rect = nullptr;
    const Graphic* graphic = nullptr;
    float alpha = 1.0f;
    bool blocks = true;
    bool root = false;
};

enum class Kind { Other, Rect, Graphic, Group, Root, Fit };

// What a component's dynamic type is to the walk. The answer per type is cached, because
// casting every component of every widget twice a frame is the walk's main cost.
Kind KindOf(const Component* c) {
    struct Entry {
        const std::type_info* type;
        Kind kind;
    };
    static std::vector<Entry> cache;
    // typeid on the dereferenced pointer gives the most derived type, so Image and Text get
    // separate entries that both say Graphic.
    const std::type_info& t = typeid(*c);
    for (const Entry& e : cache)
        if (*e.type == t) return e.kind;
    Kind k = Kind::Other;
    // The casts also match derived classes. The cache has no lock, so calls must stay on one
    // thread.
    if (dynamic_cast<const UIRoot*>(c) || dynamic_cast<const WorldCanvas*>(c))
        k = Kind::Root;
    else if (dynamic_cast<const UIRect*>(c))
        k = Kind::Rect;
    else if (dynamic_cast<const Graphic*>(c))
        k = Kind::Graphic;
    else if (dynamic_cast<const OpacityGroup*>(c))
        k = Kind::Group;
    else if (dynamic_cast<const FitInScreen*>(c))
        k = Kind::Fit;
    cache.push_back({&t, k});
    return k;
}

// Duplicates resolve differently by kind: the first UIRect counts even when disabled, the first
// enabled Graphic is drawn, enabled groups combine, and the last enabled FitInScreen wins.
Parts PartsOf(const GameObject& go) {
    Parts p;
    for (const auto& c : go.Components()) {
        const Component* comp = c.get();
        switch (KindOf(comp)) {
            case Kind::Root:
                // Set for a disabled root too, so its subtree is not drawn as part of an enclosing
                // canvas.
                p.root = true;
                break;
            case Kind::Rect:
                if (!p.rect) p.rect = static_cast<const UIRect*>(comp);
                break;
            case Kind::Graphic:
                if (!p.graphic && comp->Enabled()) p.graphic = static_cast<const Graphic*>(comp);
                break;
            case Kind::Group:
                if (comp->Enabled()) {
                    const auto* g = static_cast<const OpacityGroup*>(comp);
                    p.alpha *= g->alpha;
                    p.blocks = p.blocks && g->blocksRaycasts;
                }
                break;
            case Kind::Fit:
                if (comp->Enabled()) p.fit = static_cast<const FitInScreen*>(comp);
                break;
            case Kind::Other:
                break;
        }
    }
    return p;
}

Frame PlacedFrame(const Frame& parent, const GameObject& go, const Parts& parts) {
    const Frame f = ChildFrame(parent, go, parts.rect);
    // On a landscape screen the height is too short to spare: the widget takes it all.
    const bool upright = Screen::Height() >= Screen::Width();
    // topClear is in canvas units and FitFrame wants pixels: 100 units at canvas scale 0.5 clear
    // 50 pixels.
    return parts.fit ? FitFrame(f, parts.fit->share, upright ? parts.fit->topClear * CanvasScale() : 0.0f) : f;
}

struct Walker {
    std::vector<DrawItem>& out;
    int layer = 0;

    // Lists `go` placed at `frame` (already computed) and walks its children.
    void Visit(const GameObject& go, const Parts& parts, const Frame& frame, float alpha, bool blocks) {
        // Pushed before the children so that they draw over it. The alpha and blocks passed in
        // already include this object's own groups.
        if (parts.graphic) out.push_back({parts.graphic, frame.rect, alpha, blocks, layer, frame.unit});
        for (const Transform* child : go.transform().Children()) {
            const GameObject& c = *child->gameObject();
            if (!c.ActiveSelf()) continue;
            const Parts cp = PartsOf(c);
            // A nested root or canvas is in the registry and is walked from there; going on here
            // would list its widgets twice.
            if (cp.root) continue;
            Visit(c, cp, PlacedFrame(frame, c, cp), alpha * cp.alpha, blocks && cp.blocks);
        }
    }
};

std::vector<UIRoot*> LiveRoots() {
    std::erase_if(R().roots, [](const WeakRef<UIRoot>& r) { return !r; });
    std::vector<UIRoot*> out;
    for (const auto& r : R().roots) out.push_back(r.Get());
    return out;
}

std::vector<WorldCanvas*> LiveCanvases() {
    std::erase_if(R().canvases, [](const WeakRef<WorldCanvas>& r) { return !r; });
    std::vector<WorldCanvas*> out;
    for (const auto& r : R().canvases) out.push_back(r.Get());
    // Entries are in Awake order, and the stable sort keeps that order among equal sortingOrder
    // values.
    std::stable_sort(out.begin(), out.end(),
                     [](const WorldCanvas* a, const WorldCanvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

int LayerOrder(const GameObject& go) {
    const UILayer* l = go.GetComponent<UILayer>();
    return l ? l->order : 0;
}

}  // namespace

void UIRoot::Reflect(Reflector&) {}

void UIRoot::Awake() {
    R().roots.emplace_back(this);
}

void UILayer::Reflect(Reflector& r) {
    r.Field("order", order);
}

void FitInScreen::Reflect(Reflector& r) {
    r.Field("share", share);
    r.Field("topClear", topClear);
}

void WorldCanvas::Reflect(Reflector& r) {
    r.Field("size", size);
    r.Field("pivot", pivot);
    r.Field("scale", scale);
    r.Field("sortingOrder", sortingOrder);
    r.Field("screenOffset", screenOffset);
}

void WorldCanvas::Awake() {
    R().canvases.emplace_back(this);
}

Vec2 WorldToScreen::Project(Vec3 world) {
    if (R().projection) return R().projection(world);
    // World z becomes screen y. On a 1080×1920 screen, (2, 0, -1) lands at (540 + 96, 960 - 48) =
    // (636, 912).
    return {static_cast<float>(Screen::Width()) * 0.5f + world.x * HEADLESS_PIXELS_PER_UNIT,
            static_cast<float>(Screen::Height()) * 0.5f + world.z * HEADLESS_PIXELS_PER_UNIT};
}

void WorldToScreen::Set(Projection projection) {
    R().projection = std::move(projection);
}

WorldToScreen::Projection WorldToScreen::Get() {
    return R().projection;
}

void UISystem::CollectDrawList(std::vector<DrawItem>& out) {
    out.clear();
    Walker w{out};
    for (WorldCanvas* c : LiveCanvases()) {
        if (!c->IsActiveAndEnabled()) continue;
        const GameObject& go = *c->gameObject();
        const Parts p = PartsOf(go);
        w.Visit(go, p, CanvasFrame(*c), p.alpha, p.blocks);
        // Raised once per active canvas, even one that draws nothing; RaycastWorldCanvases relies
        // on this numbering.
        ++w.layer;
    }
    for (UIRoot* root : LiveRoots()) {
        if (!root->IsActiveAndEnabled()) continue;
        const GameObject& go = *root->gameObject();
        const Parts rp = PartsOf(go);
        const Frame screen = ScreenFrame();
        // The root covers the whole screen whatever its own UIRect says, and its graphic shares
        // the layer index of its first layer.
        if (rp.graphic) out.push_back({rp.graphic, screen.rect, rp.alpha, rp.blocks, w.layer, screen.unit});
        std::vector<const GameObject*> layers;
        for (const Transform* child : go.transform().Children())
            if (child->gameObject()->ActiveSelf() && !PartsOf(*child->gameObject()).root)
                layers.push_back(child->gameObject());
        std::stable_sort(layers.begin(), layers.end(),
                         [](const GameObject* a, const GameObject* b) { return LayerOrder(*a) < LayerOrder(*b); });
        for (const GameObject* layer : layers) {
            const Parts lp = PartsOf(*layer);
            // The root is not passed through Visit, so its group values are multiplied in here.
            w.Visit(*layer, lp, PlacedFrame(screen, *layer, lp), rp.alpha * lp.alpha, rp.blocks && lp.blocks);
            ++w.layer;
        }
    }
}

GameObject* UISystem::Raycast(Vec2 screenPoint) {
    // Static only to reuse its storage; the contents are rebuilt on each call, so hits match the
    // current layout.
    static std::vector<DrawItem> items;
    CollectDrawList(items);
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->graphic->raycastTarget && it->blocksRaycasts && it->rect.Contains(screenPoint))
            return it->graphic->gameObject();
    return nullptr;
}

GameObject* UISystem::RaycastWorldCanvases(Vec2 screenPoint) {
    static std::vector<DrawItem> items;
    CollectDrawList(items);
    // World canvases come first in the draw list, one layer each.
    int canvases = 0;
    // Must apply the same test as CollectDrawList. With two active canvases their items have
    // layers 0 and 1, so layer < 2 selects exactly those.
    for (const WorldCanvas* c : LiveCanvases())
        if (c->IsActiveAndEnabled()) ++canvases;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (it->layer < canvases && it->graphic->raycastTarget && it->blocksRaycasts && it->rect.Contains(screenPoint))
            return it->graphic->gameObject();
    return nullptr;
}

ScreenRect UISystem::ScreenRectOf(const GameObject* object) {
    if (!object) return {};
    // The objects from just below the canvas root down to `object`, laid out top-down.
    std::vector<const GameObject*> chain;
    const GameObject* root = nullptr;
    // Climbs to the nearest root or canvas. If the object is itself one, the chain stays empty and
    // the starting frame is the answer.
    for (const GameObject* o = object; o;
         o = o->transform().Parent() ? o->transform().Parent()->gameObject() : nullptr) {
        if (PartsOf(*o).root) {
            root = o;
            break;
        }
        chain.push_back(o);
    }
    Frame f = ScreenFrame();
    if (root)
        if (const WorldCanvas* c = root->GetComponent<WorldCanvas>()) f = CanvasFrame(*c);
    // Placement needs the parent's frame first, so the chain, gathered from the bottom up, is read
    // in reverse.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) f = PlacedFrame(f, **it, PartsOf(**it));
    return f.rect;
}

std::vector<UIRoot*> UISystem::Roots() {
    return LiveRoots();
}
std::vector<WorldCanvas*> UISystem::WorldCanvases() {
    return LiveCanvases();
}

void UISystem::Reset() {
    // This drops the installed projection as well, so Project returns to the default view.
    R() = Registry{};
}

}  // namespace engine
