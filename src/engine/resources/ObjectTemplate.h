// Object templates: a parsed, validated description of a tree of scene objects (name, tag,
// layer, activation, local placement, components with their fields, children), read from
// a JSON file (schema in resources/README.md) and cached per path by Resources. The object
// pool, the window manager and scene set-up call Instantiate to build live copies.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class GameObject;
class Transform;

// One field value of a component, of the kind its Reflect names (enumerations as int).
using FieldValue = std::variant<bool, int, float, double, std::string, Vec2, Vec3, Color, std::vector<int>,
                                std::vector<float>, std::vector<std::string>, std::vector<Vec3>>;

struct TemplateField {
    std::string name;
    FieldValue value;
};

struct TemplateComponent {
    std::string type;
    bool enabled = true;
    std::vector<TemplateField> fields;  // only the fields the template sets
};

struct TemplateNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position{};
    Vec3 rotation{};  // Euler degrees
    Vec3 scale{1, 1, 1};
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;
};

class ObjectTemplate {
public:
    // The schema version this build reads.
    static constexpr int VERSION = 1;
    // Deepest nesting of children a template may have.
    static constexpr int MAX_DEPTH = 64;

    // Parses and validates template text; `source` names the file in error messages. Any
    // fault logs one error naming the source and the offending key and yields nullptr.
    static std::shared_ptr<const ObjectTemplate> Parse(std::string_view text, std::string_view source);
    // A template that copies a live object tree, with every reflected field of its components.
    static std::shared_ptr<const ObjectTemplate> FromObject(const GameObject& original);

    const std::string& Source() const { return m_source; }
    const TemplateNode& Root() const { return m_root; }
    // Number of scene objects one instance consists of.
    std::size_t ObjectCount() const { return m_objectCount; }

    // Builds a live copy under `parent` (nullptr: at the scene root of the parent's or the
    // active scene). The whole tree exists with its fields set before any Awake runs.
    GameObject* Instantiate(Transform* parent = nullptr) const;

private:
    std::string m_source;
    TemplateNode m_root;
    std::size_t m_objectCount = 0;
};

// Builds a live copy of `original` under `parent` (see ObjectTemplate::Instantiate).
GameObject* Instantiate(const ObjectTemplate& original, Transform* parent = nullptr);
// Deep-copies a live object tree, its components and their reflected fields, under `parent`.
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace engine
