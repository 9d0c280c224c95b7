/*
 * Checks the scene's life cycle, hierarchy and frame order through components that write to one
 * global journal. A test builds objects, steps whole frames, then takes the journal, which also
 * empties it, so each comparison covers only what happened since the last one. The remaining tests
 * check path lookup, reparenting and the rotation maths behind transforms.
 */
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/App.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

std::vector<std::string> g_journal;

// Writes every hook it receives into the journal as "<name>.<hook>".
class Probe : public Component {
public:
    // Adding a component to an active object wakes it before the caller can set a name, so those
    // first hooks are logged under this default.
    std::string name = "probe";
    // Runs inside Awake, so it has an effect only if it is set while waking is still held back, as
    // in an awake batch.
    std::function<void()> onAwake;

protected:
    void Awake() override {
        g_journal.push_back(name + ".Awake");
        if (onAwake) onAwake();
    }
    void OnEnable() override { g_journal.push_back(name + ".OnEnable"); }
    void Start() override { g_journal.push_back(name + ".Start"); }
    void Update() override { g_journal.push_back(name + ".Update"); }
    void OnDisable() override { g_journal.push_back(name + ".OnDisable"); }
    void OnDestroy() override { g_journal.push_back(name + ".OnDestroy"); }
};

// The name is set after AddComponent returns. It shows up in the Awake and OnEnable entries only
// if the object is inactive or a batch is open at that moment.
Probe* AddProbe(GameObject* go, const std::string& name) {
    auto* p = go->AddComponent<Probe>();
    p->name = name;
    return p;
}

class SceneTest : public winery::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        g_journal.clear();
    }
    // Copies the journal and then clears it, so an event is checked once and cannot leak into the
    // next comparison.
    std::vector<std::string> Take() {
        auto out = g_journal;
        g_journal.clear();
        return out;
    }
};

TEST_F(SceneTest, HooksRunInLifecycleOrder) {
    GameObject* go = GameObject::Create("a");
    auto* probe = go->AddComponent<Probe>();
    // Awake and OnEnable ran on adding (the name was set afterwards).
    EXPECT_EQ(Take(), (std::vector<std::string>{"probe.Awake", "probe.OnEnable"}));
    probe->name = "a";
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.Start", "a.Update"}));
    probe->SetEnabled(false);
    // This frame adds nothing to the journal, since a disabled component gets no Update.
    Step();
    probe->SetEnabled(true);
    // Enabling again brings OnEnable and Update but no second Start; Start runs once, before the
    // first Update.
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update"}));
    GameObject::Destroy(go);
    EXPECT_TRUE(go->IsAlive()) << "destroy waits for the end of the frame";
    Step();
    // An object waiting to be destroyed gets no more updates.
    EXPECT_EQ(Take(), (std::vector<std::string>{"a.OnDisable", "a.OnDestroy"}));
    EXPECT_EQ(Scene::Active().ObjectCount(), 0u);
}

// An object under an inactive parent is inactive too, even if its own flag is set, so its
// component gets no hook until the parent is activated.
TEST_F(SceneTest, InactiveObjectsWakeWhenFirstActivated) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    GameObject* child = GameObject::Create("child", &parent->transform());
    WeakRef<Probe> probe = AddProbe(child, "ignored");
    Step();
    EXPECT_TRUE(Take().empty());
    // The component has not woken yet, so the new name reaches even its first hooks, unlike in the
    // test above.
    probe->name = "child";
    parent->SetActive(true);
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.Awake", "child.OnEnable"}));
    // Start waits for the next frame and does not run as part of the activation.
    Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.Start", "child.Update"}));
    child->SetActive(false);
    parent->SetActive(false);  // already inactive below: no second OnDisable
    EXPECT_EQ(Take(), (std::vector<std::string>{"child.OnDisable"}));
}

TEST_F(SceneTest, AnAwakeBatchLetsAWholeTreeExistBeforeAnyAwake) {
    Scene& scene = Scene::Active();
    scene.BeginAwakeBatch();
    GameObject* root = GameObject::Create("root");
    GameObject* leaf = GameObject::Create("leaf", &root->transform());
    bool leafSeen = false;
    // The callback captures leafSeen by reference and runs only when the batch ends, at which
    // point the leaf already exists under the root.
    AddProbe(root, "root")->onAwake = [&] { leafSeen = root->transform().Find("leaf") != nullptr; };
    AddProbe(leaf, "leaf");
    EXPECT_TRUE(Take().empty());
    // Ending the batch wakes the components in the order root, leaf, and each gets OnEnable right
    // after its own Awake, before the next one wakes.
    scene.EndAwakeBatch();
    EXPECT_TRUE(leafSeen);
    EXPECT_EQ(Take(), (std::vector<std::string>{"root.Awake", "root.OnEnable", "leaf.Awake", "leaf.OnEnable"}));
}

TEST_F(SceneTest, ChildrenAreFoundByPathAndKeepWorldPlacementWhenReparented) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->transform());
    GameObject* c = GameObject::Create("c", &b->transform());
    // A transform searches below itself, so the path leaves out its own name, while a scene search
    // starts with the name of a root object.
    EXPECT_EQ(a->transform().Find("b/c"), &c->transform());
    EXPECT_EQ(a->transform().Find("b/x"), nullptr);
    EXPECT_EQ(Scene::Active().Find("a/b/c"), c);
    EXPECT_EQ(c->transform().PathFromRoot(), "a/b/c");

    a->transform().SetLocalPosition({1, 2, 3});
    a->transform().SetLocalEulerAngles({0, 90, 0});
    b->transform().SetLocalPosition({0, 0, 1});
    // Turning by 90 degrees about y takes the local offset (0, 0, 1) to (1, 0, 0); adding the
    // position (1, 2, 3) of `a` gives (2, 2, 3).
    const Vec3 world = b->transform().Position();
    EXPECT_NEAR(world.x, 2, 1e-5);
    EXPECT_NEAR(world.z, 3, 1e-5);
    // Detaching makes `b` a second root and has to rewrite its local position, or it would jump
    // from (2, 2, 3) to (0, 0, 1).
    b->transform().SetParent(nullptr);
    EXPECT_NEAR(Distance(b->transform().Position(), world), 0, 1e-5);
    EXPECT_EQ(Scene::Active().Roots().size(), 2u);
    c->transform().SetSiblingIndex(0);
    EXPECT_EQ(b->transform().GetChild(0), &c->transform());
}

// Different angle triples can describe the same rotation, for example 350 and -10 degrees about
// one axis, so rotations are compared instead of angles.
TEST_F(SceneTest, EulerAnglesRoundTrip) {
    for (const Vec3 e : {Vec3{0, 0, 0}, Vec3{30, 45, 60}, Vec3{0, 270, 0}, Vec3{350, 10, 0}, Vec3{80, 200, 10}}) {
        const Vec3 back = Quat::Euler(e).ToEuler();
        const Quat q1 = Quat::Euler(e), q2 = Quat::Euler(back);
        // A quaternion and its negative are the same rotation. The absolute value accepts either
        // sign, and a result of 1 means the two are equal.
        const float dot = std::fabs(q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w);
        EXPECT_NEAR(dot, 1.0f, 1e-5) << e.x << "," << e.y << "," << e.z;
    }
    const Vec3 yaw = Quat::Euler({0, 90, 0}) * Vec3::Forward();
    EXPECT_NEAR(yaw.x, 1, 1e-5);  // turning about y moves forward (z) to the right (x)
}

// Records the phase each part of a frame ran in.
class FrameOrderProbe : public Component {
protected:
    void Start() override { g_journal.push_back("start"); }
    void Update() override {
        g_journal.push_back("update");
        // Starts the routine in the first Update only; a new one each frame would add extra
        // "routine" entries.
        if (!m_routine) {
            m_routine = true;
            m_runner.Start(Body());
        }
        // Each update leaves one object waiting to be destroyed, which the Destroys system later
        // looks for.
        GameObject::Destroy(GameObject::Create("temp"));
    }
    void OnDestroy() override {}

private:
    Routine Body() {
        for (;;) {
            // The wait comes before the first entry, so starting the routine records nothing in
            // that frame and "routine" first appears in the second.
            co_await NextFrame{};
            g_journal.push_back("routine");
        }
    }
    RoutineRunner m_runner;
    bool m_routine = false;
};

TEST_F(SceneTest, AFrameRunsItsPhasesInOrder) {
    App::RegisterSystem(FramePhase::PlatformEvents, "test.events", [] { g_journal.push_back("events"); });
    App::RegisterSystem(FramePhase::Input, "test.input", [] { g_journal.push_back("input"); });
    App::RegisterSystem(FramePhase::Tweens, "test.tweens", [] { g_journal.push_back("tweens"); });
    // Finding no "temp" here shows that waiting destroys are carried out before this system runs.
    App::RegisterSystem(FramePhase::Destroys, "test.destroys", [] {
        g_journal.push_back(Scene::Active().Find("temp") ? "temp alive" : "destroyed");
    });
    App::RegisterSystem(FramePhase::Render, "test.render", [] { g_journal.push_back("render"); });
    GameObject::Create("probe")->AddComponent<FrameOrderProbe>();
    // Two frames are needed: "start" appears only in the first, and "routine", between update and
    // tweens, only in the second.
    Step(2);
    // Systems are registered by name with App, not with the scene, so they are removed by hand;
    // left in place, they could write into the journal of later tests.
    for (const char* s : {"test.events", "test.input", "test.tweens", "test.destroys", "test.render"})
        App::UnregisterSystem(s);
    EXPECT_EQ(Take(), (std::vector<std::string>{"events", "input", "start", "update", "tweens", "destroyed", "render",
                                                "events", "input", "update", "routine", "tweens", "destroyed",
                                                "render"}));
}

}  // namespace
}  // namespace engine
