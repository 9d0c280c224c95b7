// A scene object: name, tag, layer, activation, a transform in the hierarchy and an
// ordered list of components. Objects are owned by the scene; create them with
// GameObject::Create and remove them with GameObject::Destroy (deferred to frame end).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    GameObject(Scene* scene, std::string name);
    ~GameObject() override;

    // A new active object in the active scene, under `parent` (nullptr: at the root).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Removes the object and its children at the end of the frame.
    static void Destroy(GameObject* object);

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag);
    // Counts the changes of any scene that a search of it can see: an object made, moved in
    // the hierarchy, turned on or off in it, or retagged, a component attached, enabled,
    // disabled or gone. A look-up (the main camera, the collider tagged "Machine") keeps
    // its answer until the count moves.
    static std::uint64_t SceneEdits() { return s_sceneEdits; }
    static void NoteSceneEdit() { ++s_sceneEdits; }
    // The same count less the objects turned on or off in the hierarchy that hold no
    // component of a searched kind (Component::MarkSearched: colliders). The tagged-collider
    // look-up keeps its answer by it through the barrels, piles and plates that come and go
    // every frame.
    static std::uint64_t SearchEdits() { return s_sceneEdits - s_unsearchedEdits; }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }

    bool ActiveSelf() const { return m_activeSelf; }
    // Active itself and every parent up the chain. Kept up to date by SetActive and
    // Transform::SetParent, so asking costs nothing (it is asked for every component that
    // updates, every frame).
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene* GetScene() const { return m_scene; }

    // Kept when another scene is loaded.
    bool KeepOnLoad() const { return m_keepOnLoad; }
    void DontDestroyOnLoad() { m_keepOnLoad = true; }
    bool DestroyQueued() const { return m_destroyQueued; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    // Adds a component by its registered type name; nullptr for an unknown name.
    Component* AddComponent(std::string_view typeName);
    // Takes ownership of an already constructed component.
    Component* Attach(std::unique_ptr<Component> component);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyQueued) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyQueued) out.push_back(t);
        return out;
    }
    // Depth-first, this object first; inactive objects only with `includeInactive`.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !ActiveInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform.Children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &m_transform; t; t = t->Parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !ActiveInHierarchy()) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (Transform* child : m_transform.Children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }
    // Runs enable/disable hooks in the subtree after a change that may have flipped
    // whether this object is active in the hierarchy.
    void OnHierarchyActiveMaybeChanged(bool wasActiveInHierarchy);
    // Sets the kept activity of this object and its subtree from the parent's, after a
    // change of its own flag or of its parent (before any hook runs).
    void RefreshActiveInHierarchy();
    void PropagateActivation(bool nowActive);

    static inline std::uint64_t s_sceneEdits = 0;
    static inline std::uint64_t s_unsearchedEdits = 0;  // activity flips of objects with none searched
    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_keepOnLoad = false;
    bool m_destroyQueued = false;
    int m_searchedComponents = 0;  // attached components marked searched
    Transform m_transform{this};
    std::vector<std::unique_ptr<Component>> m_components;
};

}  // namespace engine
