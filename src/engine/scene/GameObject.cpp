/*
 * Keeps each object's activity in step with its parents and passes changes on to its components. A
 * change first settles the kept flags of the whole subtree and only then runs hooks through the
 * scene, so a hook sees final activity everywhere.
 */
#include "engine/scene/GameObject.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(Scene* scene, std::string name) : m_scene(scene), m_name(std::move(name)) {}

// Runs before the members are destroyed, so weak references to the object already read null while
// its components go.
GameObject::~GameObject() { MarkDead(); }

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return Scene::Active().CreateObject(std::move(name), parent);
}

void GameObject::Destroy(GameObject* object) {
    if (object && object->IsAlive()) object->m_scene->QueueDestroy(object);
}

void GameObject::SetTag(std::string tag) {
    if (m_tag == tag) return;
    m_tag = std::move(tag);
    NoteSceneEdit();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = m_transform.Parent();
    const bool now = m_activeSelf && (!parent || parent->gameObject()->m_activeInHierarchy);
    // Unchanged here: the subtree already agrees with it.
    if (now == m_activeInHierarchy) return;
    // Set before the recursion, since each child computes its own activity from this flag.
    m_activeInHierarchy = now;
    NoteSceneEdit();
    // Raising both counts leaves their difference, SearchEdits, unchanged.
    if (m_searchedComponents == 0) ++s_unsearchedEdits;
    for (Transform* child : m_transform.Children()) child->gameObject()->RefreshActiveInHierarchy();
}

// Under an inactive parent, turning the object on leaves it inactive in the hierarchy, so no hook
// runs.
void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    const bool was = ActiveInHierarchy();
    m_activeSelf = active;
    RefreshActiveInHierarchy();
    OnHierarchyActiveMaybeChanged(was);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActiveInHierarchy) {
    const bool now = ActiveInHierarchy();
    if (now != wasActiveInHierarchy) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
    // Components may add or remove siblings from their hooks; walk by index.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (nowActive)
            m_scene->ActivateComponent(c);
        else
            m_scene->DeactivateComponent(c);
    }
    // A copy, because hooks may change the child list. Children turned off themselves are skipped:
    // their activity did not change.
    const std::vector<Transform*> children = m_transform.Children();
    for (Transform* child : children)
        if (child->gameObject()->m_activeSelf) child->gameObject()->PropagateActivation(nowActive);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    auto c = ComponentRegistry::Create(typeName);
    if (!c) return nullptr;
    return Attach(std::move(c));
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Owner and searched count are set before the scene is told, as that call may run Awake at
    // once.
    raw->m_gameObject = this;
    if (raw->m_searched) ++m_searchedComponents;
    m_components.push_back(std::move(component));
    m_scene->OnComponentAttached(raw);
    return raw;
}

}  // namespace engine
