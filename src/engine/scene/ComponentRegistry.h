// Maps component type names to factories so object templates can name engine and game
// components ("MeshRenderer", "BattleWindow"). Types register themselves with
// ENGINE_REGISTER_COMPONENT in their .cpp; the libraries are linked whole so that every
// registration runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    static bool Register(std::string name, std::type_index type, Factory factory);
    template <class T>
    static bool Register(std::string name) {
        return Register(std::move(name), typeid(T), [] { return std::make_unique<T>(); });
    }
    // A new unattached component of that type; nullptr for an unknown name.
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    // The registered name of the component's dynamic type, or "".
    static std::string NameOf(const Component& component);
    static std::vector<std::string> Names();
    // The registered name of a type, else its C++ name without namespaces.
    static std::string ShortTypeName(std::type_index type);
};

}  // namespace engine

#define ENGINE_REGISTER_COMPONENT_AS(Type, Name) \
    static const bool engine_registered_##Type = ::engine::ComponentRegistry::Register<Type>(Name)
#define ENGINE_REGISTER_COMPONENT(Type) ENGINE_REGISTER_COMPONENT_AS(Type, #Type)
