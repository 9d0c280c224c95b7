/*
 * Registers the group component and reflects its settings; the UI walk applies alpha and
 * blocksRaycasts of enabled groups.
 */
#include "engine/widgets/OpacityGroup.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflector.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(OpacityGroup);

void OpacityGroup::Reflect(Reflector& r) {
    r.Field("alpha", alpha);
    r.Field("blocksRaycasts", blocksRaycasts);
    r.Field("interactable", interactable);
}

}  // namespace engine
