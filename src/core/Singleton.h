// The two singleton bases of every manager: Singleton<T> for plain objects (made on first
// use, never released during a run) and SingletonComponent<T> for components that live on
// a scene object (found in the scene, or made on a new object named after the class).
//
// Decision: SingletonComponent<T>::Instance() finds or makes the component, so it is called
// only where the component is meant to come into being (the start-up sequence, a host made
// on first use such as CoDelegator); a question asked of a scene manager goes through
// Existing(), which never makes one, and copes with none.
#pragma once

#include <memory>
#include <string>

#include "core/StaticReset.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace winery {

class ISingleton {
public:
    virtual ~ISingleton() = default;
};

template <class T>
class Singleton : public ISingleton {
public:
    // The single instance, constructed on first use.
    static T& Instance() {
        if (!_instance) {
            static const bool registered = RegisterStaticReset([] { _instance.reset(); });
            (void)registered;
            _instance = std::make_unique<T>();
        }
        return *_instance;
    }
    // Whether the instance exists yet (reading Instance() would create it).
    static bool HasInstance() { return _instance != nullptr; }

private:
    static inline std::unique_ptr<T> _instance;
};

// Class name of T for object names and messages, without namespaces.
template <class T>
std::string SingletonClassName();

template <class T>
class SingletonComponent : public engine::Component {
public:
    // The live instance: the stored one, else an active one found in the scene, else a
    // new one on a new scene object named after the class.
    static T* Instance() {
        static const bool registered = RegisterStaticReset([] { _Instance.Reset(); });
        (void)registered;
        if (T* live = _Instance.Get()) return live;
        if (T* found = engine::Scene::Active().FindObjectOfType<T>()) {
            _Instance = found;
            return found;
        }
        engine::GameObject* go = engine::GameObject::Create(SingletonClassName<T>());
        T* made = go->AddComponent<T>();
        _Instance = made;
        return made;
    }
    // The live instance without finding or creating one.
    static T* Existing() { return _Instance.Get(); }

protected:
    // Creation hook: a second instance removes itself and its object.
    void Awake() override {
        if (!_Instance.Get()) _Instance = static_cast<T*>(this);
        if (Instance() != this) {
            engine::GameObject::Destroy(gameObject());
            engine::Log::Warning("has instance destory " + SingletonClassName<T>());
        }
    }

    static inline engine::WeakRef<T> _Instance;
};

template <class T>
std::string SingletonClassName() {
    return engine::ComponentRegistry::ShortTypeName(typeid(T));
}

}  // namespace winery
