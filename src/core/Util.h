// Scene-object and widget helpers that every window and view uses: components added when
// missing, child controls by path, label texts with {0} placeholders, sprites from the UI
// atlas, pointer-event listeners, and one-value setters for transforms and colours.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/StringFormat.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/EventTrigger.h"
#include "engine/widgets/Graphic.h"

namespace winery {

class Util {
public:
    // The T component of `go`, added first if it has none; nullptr for no object.
    template <class T>
    static T* AddMissingComponent(engine::GameObject* go) {
        if (!go) return nullptr;
        if (T* t = go->GetComponent<T>()) return t;
        return go->AddComponent<T>();
    }
    // The same for the object of `_comp`; nullptr for no component.
    template <class T>
    static T* AddMissingComponent(engine::Component* _comp) {
        return _comp ? AddMissingComponent<T>(_comp->gameObject()) : nullptr;
    }

    // The T of the descendant of `_obj` at the "a/b/c" path `_target`; nullptr (not logged)
    // when there is no such descendant or it has no T. T may be Transform or GameObject.
    template <class T>
    static T* GetChildControl(engine::GameObject* _obj, std::string_view _target) {
        if (!_obj) return nullptr;
        engine::Transform* t = _obj->transform().Find(_target);
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, engine::Transform>)
            return t;
        else if constexpr (std::is_same_v<T, engine::GameObject>)
            return t->gameObject();
        else
            return t->gameObject()->template GetComponent<T>();
    }
    template <class T>
    static T* GetChildControl(engine::Component* _comp, std::string_view _target) {
        return _comp ? GetChildControl<T>(_comp->gameObject(), _target) : nullptr;
    }

    // Sets the label to `str` with {0}, {1}, … replaced by `objs` in order; nothing for no label.
    template <class... Args>
    static void SetText(engine::Text* label, std::string_view str, const Args&... objs) {
        if (!label) return;
        label->SetText(FormatPlaceholders(str, {ArgText(objs)...}));
    }
    // Sets the label to the number's shortest text ("1.5", "3").
    static void SetText(engine::Text* label, float value);
    // Sets the label to the date as year-month-day without leading zeros ("2026-3-1").
    static void SetText(engine::Text* label, std::chrono::year_month_day date);

    // Loads the sprite `spriteName` of the atlas `atlasName` into the image; a missing sprite
    // logs "Sprite is null " + atlas + "/" + name and leaves the image with no sprite. With
    // `setNative` the image takes the sprite's natural size.
    static void SetSprite(engine::Image* image, std::string_view spriteName, std::string_view atlasName = "UI",
                          bool setNative = false);

    // Adds `handler` to the trigger's first entry of `kind`, or appends a new entry for it.
    static void AddListener(engine::EventTrigger* trigger, engine::PointerEventKind kind,
                            const engine::PointerCallback& handler);
    // Removes `handler` from every entry of `kind`.
    static void RemoveListener(engine::EventTrigger* trigger, engine::PointerEventKind kind,
                               const engine::PointerCallback& handler);

    // One local coordinate, one local rotation angle (degrees) or the uniform local scale.
    static void SetPosX(engine::Transform& t, float x);
    static void SetPosY(engine::Transform& t, float y);
    static void SetPosZ(engine::Transform& t, float z);
    static void SetRotX(engine::Transform& t, float x);
    static void SetRotY(engine::Transform& t, float y);
    static void SetRotZ(engine::Transform& t, float z);
    static void SetScale(engine::Transform& t, float s);
    // The colour's alpha only (image or label); nothing for none.
    static void SetAlpha(engine::Graphic* graphic, float a);
    // Red, green and blue, keeping alpha (image or label); nothing for none.
    static void SetRGB(engine::Graphic* graphic, engine::Color rgb);

    // The text of one SetText argument: numbers in their shortest form, booleans as
    // "True"/"False", texts as they are.
    template <class T>
    static std::string ArgText(const T& v) {
        if constexpr (std::is_same_v<T, bool>)
            return v ? "True" : "False";
        else if constexpr (std::is_floating_point_v<T>)
            return FloatText(static_cast<double>(v), std::is_same_v<T, float>);
        else
            return ToText(v);
    }

private:
    static std::string FloatText(double v, bool single);
};

}  // namespace winery
