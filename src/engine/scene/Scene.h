// The scene: owns every scene object, keeps components in creation order and runs their
// hooks in the phases the app loop calls (starts, updates, deferred destroys), plus the
// focus and quit broadcasts. There is one active scene; loading another keeps only the
// objects marked to survive.
//
// Updates walk only the update list: the components that are on (OnEnable has run and
// OnDisable not since) and whose type may have a step, kept in attach order. A component
// joins it when it turns on and leaves when it turns off or goes; its first call of the
// base Update (a type without a step) takes it out for good, and one may take itself out
// for a while (Component::SleepUpdates). The order of a frame is the one of walking every
// component in attach order: a component attached during the updates waits for the next
// frame, one turned on during them still updates in this frame when it comes later in the
// order than the one updating now (and has started), one turned off is not updated.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

class Scene {
public:
    Scene() = default;
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene every new object goes into.
    static Scene& Active();
    // Destroys everything at once and starts an empty scene (fresh world in tests).
    static void ResetActive();

    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    const std::vector<Transform*>& Roots() const { return m_roots; }
    std::vector<Transform*>& RootList() { return m_roots; }
    // Object by "root/child/..." path from the scene root; nullptr when missing.
    GameObject* Find(std::string_view path) const;
    // The first active object that `match` accepts, depth-first from the roots in hierarchy
    // order (an inactive object hides its children); nullptr when none does.
    GameObject* FindActive(const std::function<bool(GameObject&)>& match) const;
    // The first active object tagged `tag`, in the same order.
    GameObject* FindWithTag(std::string_view tag) const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Component* c : m_components)
            if (auto* t = dynamic_cast<T*>(c); t && !c->m_destroyQueued && (includeInactive || c->IsActiveAndEnabled()))
                return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : m_components)
            if (auto* t = dynamic_cast<T*>(c); t && !c->m_destroyQueued && (includeInactive || c->IsActiveAndEnabled()))
                out.push_back(t);
        return out;
    }

    // Phases of a frame, called by the app loop in this order.
    void RunStarts();
    void RunUpdates();
    void FlushDestroys();
    void BroadcastFocus(bool focus);
    void BroadcastQuit();

    // While a batch is open, newly added components wait for EndAwakeBatch before Awake,
    // so a whole instantiated tree exists before any of its hooks run.
    void BeginAwakeBatch() { ++m_batchDepth; }
    void EndAwakeBatch();

    // Destroys at once every root object not kept on load (scene change).
    void UnloadNonPersistent();

    std::size_t ObjectCount() const { return m_objects.size(); }
    std::size_t ComponentCount() const { return m_components.size(); }
    // Components in the update list now (for tests and measurements).
    std::size_t UpdateListSize() const { return m_updaters.size(); }

    // Called by GameObject and Component; not for game code.
    void OnComponentAttached(Component* c);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    void QueueDestroy(GameObject* object);
    void QueueDestroy(Component* component);
    // Adds a component that is on back to the update list, or takes it out (its sleep).
    void ActivateUpdates(Component* c) { AddUpdater(c); }
    void DeactivateUpdates(Component* c) { RemoveUpdater(c); }

private:
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* component);
    void CollectSubtree(GameObject* object, std::vector<GameObject*>& out);
    void AddUpdater(Component* c);
    void RemoveUpdater(Component* c);

    std::unordered_map<const GameObject*, std::unique_ptr<GameObject>> m_objects;
    std::vector<Transform*> m_roots;
    std::vector<Component*> m_components;  // creation order; nulls removed at flush
    std::vector<Component*> m_updaters;    // the update list, by m_order
    std::uint64_t m_nextOrder = 1;
    std::uint64_t m_updaterEdits = 0;  // changes of m_updaters (the walk finds its place again)
    std::vector<WeakRef<Component>> m_startQueue;
    std::vector<WeakRef<Component>> m_batchPending;
    int m_batchDepth = 0;
    std::vector<GameObject*> m_destroyObjects;
    std::vector<Component*> m_destroyComponents;
};

}  // namespace engine
