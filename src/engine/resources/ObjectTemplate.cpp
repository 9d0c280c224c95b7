/*
 * Turns JSON text or a live object into a tree of TemplateNode, and builds such a tree into scene
 * objects. Parse checks the document from the top down and stops at the first Fault, which helpers
 * throw and Parse catches, logs and turns into null. Component fields pass through three
 * reflectors over the same Reflect call: ParseReflector checks JSON values against a scratch
 * component, CaptureReflector copies them from a live one, and ApplyReflector writes either result
 * into a new one. Instantiate wraps the whole build in one awake batch of the scene.
 */
#include "engine/resources/ObjectTemplate.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/log/Log.h"
#include "engine/resources/Layers.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

using json = nlohmann::json;

// The first fault found in a template: where (object path, component, field) and what.
struct Fault {
    // Empty for a fault of the document as a whole; Fail then leaves the location out of the
    // message.
    std::string where;
    std::string what;
};

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// --- Reading JSON values as field kinds; each returns false when the value has another kind.

bool ReadNumber(const json& j, double& out) {
    // Whole numbers pass too, so 3 is as good as 3.0 for a float or double field.
    if (!j.is_number()) return false;
    out = j.get<double>();
    return std::isfinite(out);
}

bool Read(const json& j, bool& out) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}
// The unsigned case comes first because the JSON library also calls unsigned values integers, and
// one above the int64 range would wrap to a negative number if read as int64. A number written
// with a fraction, even 2.0, is not a whole number here. `out` is written only on success, which
// EnumField relies on.
bool Read(const json& j, int& out) {
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (!j.is_number_integer()) return false;
    const auto v = j.get<std::int64_t>();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(v);
    return true;
}
bool Read(const json& j, double& out) {
    return ReadNumber(j, out);
}
bool Read(const json& j, float& out) {
    double d = 0;
    // Beyond the float range the conversion is undefined; such a value is a fault.
    if (!ReadNumber(j, d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}
bool Read(const json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}
// The length has to match exactly, so a 2D vector given three numbers is refused. When a later
// element is bad the earlier ones are already in `out`, which is why the callers read into a local
// array first.
bool ReadFloats(const json& j, float* out, std::size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!Read(j[i], out[i])) return false;
    return true;
}
bool Read(const json& j, Vec2& out) {
    float v[2];
    if (!ReadFloats(j, v, 2)) return false;
    out = {v[0], v[1]};
    return true;
}
bool Read(const json& j, Vec3& out) {
    float v[3];
    if (!ReadFloats(j, v, 3)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// Takes "#RRGGBB", "#RRGGBBAA" or a list of 3 or 4 numbers; alpha stays 1 when it is left out.
// "#FF8000" gives 255/255 = 1, 128/255 = about 0.502, and 0. List numbers are taken as given, not
// divided by 255.
bool Read(const json& j, Color& out) {
    if (j.is_string()) {
        const std::string& s = j.get_ref<const std::string&>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        float c[4] = {0, 0, 0, 1};
        // Runs once per digit pair: i reaches 2 for 7 characters and 3 for 9, so s[2 + i * 2] ends
        // on the last character.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            const int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
            if (hi < 0 || lo < 0) return false;
            c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    float v[4] = {0, 0, 0, 1};
    if (!j.is_array() || (j.size() != 3 && j.size() != 4) || !ReadFloats(j, v, j.size())) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}
// Reads into a separate list, so one bad element leaves `out` as it was. It stands below the
// element overloads because, for plain types such as int, the inner Read call finds only those
// declared before it.
template <class T>
bool Read(const json& j, std::vector<T>& out) {
    if (!j.is_array()) return false;
    std::vector<T> items(j.size());
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!Read(j[i], items[i])) return false;
    out = std::move(items);
    return true;
}

// The message half of a kind fault, picked at compile time. A new field type needs a Read overload
// and a line here, or its faults only say "unexpected kind".
template <class T>
const char* KindText() {
    if constexpr (std::is_same_v<T, bool>) return "expected true or false";
    if constexpr (std::is_same_v<T, int>) return "expected a whole number";
    if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) return "expected a number";
    if constexpr (std::is_same_v<T, std::string>) return "expected a text";
    if constexpr (std::is_same_v<T, Vec2>) return "expected a 2D vector [x, y]";
    if constexpr (std::is_same_v<T, Vec3>) return "expected a 3D vector [x, y, z]";
    if constexpr (std::is_same_v<T, Color>) return "expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB[AA]\"";
    if constexpr (std::is_same_v<T, std::vector<int>>) return "expected a list of whole numbers";
    if constexpr (std::is_same_v<T, std::vector<float>>) return "expected a list of numbers";
    if constexpr (std::is_same_v<T, std::vector<std::string>>) return "expected a list of texts";
    if constexpr (std::is_same_v<T, std::vector<Vec3>>) return "expected a list of 3D vectors";
    return "unexpected kind";
}

// Checks a template's "fields" object against the fields a component reflects and keeps
// the converted values; keys the component does not reflect are faults.
class ParseReflector final : public Reflector {
public:
    // Keeps a reference to `fields`, so that object has to outlive the reflector.
    ParseReflector(const json& fields, std::string where) : m_fields(fields), m_where(std::move(where)) {}

    void Field(std::string_view name, bool& v) override { Take(name, v); }
    void Field(std::string_view name, int& v) override { Take(name, v); }
    void Field(std::string_view name, float& v) override { Take(name, v); }
    void Field(std::string_view name, double& v) override { Take(name, v); }
    void Field(std::string_view name, std::string& v) override { Take(name, v); }
    void Field(std::string_view name, Vec2& v) override { Take(name, v); }
    void Field(std::string_view name, Vec3& v) override { Take(name, v); }
    void Field(std::string_view name, Color& v) override { Take(name, v); }
    void Field(std::string_view name, std::vector<int>& v) override { Take(name, v); }
    void Field(std::string_view name, std::vector<float>& v) override { Take(name, v); }
    void Field(std::string_view name, std::vector<std::string>& v) override { Take(name, v); }
    void Field(std::string_view name, std::vector<Vec3>& v) override { Take(name, v); }

    // Throws the first unknown key, after Reflect has named every field.
    void CheckAllKnown() const {
        // Find fills m_seen while Reflect runs; called before Reflect, this would report the first
        // key of any template that gives fields.
        for (const auto& [key, value] : m_fields.items())
            if (!m_seen.count(key)) throw Fault{m_where + "." + key, "unknown field"};
    }
    // Moves the values out, so it is called once, at the end.
    std::vector<TemplateField> TakeValues() { return std::move(m_values); }

protected:
    // Takes a name or its index and keeps the index: with names {"Low", "High"}, both "High" and 1
    // give 1, while 2 and "high" are faults. A value of -1 stands for no match, and it also
    // survives when the JSON value is neither a text nor a whole number.
    void EnumField(std::string_view name, int& v, const std::vector<std::string_view>& names) override {
        const json* j = Find(name);
        if (!j) return;
        int value = -1;
        if (j->is_string()) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == j->get_ref<const std::string&>()) value = static_cast<int>(i);
        } else if (Read(*j, value) && (value < 0 || value >= static_cast<int>(names.size()))) {
            value = -1;
        }
        if (value < 0) {
            std::string list;
            for (const std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
            throw Fault{m_where + "." + std::string(name), "expected one of " + list};
        }
        v = value;
        // Stored as an int even when the template gave a name, because ApplyReflector::EnumField
        // looks for an int.
        m_values.push_back({std::string(name), value});
    }

private:
    // Notes the name as known even when the template does not give it. The pointer leads into
    // m_fields; null means the key is absent, while a JSON null is found and then refused by Read.
    const json* Find(std::string_view name) {
        std::string key(name);
        m_seen.insert(key);
        const auto it = m_fields.find(key);
        return it == m_fields.end() ? nullptr : &*it;
    }
    // An absent field is not recorded, so the component built later keeps its own default. The
    // value also goes into the scratch component, so a Reflect that looks at an earlier field sees
    // what the template gave. Values are kept in the order of Reflect, not of the JSON.
    template <class T>
    void Take(std::string_view name, T& member) {
        const json* j = Find(name);
        if (!j) return;
        T value{};
        if (!Read(*j, value)) throw Fault{m_where + "." + std::string(name), KindText<T>()};
        member = value;
        m_values.push_back({std::string(name), std::move(value)});
    }

    const json& m_fields;
    std::string m_where;
    std::set<std::string, std::less<>> m_seen;
    std::vector<TemplateField> m_values;
};

// Sets the fields a template gives on a new component, before it is attached.
class ApplyReflector final : public Reflector {
public:
    // Holds only a reference to the list, so it is made for one component and used at once.
    explicit ApplyReflector(const std::vector<TemplateField>& fields) : m_fields(fields) {}

    void Field(std::string_view name, bool& v) override { Set(name, v); }
    void Field(std::string_view name, int& v) override { Set(name, v); }
    void Field(std::string_view name, float& v) override { Set(name, v); }
    void Field(std::string_view name, double& v) override { Set(name, v); }
    void Field(std::string_view name, std::string& v) override { Set(name, v); }
    void Field(std::string_view name, Vec2& v) override { Set(name, v); }
    void Field(std::string_view name, Vec3& v) override { Set(name, v); }
    void Field(std::string_view name, Color& v) override { Set(name, v); }
    void Field(std::string_view name, std::vector<int>& v) override { Set(name, v); }
    void Field(std::string_view name, std::vector<float>& v) override { Set(name, v); }
    void Field(std::string_view name, std::vector<std::string>& v) override { Set(name, v); }
    void Field(std::string_view name, std::vector<Vec3>& v) override { Set(name, v); }

protected:
    void EnumField(std::string_view name, int& v, const std::vector<std::string_view>&) override { Set(name, v); }

private:
    // Leaves the member at the component's default when the list lacks the name or holds another
    // type under it. The type has to match exactly: a stored int does not fill a float member.
    template <class T>
    void Set(std::string_view name, T& member) {
        for (const TemplateField& f : m_fields)
            if (f.name == name) {
                if (const T* value = std::get_if<T>(&f.value)) member = *value;
                return;
            }
    }
    const std::vector<TemplateField>& m_fields;
};

// Records every reflected field of a live component.
class CaptureReflector final : public Reflector {
public:
    void Field(std::string_view name, bool& v) override { Keep(name, v); }
    void Field(std::string_view name, int& v) override { Keep(name, v); }
    void Field(std::string_view name, float& v) override { Keep(name, v); }
    void Field(std::string_view name, double& v) override { Keep(name, v); }
    void Field(std::string_view name, std::string& v) override { Keep(name, v); }
    void Field(std::string_view name, Vec2& v) override { Keep(name, v); }
    void Field(std::string_view name, Vec3& v) override { Keep(name, v); }
    void Field(std::string_view name, Color& v) override { Keep(name, v); }
    void Field(std::string_view name, std::vector<int>& v) override { Keep(name, v); }
    void Field(std::string_view name, std::vector<float>& v) override { Keep(name, v); }
    void Field(std::string_view name, std::vector<std::string>& v) override { Keep(name, v); }
    void Field(std::string_view name, std::vector<Vec3>& v) override { Keep(name, v); }
    // Filled in the order Reflect names the fields; Capture moves the list out afterwards.
    std::vector<TemplateField> values;

protected:
    void EnumField(std::string_view name, int& v, const std::vector<std::string_view>&) override { Keep(name, v); }

private:
    // Reflect hands out writable references, but this only copies from them, so capturing changes
    // nothing in the live component.
    template <class T>
    void Keep(std::string_view name, const T& v) {
        values.push_back({std::string(name), v});
    }
};

// --- The document structure.

void CheckKeys(const json& object, std::initializer_list<std::string_view> allowed, const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        bool known = false;
        for (const std::string_view a : allowed) known = known || a == key;
        if (!known) throw Fault{where, "unknown key " + Quoted(key)};
    }
}

// The pointer leads into `object` and holds as long as the document does. A key given as JSON null
// still yields a pointer, so it counts as present.
const json* Optional(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

const json& Required(const json& object, const char* key, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) throw Fault{where, "missing required key " + Quoted(key)};
    return *it;
}

// A missing key leaves `out` at the default its owner set; a present one has to be of the right
// kind.
template <class T>
void ReadKey(const json& object, const char* key, T& out, const std::string& where) {
    if (const json* j = Optional(object, key); j && !Read(*j, out)) throw Fault{where + "." + key, KindText<T>()};
}

// The root has no parent path, so "House" stays "House", and a child "Door" becomes "House/Door".
std::string JoinPath(const std::string& parent, const std::string& child) {
    return parent.empty() ? child : parent + "/" + child;
}

// Until the type is read, faults name the list position, such as "House/components[0]"; after that
// they name the type.
TemplateComponent ParseComponent(const json& j, const std::string& nodePath, std::size_t index) {
    const std::string slot = nodePath + "/components[" + std::to_string(index) + "]";
    if (!j.is_object()) throw Fault{slot, "expected an object with a \"type\""};
    CheckKeys(j, {"type", "enabled", "fields"}, slot);
    TemplateComponent c;
    if (!Read(Required(j, "type", slot), c.type)) throw Fault{slot + ".type", KindText<std::string>()};
    const std::string where = nodePath + "/" + c.type;
    ReadKey(j, "enabled", c.enabled, where);
    // Which fields exist is known only to the component's own Reflect, so one is made to be asked.
    // It is never attached to an object and goes away when this function returns.
    std::unique_ptr<Component> scratch = ComponentRegistry::Create(c.type);
    if (!scratch) throw Fault{nodePath, "unknown component type " + Quoted(c.type)};
    // Static because the reflector keeps a reference to it. With no "fields" given, Reflect still
    // runs and simply yields no values.
    static const json EMPTY = json::object();
    const json* fields = Optional(j, "fields");
    if (fields && !fields->is_object()) throw Fault{where + ".fields", "expected an object of field values"};
    ParseReflector r(fields ? *fields : EMPTY, where);
    scratch->Reflect(r);
    r.CheckAllKnown();
    c.fields = r.TakeValues();
    return c;
}

// Parses one object and, by recursion, its children. `slot` names its place in the document until
// its name is known, and `path` takes over from there. The root has depth 0, so a child at depth
// MAX_DEPTH is still accepted and the next level down is refused. `count` is shared by the whole
// tree and ends as the number of objects, root included.
TemplateNode ParseNode(const json& j, const std::string& slot, const std::string& parentPath, int depth,
                       std::size_t& count) {
    if (depth > ObjectTemplate::MAX_DEPTH) throw Fault{slot, "children nested too deeply"};
    if (!j.is_object()) throw Fault{slot, "expected an object"};
    TemplateNode node;
    // Read before the key check so that a fault about an unknown key can name the object by its
    // path.
    if (!Read(Required(j, "name", slot), node.name) || node.name.empty())
        throw Fault{slot + ".name", "expected a non-empty text"};
    const std::string path = JoinPath(parentPath, node.name);
    CheckKeys(j, {"name", "tag", "layer", "active", "transform", "components", "children"}, path);
    ++count;
    ReadKey(j, "tag", node.tag, path);
    ReadKey(j, "active", node.active, path);
    // A text goes through the layer table and a number has to be 0 to 31; "UI" and 5 both give 5.
    // A text fails the number read below, so it cannot undo the table's answer, and an unknown
    // name or 32 leaves `value` empty.
    if (const json* layer = Optional(j, "layer")) {
        std::optional<int> value;
        if (layer->is_string()) value = Layers::NameToLayer(layer->get_ref<const std::string&>());
        if (int n = 0; Read(*layer, n) && n >= 0 && n < Layers::COUNT) value = n;
        if (!value) throw Fault{path + ".layer", "expected a layer name or a number 0..31"};
        node.layer = *value;
    }
    if (const json* t = Optional(j, "transform")) {
        if (!t->is_object()) throw Fault{path + ".transform", "expected an object"};
        CheckKeys(*t, {"position", "rotation", "scale"}, path + ".transform");
        ReadKey(*t, "position", node.position, path + ".transform");
        ReadKey(*t, "rotation", node.rotation, path + ".transform");
        ReadKey(*t, "scale", node.scale, path + ".transform");
    }
    if (const json* comps = Optional(j, "components")) {
        if (!comps->is_array()) throw Fault{path + ".components", "expected a list"};
        for (std::size_t i = 0; i < comps->size(); ++i) node.components.push_back(ParseComponent((*comps)[i], path, i));
    }
    if (const json* children = Optional(j, "children")) {
        if (!children->is_array()) throw Fault{path + ".children", "expected a list"};
        for (std::size_t i = 0; i < children->size(); ++i)
            node.children.push_back(
                ParseNode((*children)[i], path + "/children[" + std::to_string(i) + "]", path, depth + 1, count));
    }
    return node;
}

void Fail(std::string_view source, const Fault& f) {
    Log::Error("Template " + std::string(source) + ": " + (f.where.empty() ? "" : f.where + ": ") + f.what);
}

// Makes the object, its components and then its children, so a parent's components are attached
// before any child exists. The returned pointer is that of the object made for `node`.
GameObject* Build(Scene& scene, const TemplateNode& node, Transform* parent) {
    GameObject* go = scene.CreateObject(node.name, parent);
    go->SetTag(node.tag);
    go->SetLayer(node.layer);
    // Before any component is attached, so turning it off runs no hooks.
    if (!node.active) go->SetActive(false);
    Transform& t = go->transform();
    t.SetLocalPosition(node.position);
    if (node.rotation != Vec3{}) t.SetLocalEulerAngles(node.rotation);
    t.SetLocalScale(node.scale);
    for (const TemplateComponent& spec : node.components) {
        std::unique_ptr<Component> c = ComponentRegistry::Create(spec.type);
        // A type the registry does not make is passed over, and the rest of the object is still
        // built.
        if (!c) continue;
        // The enabled flag and the fields are set while the component is still unattached, so
        // whatever Attach sets off finds them in place. Attach takes over ownership, and `c` is
        // empty afterwards.
        if (!spec.enabled) c->SetEnabled(false);
        if (!spec.fields.empty()) {
            ApplyReflector r(spec.fields);
            c->Reflect(r);
        }
        go->Attach(std::move(c));
    }
    for (const TemplateNode& child : node.children) Build(scene, child, &t);
    return go;
}

// The reverse of Build: reads one object and its children into nodes, adding each to `count`. It
// takes the object's own active flag and local transform, not those that result from its parents,
// so a copy put under another parent keeps its placement relative to that parent.
TemplateNode Capture(const GameObject& go, std::size_t& count) {
    ++count;
    TemplateNode node;
    node.name = go.Name();
    node.tag = go.Tag();
    node.layer = go.Layer();
    node.active = go.ActiveSelf();
    const Transform& t = go.transform();
    node.position = t.LocalPosition();
    node.rotation = t.LocalEulerAngles();
    node.scale = t.LocalScale();
    for (const auto& c : go.Components()) {
        if (!c->IsAlive()) continue;
        TemplateComponent spec;
        spec.type = c->TypeName();
        // Only registered types can be made again by name.
        if (spec.type.empty()) continue;
        spec.enabled = c->Enabled();
        CaptureReflector r;
        c->Reflect(r);
        // Every reflected field is stored, defaults included, unlike a parsed template, which
        // holds only the fields it gives.
        spec.fields = std::move(r.values);
        node.components.push_back(std::move(spec));
    }
    for (const Transform* child : t.Children()) node.children.push_back(Capture(*child->gameObject(), count));
    return node;
}

}  // namespace

// Works in two stages, JSON syntax first and then the meaning of the document; each failure is
// logged with `source` and ends in null.
std::shared_ptr<const ObjectTemplate> ObjectTemplate::Parse(std::string_view text, std::string_view source) {
    json doc;
    try {
        // parse_error derives from json::exception, so its handler has to come first or the byte
        // position would be lost.
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        Fail(source, {"", "not valid JSON (at byte " + std::to_string(e.byte) + ")"});
        return nullptr;
    } catch (const json::exception&) {
        // A number beyond the range of a double.
        Fail(source, {"", "not valid JSON (number out of range)"});
        return nullptr;
    }
    try {
        if (!doc.is_object()) throw Fault{"", "expected an object with \"version\" and \"root\""};
        CheckKeys(doc, {"version", "root"}, "");
        int version = 0;
        if (!Read(Required(doc, "version", ""), version)) throw Fault{"version", KindText<int>()};
        // Checked before the root is parsed, so a document of another version is told so instead
        // of getting a fault from somewhere in its nodes.
        if (version != VERSION)
            throw Fault{"version", "unsupported version " + std::to_string(version) + " (this build reads " +
                                       std::to_string(VERSION) + ")"};
        // Local until ParseNode returns; a fault on the way drops it, so no half-filled template
        // gets out.
        auto result = std::make_shared<ObjectTemplate>();
        result->m_source = std::string(source);
        result->m_root = ParseNode(Required(doc, "root", ""), "root", "", 0, result->m_objectCount);
        return result;
    } catch (const Fault& f) {
        Fail(source, f);
    } catch (const json::exception& e) {
        Fail(source, {"", e.what()});
    }
    return nullptr;
}

// Takes a snapshot: later changes to `original` do not reach the template.
std::shared_ptr<const ObjectTemplate> ObjectTemplate::FromObject(const GameObject& original) {
    auto result = std::make_shared<ObjectTemplate>();
    result->m_source = "copy of " + original.Name();
    result->m_root = Capture(original, result->m_objectCount);
    return result;
}

// Builds in the parent's scene, or in the active one without a parent. A given parent has to
// belong to a scene, because that pointer is followed unchecked.
GameObject* ObjectTemplate::Instantiate(Transform* parent) const {
    Scene& scene = parent ? *parent->gameObject()->GetScene() : Scene::Active();
    scene.BeginAwakeBatch();
    GameObject* root = nullptr;
    // Pairs the open batch with its end when Build throws, then passes the exception on. The
    // normal end stands outside the try, so an exception from it does not end the batch twice.
    try {
        root = Build(scene, m_root, parent);
    } catch (...) {
        scene.EndAwakeBatch();
        throw;
    }
    scene.EndAwakeBatch();
    return root;
}

GameObject* Instantiate(const ObjectTemplate& original, Transform* parent) {
    return original.Instantiate(parent);
}

// The copy is captured in full before anything is built, so an object can be copied under itself
// or one of its children without the new objects joining the capture. The temporary template lives
// until the build is done.
GameObject* Instantiate(const GameObject& original, Transform* parent) {
    return ObjectTemplate::FromObject(original)->Instantiate(parent);
}

}  // namespace engine
