/*
 * Decides whether a button may click and runs its listeners; a refused click reaches none of them.
 */
#include "engine/widgets/Button.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"
#include "engine/widgets/OpacityGroup.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

void Button::RemoveListener(const ClickCallback& listener) {
    std::erase(onClick, listener);
}

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // The walk starts at the button's own object, so a group there counts too; a disabled group is
    // passed over.
    for (const Transform* t = &transform(); t; t = t->Parent())
        for (const OpacityGroup* g : t->gameObject()->GetComponents<OpacityGroup>())
            if (g->Enabled() && !g->interactable) return false;
    return true;
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    // A listener may add or remove listeners, which would upset a loop over onClick itself.
    const std::vector<ClickCallback> calls = onClick;
    for (const ClickCallback& c : calls) c();
    return true;
}

void Button::Reflect(Reflector& r) {
    r.Field("interactable", interactable);
}

}  // namespace engine
