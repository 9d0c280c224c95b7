#include "engine/widgets/UIRect.h"

#include "engine/platform/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"
#include "engine/widgets/UIRoot.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(UIRect);

float CanvasScale() {
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // A landscape screen lays the reference canvas on its side, so a widget keeps the size it
    // has on the same device held upright.
    if (w > h) return std::min(w / REFERENCE_HEIGHT, h / REFERENCE_WIDTH);
    return std::min(w / REFERENCE_WIDTH, h / REFERENCE_HEIGHT);
}

Vec2 UIRect::AnchoredPosition() const {
    const Vec3 p = transform().LocalPosition();
    return {p.x, p.y};
}

void UIRect::SetAnchoredPosition(Vec2 p) {
    const Vec3 old = transform().LocalPosition();
    transform().SetLocalPosition({p.x, p.y, old.z});
}

void UIRect::SetFixed(Vec2 anchor, Vec2 size) {
    anchorMin = anchorMax = anchor;
    sizeDelta = size;
}

void UIRect::SetStretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
}

ScreenRect UIRect::ScreenRectNow() const {
    return UISystem::ScreenRectOf(gameObject());
}

void UIRect::Reflect(Reflector& r) {
    r.Field("anchorMin", anchorMin);
    r.Field("anchorMax", anchorMax);
    r.Field("pivot", pivot);
    r.Field("sizeDelta", sizeDelta);
}

}  // namespace engine
