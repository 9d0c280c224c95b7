/*
 * Carries out the text, sprite, listener, transform and colour helpers on engine objects that the
 * caller passes in. Pointer arguments may be null, and the call then does nothing; transforms come
 * by reference and must exist. The setters for one coordinate or angle read the whole vector,
 * change one part and write it back, so the other two stay as read.
 */
#include "core/Util.h"

#include <fmt/format.h>

#include <cmath>

#include "core/LocalAssetMgr.h"
#include "core/StaticReset.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/UIRoot.h"

namespace winery {

namespace {
// The engine's UI, input and tween services keep process-wide state; a fresh world in
// tests starts them empty as well.
const bool g_engineResets = RegisterStaticReset([] {
    engine::Tweens::Reset();
    engine::EventSystem::Reset();
    engine::UISystem::Reset();
    engine::Input::Reset();
    engine::Screen::Reset();
});
}  // namespace

std::string Util::FloatText(double v, bool single) {
    // NaN and the infinities are spelled out here because fmt would write them as nan and inf.
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Negative zero also equals 0, so it prints as 0 and not as -0.
    if (v == 0) return "0";
    // A float widened to double shows extra digits: 0.1f would print as 0.10000000149011612, so it
    // is narrowed again and prints as 0.1.
    return single ? fmt::format("{}", static_cast<float>(v)) : fmt::format("{}", v);
}

void Util::SetText(engine::Text* label, float value) {
    if (label) label->SetText(FloatText(value, true));
}

void Util::SetText(engine::Text* label, std::chrono::year_month_day date) {
    if (!label) return;
    label->SetText(fmt::format("{}-{}-{}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                               static_cast<unsigned>(date.day())));
}

void Util::SetSprite(engine::Image* image, std::string_view spriteName, std::string_view atlasName, bool setNative) {
    if (!image) return;
    auto sprite = LocalAssetMgr::Instance().Load_UISprite(atlasName, spriteName);
    if (!sprite) engine::Log::Error("Sprite is null " + std::string(atlasName) + "/" + std::string(spriteName));
    image->SetSprite(std::move(sprite));
    // `sprite` has been moved from by now, so the image's own sprite is tested; without one, no
    // natural size is applied.
    if (setNative && image->spriteAsset) image->SetNativeSize();
}

void Util::AddListener(engine::EventTrigger* trigger, engine::PointerEventKind kind,
                       const engine::PointerCallback& handler) {
    if (!trigger) return;
    for (auto& entry : trigger->triggers)
        if (entry.eventID == kind) {
            // Nothing checks for duplicates: a handler added twice is stored twice, while one
            // RemoveListener call takes out both.
            entry.callback.push_back(handler);
            return;
        }
    trigger->triggers.push_back({kind, {handler}});
}

void Util::RemoveListener(engine::EventTrigger* trigger, engine::PointerEventKind kind,
                          const engine::PointerCallback& handler) {
    if (!trigger) return;
    // An entry emptied here stays in the list, and AddListener fills it again.
    for (auto& entry : trigger->triggers)
        if (entry.eventID == kind) std::erase(entry.callback, handler);
}

void Util::SetPosX(engine::Transform& t, float x) {
    auto p = t.LocalPosition();
    p.x = x;
    t.SetLocalPosition(p);
}
void Util::SetPosY(engine::Transform& t, float y) {
    auto p = t.LocalPosition();
    p.y = y;
    t.SetLocalPosition(p);
}
void Util::SetPosZ(engine::Transform& t, float z) {
    auto p = t.LocalPosition();
    p.z = z;
    t.SetLocalPosition(p);
}
void Util::SetRotX(engine::Transform& t, float x) {
    auto e = t.LocalEulerAngles();
    e.x = x;
    t.SetLocalEulerAngles(e);
}
void Util::SetRotY(engine::Transform& t, float y) {
    auto e = t.LocalEulerAngles();
    e.y = y;
    t.SetLocalEulerAngles(e);
}
void Util::SetRotZ(engine::Transform& t, float z) {
    auto e = t.LocalEulerAngles();
    e.z = z;
    t.SetLocalEulerAngles(e);
}
void Util::SetScale(engine::Transform& t, float s) {
    t.SetLocalScale({s, s, s});
}

void Util::SetAlpha(engine::Graphic* graphic, float a) {
    if (graphic) graphic->color.a = a;
}

void Util::SetRGB(engine::Graphic* graphic, engine::Color rgb) {
    if (!graphic) return;
    // The alpha of `rgb` is ignored.
    graphic->color = {rgb.r, rgb.g, rgb.b, graphic->color.a};
}

}  // namespace winery
