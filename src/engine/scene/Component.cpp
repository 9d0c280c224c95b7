/*
 * Carries a component's own state changes to the scene that runs its hooks. Each setter updates
 * its flag first, then calls the scene, because the scene decides what to run by reading those
 * flags.
 */
#include "engine/scene/Component.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Transform& Component::transform() const { return m_gameObject->transform(); }

// On an inactive object only the flag changes; the scene reads it when the object turns on.
void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    GameObject::NoteSceneEdit();
    if (!m_gameObject || !m_gameObject->ActiveInHierarchy()) return;
    if (enabled)
        m_gameObject->GetScene()->ActivateComponent(this);
    else
        m_gameObject->GetScene()->DeactivateComponent(this);
}

bool Component::IsActiveAndEnabled() const {
    return m_enabled && m_gameObject && m_gameObject->ActiveInHierarchy();
}

std::string Component::TypeName() const { return ComponentRegistry::NameOf(*this); }

void Component::Reflect(Reflector&) {}

void Component::SleepUpdates() {
    if (m_sleeping) return;
    m_sleeping = true;
    if (m_gameObject) m_gameObject->GetScene()->DeactivateUpdates(this);
}

// A component woken while off is not listed here; with the flag cleared, its next activation lists
// it.
void Component::WakeUpdates() {
    if (!m_sleeping) return;
    m_sleeping = false;
    if (m_gameObject && m_enableCalled) m_gameObject->GetScene()->ActivateUpdates(this);
}

void Component::Destroy(Component* component) {
    if (component && component->IsAlive() && component->m_gameObject)
        component->m_gameObject->GetScene()->QueueDestroy(component);
}

}  // namespace engine
