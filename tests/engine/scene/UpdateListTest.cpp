// The kept state of the scene: activity in the hierarchy (kept per object, not walked) and
// the update list (only components that are on and have a step are visited), with the
// frame's order of updates when a step turns others on or off, adds or destroys them.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

std::vector<std::string> g_updates;

// Counts its hooks; its step writes its name and runs `step` once if set.
class Stepper : public Component {
public:
    std::string name;
    std::function<void()> step;
    int enables = 0, disables = 0;
    void Sleep() { SleepUpdates(); }
    void Wake() { WakeUpdates(); }

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void Update() override {
        g_updates.push_back(name);
        if (auto once = std::move(step)) {
            step = nullptr;
            once();
        }
    }
};

// A component without a step of its own.
class Still : public Component {};

class UpdateListTest : public winery::test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        g_updates.clear();
    }
    Stepper* Add(const std::string& name, Transform* parent = nullptr) {
        auto* s = GameObject::Create(name, parent)->AddComponent<Stepper>();
        s->name = name;
        return s;
    }
    std::vector<std::string> Frame() {
        g_updates.clear();
        Step();
        return g_updates;
    }
};

// What the walk up the parents says.
bool WalkedActive(const GameObject* g) {
    for (const Transform* t = &g->transform(); t; t = t->Parent())
        if (!t->gameObject()->ActiveSelf()) return false;
    return true;
}

TEST_F(UpdateListTest, KeptActivityAgreesWithTheParentsThroughEveryChange) {
    // A random forest of objects turned on and off and moved under each other; after every
    // change each object's kept activity, and whether its component is on, match the walk.
    std::mt19937 rng(7);
    std::vector<GameObject*> objects;
    std::vector<Stepper*> steppers;
    for (int i = 0; i < 16; ++i) {
        Transform* parent = objects.empty() || i % 4 == 0 ? nullptr : &objects[rng() % objects.size()]->transform();
        steppers.push_back(Add("o" + std::to_string(i), parent));
        objects.push_back(steppers.back()->gameObject());
    }
    for (int change = 0; change < 600; ++change) {
        GameObject* g = objects[rng() % objects.size()];
        switch (rng() % 3) {
            case 0:
                g->SetActive(!g->ActiveSelf());
                break;
            case 1: {
                GameObject* p = objects[rng() % objects.size()];
                g->transform().SetParent(rng() % 5 == 0 ? nullptr : &p->transform());  // cycles are refused
                break;
            }
            default:
                steppers[rng() % steppers.size()]->SetEnabled(rng() % 2 == 0);
        }
        for (std::size_t i = 0; i < objects.size(); ++i) {
            ASSERT_EQ(objects[i]->ActiveInHierarchy(), WalkedActive(objects[i]))
                << "object " << i << ", change " << change;
            const bool on = steppers[i]->enables > steppers[i]->disables;
            ASSERT_EQ(on, steppers[i]->Enabled() && WalkedActive(objects[i]))
                << "object " << i << ", change " << change;
        }
    }
}

TEST_F(UpdateListTest, AnObjectMadeUnderAnInactiveParentIsInactive) {
    GameObject* parent = GameObject::Create("parent");
    parent->SetActive(false);
    Stepper* child = Add("child", &parent->transform());
    EXPECT_FALSE(child->gameObject()->ActiveInHierarchy());
    EXPECT_EQ(child->enables, 0);
    EXPECT_TRUE(Frame().empty());
    parent->SetActive(true);
    EXPECT_EQ(child->enables, 1);
    EXPECT_EQ(Frame(), std::vector<std::string>{"child"});
}

TEST_F(UpdateListTest, OnlyComponentsWithAStepThatAreOnStayListed) {
    for (int i = 0; i < 50; ++i) GameObject::Create("still")->AddComponent<Still>();
    Stepper* a = Add("a");
    Add("b");
    Frame();
    // The components without a step were visited once and left the list.
    EXPECT_EQ(Scene::Active().UpdateListSize(), 2u);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Scene::Active().UpdateListSize(), 1u);
    EXPECT_EQ(Frame(), std::vector<std::string>{"b"});
    a->gameObject()->SetActive(true);
    // Back in its place in the order, before b.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"a", "b"}));
}

// A frame's updates when the first of four components (a, b, c, d, attached in that order)
// changes another from its step, this frame and the next.
struct MidFrameCase {
    const char* what;
    std::function<void(std::vector<Stepper*>&)> prepare;  // before the frame
    std::function<void(std::vector<Stepper*>&)> change;   // from b's step
    std::vector<std::string> thisFrame, nextFrame;
};

void PrintTo(const MidFrameCase& c, std::ostream* os) {
    *os << c.what;
}

class UpdateListMidFrame : public UpdateListTest, public ::testing::WithParamInterface<MidFrameCase> {};

TEST_P(UpdateListMidFrame, KeepsTheOrderOfAWalkOverEveryComponent) {
    const MidFrameCase& c = GetParam();
    std::vector<Stepper*> s{Add("a"), Add("b"), Add("c"), Add("d")};
    Frame();  // all started
    if (c.prepare) c.prepare(s);
    s[1]->step = [&] { c.change(s); };
    EXPECT_EQ(Frame(), c.thisFrame) << c.what;
    EXPECT_EQ(Frame(), c.nextFrame) << c.what;
}

const MidFrameCase MID_FRAME_CASES[] = {
    {"turns a later one off", nullptr, [](auto& s) { s[2]->SetEnabled(false); }, {"a", "b", "d"}, {"a", "b", "d"}},
    {"turns itself off", nullptr, [](auto& s) { s[1]->SetEnabled(false); }, {"a", "b", "c", "d"}, {"a", "c", "d"}},
    {"turns an earlier one off",
     nullptr,
     [](auto& s) { s[0]->SetEnabled(false); },
     {"a", "b", "c", "d"},
     {"b", "c", "d"}},
    {"turns a later one on",
     [](auto& s) { s[3]->SetEnabled(false); },
     [](auto& s) { s[3]->SetEnabled(true); },
     {"a", "b", "c", "d"},
     {"a", "b", "c", "d"}},
    {"turns an earlier one on",
     [](auto& s) { s[0]->SetEnabled(false); },
     [](auto& s) { s[0]->SetEnabled(true); },
     {"b", "c", "d"},
     {"a", "b", "c", "d"}},
    {"turns the next two off and one of them on again",
     nullptr,
     [](auto& s) {
         s[2]->gameObject()->SetActive(false);
         s[3]->SetEnabled(false);
         s[2]->gameObject()->SetActive(true);
     },
     {"a", "b", "c"},
     {"a", "b", "c"}},
    {"destroys a later one",
     nullptr,
     [](auto& s) { GameObject::Destroy(s[2]->gameObject()); },
     {"a", "b", "d"},
     {"a", "b", "d"}},
    {"moves a later one under an inactive parent",
     nullptr,
     [](auto& s) {
         GameObject* hidden = GameObject::Create("hidden");
         hidden->SetActive(false);
         s[2]->transform().SetParent(&hidden->transform());
     },
     {"a", "b", "d"},
     {"a", "b", "d"}},
    {"puts a later one to sleep", nullptr, [](auto& s) { s[2]->Sleep(); }, {"a", "b", "d"}, {"a", "b", "d"}},
    {"puts itself to sleep", nullptr, [](auto& s) { s[1]->Sleep(); }, {"a", "b", "c", "d"}, {"a", "c", "d"}},
    {"wakes a later one",
     [](auto& s) { s[2]->Sleep(); },
     [](auto& s) { s[2]->Wake(); },
     {"a", "b", "c", "d"},
     {"a", "b", "c", "d"}},
    {"wakes an earlier one",
     [](auto& s) { s[0]->Sleep(); },
     [](auto& s) { s[0]->Wake(); },
     {"b", "c", "d"},
     {"a", "b", "c", "d"}},
    {"turns a sleeping one off and on again",
     [](auto& s) { s[2]->Sleep(); },
     [](auto& s) {
         s[2]->SetEnabled(false);
         s[2]->SetEnabled(true);
     },
     {"a", "b", "d"},
     {"a", "b", "d"}},
    {"adds a new one",
     nullptr,
     [](auto&) { GameObject::Create("e")->AddComponent<Stepper>()->name = "e"; },
     {"a", "b", "c", "d"},
     {"a", "b", "c", "d", "e"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, UpdateListMidFrame, ::testing::ValuesIn(MID_FRAME_CASES));

}  // namespace
}  // namespace engine
