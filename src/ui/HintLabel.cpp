/*
 * Builds text objects in code under a given parent, with taps disabled on the text. HintLabel
 * reuses a child of the same name, whereas PlateText creates a new child on each call, so its
 * caller should keep the pointer.
 */
#include "ui/HintLabel.h"

#include "engine/scene/GameObject.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/UIRect.h"

namespace winery {

engine::Text* HintLabel(engine::GameObject* parent, const std::string& name, float y, float width, int fontSize) {
    if (!parent) return nullptr;
    // A found child is returned as it is: y, width and fontSize have no effect then, and the
    // result is null if it has no Text.
    if (engine::Transform* found = parent->transform().Find(name))
        return found->gameObject()->GetComponent<engine::Text>();
    engine::GameObject* go = engine::GameObject::Create(name, &parent->transform());
    auto* rect = go->AddComponent<engine::UIRect>();
    // The height follows the font: size 38 gives 38 * 1.6 = 60.8 units.
    rect->SetFixed({0.5f, 0.5f}, {width, static_cast<float>(fontSize) * 1.6f});
    rect->SetAnchoredPosition({0, y});
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = engine::Color{0.3f, 0.22f, 0.16f, 1.0f};
    text->raycastTarget = false;
    return text;
}

engine::Text* PlateText(engine::GameObject& parent, int fontSize, engine::Color color) {
    engine::GameObject* go = engine::GameObject::Create("Text", &parent.transform());
    go->AddComponent<engine::UIRect>()->SetStretch();
    auto* text = go->AddComponent<engine::Text>();
    text->fontSize = fontSize;
    text->color = color;
    text->raycastTarget = false;
    return text;
}

}  // namespace winery
