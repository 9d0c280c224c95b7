// A behaviour or piece of data attached to a scene object. The scene calls its hooks:
// Awake when it first becomes active, OnEnable/OnDisable as it turns on and off, Start
// before its first Update, Update every frame while active and enabled, OnDestroy when
// it goes, and the application focus and quit hooks.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class Reflector;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return m_gameObject; }
    Transform& transform() const;

    bool Enabled() const { return m_enabled; }
    // Removal was asked for and happens at the end of the frame.
    bool DestroyQueued() const { return m_destroyQueued; }
    void SetEnabled(bool enabled);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    // The type name it was registered under ("" for unregistered types).
    std::string TypeName() const;

    // Fields that object templates may set; called before Awake on instantiation.
    virtual void Reflect(Reflector& r);

    // Removes this component at the end of the frame.
    static void Destroy(Component* component);

    // Out of the update walk until WakeUpdates (see SleepUpdates).
    bool UpdatesSleeping() const { return m_sleeping; }

protected:
    // Takes this component out of the update walk until WakeUpdates: for a step that has
    // nothing to do for a while (an idle effect while nothing is drawn), so that it costs no
    // visit a frame. Its owner must wake it on whatever would give the step work again;
    // turning it off and on leaves it asleep. Woken in an update phase, it updates in that
    // frame if it comes later in the order than the one updating now, as if never taken out.
    void SleepUpdates();
    void WakeUpdates();
    // For the constructor of a kind that scene searches look for by their object's state
    // (colliders): its object turned on or off counts in GameObject::SearchEdits.
    void MarkSearched() { m_searched = true; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base has no per-frame step; the first call marks the component so that the scene
    // takes it out of its update list for good (most components have no step of their own).
    virtual void Update() { m_noUpdate = true; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool focus) { (void)focus; }
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;

    GameObject* m_gameObject = nullptr;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enableCalled = false;  // OnEnable ran and OnDisable has not since
    bool m_destroyQueued = false;
    bool m_noUpdate = false;  // its type does not override Update
    bool m_inUpdateList = false;  // listed in its scene's update list
    bool m_sleeping = false;      // kept out of the update list (SleepUpdates)
    bool m_searched = false;      // see MarkSearched
    std::uint64_t m_order = 0;    // attach order in its scene (the update order)
};

}  // namespace engine
