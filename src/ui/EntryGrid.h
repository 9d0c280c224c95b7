// A window's grid of entries copied from a hidden template: one view per item, laid out
// from the template's place in rows of `columns` (steps in canvas units), kept across
// refreshes, and the views past the last item hidden. The shop's items and the sign-in's
// days are shown so. Also SetShown, which touches an object only when its state changes.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/resources/ObjectTemplate.h"
#include "engine/scene/GameObject.h"

namespace winery {

// Shows or hides `go` (none is left alone), changing it only when it differs.
inline void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->ActiveSelf() != shown) go->SetActive(shown);
}
// The same for a component's object.
template <class C>
void SetShown(C* component, bool shown) {
    if (component) SetShown(component->gameObject(), shown);
}

struct GridLayout {
    int columns;
    float stepX;
    float stepY;
};

// Shows `items` in `views`: item i in view i, made with `make(object)` from a copy of
// `prefab` under `parent` when missing (nothing more is made without a template); the
// views past the items are cleared.
template <class View, class Item, class Make>
void ShowGrid(std::vector<std::unique_ptr<View>>& views, std::vector<Item>& items, engine::GameObject* prefab,
              engine::Transform* parent, GridLayout layout, Make make) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i >= views.size()) {
            if (!prefab || !parent) return;
            engine::GameObject* go = engine::Instantiate(*prefab, parent);
            const engine::Vec3 origin = prefab->transform().LocalPosition();
            const auto columns = static_cast<std::size_t>(layout.columns);
            const auto col = static_cast<float>(i % columns), row = static_cast<float>(i / columns);
            go->transform().SetLocalPosition({origin.x + col * layout.stepX, origin.y - row * layout.stepY, origin.z});
            views.push_back(make(go));
        }
        views[i]->SetData(&items[i]);
    }
    for (std::size_t i = items.size(); i < views.size(); ++i) views[i]->ClearData();
}

}  // namespace winery
