/*
 * Checks that a JSON template text turns into live scene objects, or into one precise error and
 * nothing else. Text goes through ObjectTemplate::Parse, either directly or from a temporary file
 * through Resources::LoadTemplate, and the result is instantiated into the active scene and
 * compared with the text. The probe components supply reflected fields of many kinds and a shared
 * journal of what each one saw on waking, which the fixture empties before a test starts. Error
 * checks read the captured log, so cases that share a test clear it between inputs.
 */
#include "engine/resources/ObjectTemplate.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/resources/Layers.h"
#include "engine/resources/ProbeComponent.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TempResourceRoot.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/WorldTest.h"

namespace winery::test {
namespace {

using engine::LogLevel;
using engine::ObjectTemplate;

// WorldTest supplies the scene and the captured log; this fixture adds a clean probe journal and a
// shortcut to the error messages.
class ObjectTemplateTest : public WorldTest {
protected:
    // The base set-up runs first. The journal is a static that outlives a single test, so without
    // the clear, entries from an earlier test would break the size checks here.
    void SetUp() override {
        WorldTest::SetUp();
        AssetsProbe::Journal().clear();
    }
    // Returns error-level texts only, so comparing the whole vector proves both the wording and
    // that nothing else was logged as an error.
    std::vector<std::string> Errors() { return Logs().Texts(LogLevel::Error); }
};

// A template whose root carries one component given by `component` (a JSON object).
std::string WithComponent(const std::string& component) {
    // The object is named Root and the component sits at index 0, which is why expected errors
    // start with "Root/components[0]" when the type is absent and with "Root/AssetsProbe.count"
    // once the type is known.
    return R"({"version":1,"root":{"name":"Root","components":[)" + component + "]}}";
}

// Builds `depth` objects named "n", one inside the other, around a single "leaf". Nested(2)
// therefore holds three objects, with the leaf two levels below the root. The second loop closes
// one children list and one object for each level the first loop opened.
std::string Nested(int depth) {
    std::string s = R"({"version":1,"root":)";
    for (int i = 0; i < depth; ++i) s += R"({"name":"n","children":[)";
    s += R"({"name":"leaf"})";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "}";
}

// One faulty input with its expected message. The label appears only in the trace of a failing
// check.
struct BadCase {
    const char* label;
    std::string text;
    std::string error;  // the one error logged, after "Template Prefab/Case.json: "
};

// The comparison is exact, so rewording a parser message, changing how it writes a key path, or
// logging a second error for the same fault fails this test.
TEST_F(ObjectTemplateTest, FaultyTemplatesLogOneErrorNamingFileAndKeyAndYieldNothing) {
    // Several inputs sit just past a limit. The truncated text is 28 bytes long, so the error
    // points at byte 29, one past its end. 1e999 does not fit a double and fails as JSON, whereas
    // 1e300 fits a double but not a float and fails at the field. 4294967296 is 2^32, which would
    // become 0 if cut down to 32 bits. Enum number 3 is one past Stop, whose index is 2.
    const std::vector<BadCase> cases = {
        {"truncated JSON", R"({"version":1,"root":{"name":)", "not valid JSON (at byte 29)"},
        {"number beyond double", R"({"version":1,"root":{"name":"R","layer":1e999}})",
         "not valid JSON (number out of range)"},
        {"not an object", "[1,2]", R"(expected an object with "version" and "root")"},
        {"missing version", R"({"root":{"name":"R"}})", R"(missing required key "version")"},
        {"future version", R"({"version":2,"root":{"name":"R"}})",
         "version: unsupported version 2 (this build reads 1)"},
        {"missing root", R"({"version":1})", R"(missing required key "root")"},
        {"unknown top key", R"({"version":1,"root":{"name":"R"},"extra":0})", R"(unknown key "extra")"},
        {"child without name", R"({"version":1,"root":{"name":"Root","children":[{"tag":"x"}]}})",
         R"(Root/children[0]: missing required key "name")"},
        {"misspelt node key", R"({"version":1,"root":{"name":"Root","childs":[]}})", R"(Root: unknown key "childs")"},
        {"unknown layer", R"({"version":1,"root":{"name":"Root","layer":"Nope"}})",
         "Root.layer: expected a layer name or a number 0..31"},
        {"short position", R"({"version":1,"root":{"name":"Root","transform":{"position":[1,2]}}})",
         "Root.transform.position: expected a 3D vector [x, y, z]"},
        {"active as text", R"({"version":1,"root":{"name":"Root","active":"yes"}})",
         "Root.active: expected true or false"},
        {"component without type", WithComponent(R"({"fields":{}})"),
         R"(Root/components[0]: missing required key "type")"},
        {"unknown component", WithComponent(R"({"type":"NoSuchThing"})"),
         R"(Root: unknown component type "NoSuchThing")"},
        {"int given text", WithComponent(R"({"type":"AssetsProbe","fields":{"count":"three"}})"),
         "Root/AssetsProbe.count: expected a whole number"},
        {"int given fraction", WithComponent(R"({"type":"AssetsProbe","fields":{"count":1.5}})"),
         "Root/AssetsProbe.count: expected a whole number"},
        {"int beyond range", WithComponent(R"({"type":"AssetsProbe","fields":{"count":4294967296}})"),
         "Root/AssetsProbe.count: expected a whole number"},
        {"float beyond range", WithComponent(R"({"type":"AssetsProbe","fields":{"speed":1e300}})"),
         "Root/AssetsProbe.speed: expected a number"},
        {"list with a text", WithComponent(R"({"type":"AssetsProbe","fields":{"weights":[1,"2"]}})"),
         "Root/AssetsProbe.weights: expected a list of numbers"},
        {"bad colour", WithComponent(R"({"type":"AssetsProbe","fields":{"tint":"#12345G"}})"),
         R"(Root/AssetsProbe.tint: expected a colour [r, g, b], [r, g, b, a] or "#RRGGBB[AA]")"},
        {"unknown enum name", WithComponent(R"({"type":"AssetsProbe","fields":{"mode":"Walk"}})"),
         "Root/AssetsProbe.mode: expected one of Idle, Run, Stop"},
        {"enum number out of range", WithComponent(R"({"type":"AssetsProbe","fields":{"mode":3}})"),
         "Root/AssetsProbe.mode: expected one of Idle, Run, Stop"},
        {"unknown field", WithComponent(R"({"type":"AssetsProbe","fields":{"cuont":1}})"),
         "Root/AssetsProbe.cuont: unknown field"},
        {"field of a fieldless type", WithComponent(R"({"type":"AssetsPlain","fields":{"count":1}})"),
         "Root/AssetsPlain.count: unknown field"},
        {"too deep", Nested(ObjectTemplate::MAX_DEPTH + 1),
         "n" +
             [] {
                 // Nested(MAX_DEPTH + 1) has MAX_DEPTH + 1 objects named "n": the leading "n" plus
                 // MAX_DEPTH times "/n". The leaf below them is the refused object, and the
                 // message gives its index, children[0], instead of its name.
                 std::string p;
                 for (int i = 0; i < ObjectTemplate::MAX_DEPTH; ++i) p += "/n";
                 return p;
             }() +
             "/children[0]: children nested too deeply"},
    };
    // Clearing the log inside the loop ties the single expected error to the current case;
    // otherwise errors would add up from case to case.
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        Logs().Clear();
        EXPECT_EQ(ObjectTemplate::Parse(c.text, "Prefab/Case.json"), nullptr);
        EXPECT_EQ(Errors(), std::vector<std::string>{"Template Prefab/Case.json: " + c.error});
    }
    // Refused text must leave no half-built objects in the scene, so the count is checked once
    // after all the cases.
    EXPECT_EQ(engine::Scene::Active().ObjectCount(), 0u);
}

// The accepting side of the depth limit: a leaf exactly MAX_DEPTH levels below the root is
// allowed. The object count is one higher than the depth because the root sits at level 0.
TEST_F(ObjectTemplateTest, DeepestAllowedNestingParses) {
    const auto t = ObjectTemplate::Parse(Nested(ObjectTemplate::MAX_DEPTH), "deep");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->ObjectCount(), static_cast<std::size_t>(ObjectTemplate::MAX_DEPTH) + 1);
}

// Mixes the alternative spellings a template may use: a layer by name and by number, an enum by
// name and by index, a colour as hex text and as a list. Box is inactive and its component
// disabled, so both flags are exercised, and Trails/Tip adds a second level. Three tests share
// this text, so changing a value here means updating their expectations.
constexpr const char* FULL = R"({
  "version": 1,
  "root": {
    "name": "Truck", "tag": "Truck", "layer": "Ray",
    "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
    "components": [
      {"type": "AssetsProbe", "fields": {
        "flag": true, "count": 7, "speed": 2.5, "amount": 1e12, "label": "hi",
        "size": [3, 4], "offset": [0.5, 0, -1], "tint": "#FF000080",
        "ids": [1, 2], "weights": [0.5, 1], "names": ["a", "b"], "points": [[1, 1, 1], [2, 2, 2]],
        "mode": "Stop"}}
    ],
    "children": [
      {"name": "Box", "layer": 9, "active": false,
       "components": [{"type": "AssetsProbe", "enabled": false, "fields": {"count": 2, "mode": 1, "tint": [0, 1, 0]}}]},
      {"name": "Trails", "children": [{"name": "Tip", "components": [{"type": "AssetsPlain"}]}]}
    ]
  }
})";

TEST_F(ObjectTemplateTest, InstanceCarriesEveryValueOfTheTemplate) {
    const auto t = ObjectTemplate::Parse(FULL, "full");
    ASSERT_NE(t, nullptr) << ::testing::PrintToString(Errors());
    // Truck, Box, Trails and Tip make four; the count covers the whole tree, root included.
    EXPECT_EQ(t->ObjectCount(), 4u);
    engine::GameObject* parent = engine::GameObject::Create("Parent");
    // The parent is moved off the origin so that local and world positions differ. Template
    // positions are local: the instance keeps (1, 2, 3), while its world x becomes 10 + 1 = 11.
    parent->transform().SetLocalPosition({10, 0, 0});
    engine::GameObject* go = t->Instantiate(&parent->transform());
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->transform().Parent(), &parent->transform());
    EXPECT_EQ(go->Name(), "Truck");
    EXPECT_EQ(go->Tag(), "Truck");
    EXPECT_EQ(go->Layer(), engine::Layers::RAY);
    EXPECT_EQ(go->transform().LocalPosition(), (engine::Vec3{1, 2, 3}));
    EXPECT_NEAR(go->transform().Position().x, 11, 1e-5);
    EXPECT_NEAR(go->transform().LocalEulerAngles().y, 90, 1e-3);
    EXPECT_EQ(go->transform().LocalScale(), (engine::Vec3{2, 2, 2}));

    const auto* p = go->GetComponent<AssetsProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->count, 7);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_DOUBLE_EQ(p->amount, 1e12);
    EXPECT_EQ(p->label, "hi");
    EXPECT_EQ(p->size, (engine::Vec2{3, 4}));
    EXPECT_EQ(p->offset, (engine::Vec3{0.5f, 0, -1}));
    // The hex form ends in 80, which is 128 of 255, so the alpha is about 0.502 and not exactly
    // one half.
    EXPECT_EQ(p->tint, (engine::Color{1, 0, 0, 128.0f / 255.0f}));
    EXPECT_EQ(p->ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(p->weights, (std::vector<float>{0.5f, 1}));
    EXPECT_EQ(p->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(p->points, (std::vector<engine::Vec3>{{1, 1, 1}, {2, 2, 2}}));
    EXPECT_EQ(p->mode, ProbeMode::Stop);

    engine::GameObject* box = go->transform().Find("Box")->gameObject();
    // Box gives its layer as the number 9, while the root gives its layer by name; both end up as
    // plain layer numbers.
    EXPECT_EQ(box->Layer(), engine::Layers::TRUCK);
    EXPECT_FALSE(box->ActiveSelf());
    const auto* bp = box->GetComponent<AssetsProbe>();
    ASSERT_NE(bp, nullptr);
    // A component's enabled flag is separate from its object's active flag, so both must survive
    // on Box.
    EXPECT_FALSE(bp->Enabled());
    // The template says 1, which counts from zero through Idle, Run, Stop.
    EXPECT_EQ(bp->mode, ProbeMode::Run);
    // A colour list of three numbers leaves out alpha, which then becomes 1, fully opaque.
    EXPECT_EQ(bp->tint, (engine::Color{0, 1, 0, 1}));
    EXPECT_EQ(bp->label, "");  // not set by the template: the type's own default
    ASSERT_NE(go->transform().Find("Trails/Tip"), nullptr);
    EXPECT_NE(go->transform().Find("Trails/Tip")->gameObject()->GetComponent<AssetsPlain>(), nullptr);

    // The inactive child has not woken; the root has.
    ASSERT_EQ(AssetsProbe::Journal().size(), 1u);
    EXPECT_EQ(AssetsProbe::Journal()[0].object, "Truck");
}

// Instantiation has to build the tree and fill in the fields first and wake components afterwards.
// Waking A as soon as it was created would show it no children, and an Awake that reads its own
// fields would find the defaults.
TEST_F(ObjectTemplateTest, WholeTreeWithFieldsExistsBeforeAnyAwake) {
    const auto t = ObjectTemplate::Parse(R"({"version":1,"root":{"name":"A",
        "components":[{"type":"AssetsProbe","fields":{"count":1}}],
        "children":[{"name":"B","components":[{"type":"AssetsProbe","fields":{"count":2}}],
                     "children":[{"name":"C","components":[{"type":"AssetsProbe","fields":{"count":3}}]}]},
                    {"name":"D"}]}})",
                                         "order");
    ASSERT_NE(t, nullptr);
    // The holder gives the instance an ancestor outside the template, which shows that the new
    // tree is already attached to its parent when the first component wakes.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    t->Instantiate(&holder->transform());
    const auto& seen = AssetsProbe::Journal();
    ASSERT_EQ(seen.size(), 3u);
    // A has B and D, B has C, and C has none. The entries come in the order A, B, C, so a parent
    // wakes before its children; D carries no probe and leaves no entry.
    const int expectedChildren[] = {2, 1, 0};
    for (std::size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(seen[i].object);
        EXPECT_EQ(seen[i].count, static_cast<int>(i) + 1);  // fields applied before Awake
        EXPECT_EQ(seen[i].childCount, expectedChildren[i]);
        EXPECT_EQ(seen[i].treeSize, 5);  // holder plus the four template objects
    }
}

// Changes one instance's list field and a child's name, then looks for either change in the other.
// A list shared between instances would show three names in `b` instead of two.
TEST_F(ObjectTemplateTest, InstancesAreIndependentCopies) {
    const auto t = ObjectTemplate::Parse(FULL, "full");
    ASSERT_NE(t, nullptr);
    engine::GameObject* a = t->Instantiate();
    engine::GameObject* b = t->Instantiate();
    ASSERT_NE(a, b);
    a->GetComponent<AssetsProbe>()->names.push_back("changed");
    a->transform().Find("Trails")->gameObject()->SetName("Moved");
    EXPECT_EQ(b->GetComponent<AssetsProbe>()->names.size(), 2u);
    EXPECT_NE(b->transform().Find("Trails"), nullptr);
    // Instantiate without a parent puts each instance at the top level of the scene.
    EXPECT_EQ(engine::Scene::Active().Roots().size(), 2u);
}

// Copies a live object, not a template, so the source is first changed away from its template
// values. A copy still showing count 7, mode Stop or an inactive Box would have come from the
// template.
TEST_F(ObjectTemplateTest, LiveObjectCopyKeepsFieldsStateAndHierarchy) {
    const auto t = ObjectTemplate::Parse(FULL, "full");
    ASSERT_NE(t, nullptr);
    engine::GameObject* original = t->Instantiate();
    auto* probe = original->GetComponent<AssetsProbe>();
    probe->count = 42;
    probe->mode = ProbeMode::Run;
    original->transform().Find("Box")->gameObject()->SetActive(true);

    engine::GameObject* copy = engine::Instantiate(*original);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->GetComponent<AssetsProbe>()->count, 42);
    EXPECT_EQ(copy->GetComponent<AssetsProbe>()->mode, ProbeMode::Run);
    EXPECT_EQ(copy->GetComponent<AssetsProbe>()->points, probe->points);
    EXPECT_TRUE(copy->transform().Find("Box")->gameObject()->ActiveSelf());
    // Activating Box did not enable its component, so the copy must carry an active object with a
    // disabled component.
    EXPECT_FALSE(copy->transform().Find("Box")->gameObject()->GetComponent<AssetsProbe>()->Enabled());
    EXPECT_NE(copy->transform().Find("Trails/Tip"), nullptr);
    EXPECT_NEAR(copy->transform().LocalEulerAngles().y, 90, 1e-3);
}

// Covers three outcomes of loading by name: a good file, a faulty file and an absent one.
TEST_F(ObjectTemplateTest, LoaderParsesOnceAndNamesTheFileInErrors) {
    TempResourceRoot root;
    root.Write("Prefab/Good/Thing.json", R"({"version":1,"root":{"name":"Thing"}})");
    root.Write("Prefab/Bad/Thing.json", R"({"version":1,"root":{"name":"Thing","layer":"Nope"}})");
    const auto first = engine::Resources::LoadTemplate("Prefab/Good/Thing");
    ASSERT_NE(first, nullptr);
    // Comparing the pointers shows that the second load returns the same shared template instead
    // of parsing the file again.
    EXPECT_EQ(engine::Resources::LoadTemplate("Prefab/Good/Thing"), first);
    EXPECT_EQ(first->Source(), "Prefab/Good/Thing.json");

    EXPECT_EQ(engine::Resources::LoadTemplate("Prefab/Bad/Thing"), nullptr);
    // The repeated load of the faulty file fails again but adds no second error, as the next check
    // shows, so a failure is reported once and not on every request.
    EXPECT_EQ(engine::Resources::LoadTemplate("Prefab/Bad/Thing"), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "Template Prefab/Bad/Thing.json: Thing.layer: expected a layer name or a number 0..31"});
    EXPECT_EQ(engine::Resources::LoadTemplate("Prefab/Missing/Thing"), nullptr);
    EXPECT_EQ(Errors().size(), 1u);  // a plain miss is the caller's to report
}

// A resource path must be a plain relative path. The refusal depends on how the path is spelled,
// which is why real files exist both beside the root and under it.
TEST_F(ObjectTemplateTest, UnsafePathsAreRefusedEvenWhenTheFileExists) {
    TempResourceRoot root;
    const std::string valid = R"({"version":1,"root":{"name":"Outside"}})";
    root.WriteOutside("outside.json", valid);
    root.Write("Prefab/Inside.json", valid);
    // Points at the file that really is under the root; the absolute form alone is enough for a
    // refusal.
    const std::string absolute = engine::Resources::Root() + "/Prefab/Inside";
    // The second path starts inside Prefab and climbs out halfway, so looking only at the
    // beginning of a path would miss it. In the path with the control character, the escape ends
    // at 01 because "I" is not a hex digit.
    for (const std::string& path :
         {std::string("../outside"), std::string("Prefab/../../outside"), absolute, std::string("Prefab\\Inside"),
          std::string("Prefab/\x01Inside"), std::string("./Prefab/Inside"), std::string()}) {
        SCOPED_TRACE(path);
        Logs().Clear();
        EXPECT_EQ(engine::Resources::LoadTemplate(path), nullptr);
        EXPECT_EQ(Errors(), std::vector<std::string>{"Refused resource path \"" + path + "\""});
    }
    // The same file loads through its plain spelling, so the refusals above were not caused by a
    // missing or faulty file.
    EXPECT_NE(engine::Resources::LoadTemplate("Prefab/Inside"), nullptr);
}

// Name lookup is case-sensitive and gives nullopt for an unknown name, while a number without a
// name gives an empty string.
TEST_F(ObjectTemplateTest, LayerTableNamesAndMasks) {
    EXPECT_EQ(engine::Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(engine::Layers::NameToLayer("UI"), 5);
    EXPECT_EQ(engine::Layers::NameToLayer("Ray"), engine::Layers::RAY);
    EXPECT_EQ(engine::Layers::NameToLayer("Truck"), engine::Layers::TRUCK);
    EXPECT_EQ(engine::Layers::NameToLayer("truck"), std::nullopt);
    EXPECT_EQ(engine::Layers::LayerToName(engine::Layers::RAY), "Ray");
    EXPECT_EQ(engine::Layers::LayerToName(31), "");
    // Mask sets one bit per known layer and skips unknown names: bits 8 and 9 give 256 + 512 =
    // 768, and "Nope" adds nothing.
    EXPECT_EQ(engine::Layers::Mask({"Ray", "Truck", "Nope"}), (1u << 8) | (1u << 9));
}

}  // namespace
}  // namespace winery::test
