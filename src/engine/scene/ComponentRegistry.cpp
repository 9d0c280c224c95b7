/*
 * Keeps two tables, from name to factory and from type to name, which registration fills and the
 * look-ups read. Templates create components by name, and a live component finds its name through
 * its dynamic type.
 */
#include "engine/scene/ComponentRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <unordered_map>

namespace engine {

namespace {
struct Registry {
    std::map<std::string, ComponentRegistry::Factory, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> nameOf;
};
// Built on first use, so registrations run by static initialisers in other sources find it ready.
Registry& Get() {
    static Registry r;
    return r;
}
}  // namespace

// The first name given to a type stays, while the last factory given to a name wins. A type
// registered as "A" and then "B" can be created by both, but NameOf answers "A".
bool ComponentRegistry::Register(std::string name, std::type_index type, Factory factory) {
    Registry& r = Get();
    r.nameOf.emplace(type, name);
    r.byName[std::move(name)] = std::move(factory);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    Registry& r = Get();
    const auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) { return Get().byName.count(name) > 0; }

std::string ComponentRegistry::NameOf(const Component& component) {
    const auto& m = Get().nameOf;
    const auto it = m.find(std::type_index(typeid(component)));
    return it == m.end() ? std::string() : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (const auto& [name, f] : Get().byName) out.push_back(name);
    return out;
}

std::string ComponentRegistry::ShortTypeName(std::type_index type) {
    const auto& m = Get().nameOf;
    if (const auto it = m.find(type); it != m.end()) return it->second;
    int status = 0;
    // The demangled text is malloc'ed, hence the free after copying.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace engine
