#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/resources/ObjectTemplate.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

// The crane: idles in a loop; the "Unload" trigger plays its unloading clip once, which
// calls the game back four times, then it idles again.
const char* const CRANE = R"({"version":1,"root":{"name":"crane","components":[{"type":"Animator","fields":{
    "clips":["Idle","Unload"], "clipLengths":[1.0,3.0], "loopingClips":["Idle"], "defaultClip":"Idle",
    "eventClips":["Unload","Unload","Unload","Unload"],
    "eventTimes":[0.25,0.5,2.0,3.0],
    "eventNames":["Unload","SpawnGrape","StopSpawn","EndUnload"],
    "triggerNames":["Unload"], "triggerClips":["Unload"]}}]}})";

class AnimatorTest : public winery::test::WorldTest {
protected:
    Animator* Crane() {
        const auto tpl = ObjectTemplate::Parse(CRANE, "Prefab/Machine/crane.json");
        EXPECT_TRUE(tpl);
        if (!tpl) return nullptr;
        return tpl->Instantiate()->GetComponent<Animator>();
    }
    // Records each event with the game time at which it fired.
    void Record(Animator* anim, std::initializer_list<const char*> names) {
        for (const char* n : names) anim->SetEventHandler(n, [this, n] { fired.emplace_back(n, Time::GameTime()); });
    }
    std::vector<std::string> FiredNames() const {
        std::vector<std::string> out;
        for (const auto& f : fired) out.push_back(f.first);
        return out;
    }
    std::vector<std::pair<std::string, double>> fired;
};

TEST_F(AnimatorTest, TemplateDeclaresClipsLengthsAndEvents) {
    Animator* crane = Crane();
    ASSERT_TRUE(crane);
    EXPECT_FLOAT_EQ(crane->GetClipLength("Unload"), 3.0f);
    EXPECT_FLOAT_EQ(crane->GetClipLength("Idle"), 1.0f);
    EXPECT_EQ(crane->GetClipLength("Missing"), 0.0f);
    Step();
    EXPECT_EQ(crane->CurrentClip(), "Idle");
}

TEST_F(AnimatorTest, TriggerPlaysTheClipAndEachEventFiresOnceAtItsTime) {
    for (const float scale : {1.0f, 1.5f}) {
        SCOPED_TRACE(scale);
        fired.clear();
        Time::SetTimeScale(scale);
        Animator* crane = Crane();
        ASSERT_TRUE(crane);
        Record(crane, {"Unload", "SpawnGrape", "StopSpawn", "EndUnload"});
        Step(10);
        crane->SetTrigger("Unload");
        const double start = Time::GameTime();  // the clip starts on the next frame
        Step();
        EXPECT_EQ(crane->CurrentClip(), "Unload");
        EXPECT_FALSE(crane->IsTriggerSet("Unload"));
        Advance(5.0);

        ASSERT_EQ(FiredNames(), (std::vector<std::string>{"Unload", "SpawnGrape", "StopSpawn", "EndUnload"}));
        const double frame = scale / 60.0;  // game time per frame
        const double due[] = {0.25, 0.5, 2.0, 3.0};
        for (int i = 0; i < 4; ++i) {
            // Fired in the frame whose step crossed the event's time: at most one frame late.
            EXPECT_GE(fired[i].second - start, due[i] - 1e-4) << fired[i].first;
            EXPECT_LT(fired[i].second - start, due[i] + frame + 1e-4) << fired[i].first;
        }
        EXPECT_EQ(crane->CurrentClip(), "Idle");
        GameObject::Destroy(crane->gameObject());
        Step();
    }
}

TEST_F(AnimatorTest, ASecondTriggerRestartsTheClipAndAResetOneDoesNothing) {
    Animator* crane = Crane();
    Record(crane, {"SpawnGrape", "EndUnload"});
    crane->SetTrigger("Unload");
    Advance(1.0);
    crane->SetTrigger("Unload");
    Advance(4.0);
    EXPECT_EQ(FiredNames(), (std::vector<std::string>{"SpawnGrape", "SpawnGrape", "EndUnload"}));

    fired.clear();
    crane->SetTrigger("Unload");
    crane->ResetTrigger("Unload");
    Advance(4.0);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(crane->CurrentClip(), "Idle");
}

TEST_F(AnimatorTest, BoolsPickTheCharactersClipInRuleOrder) {
    GameObject* go = GameObject::Create("T-Pose");
    auto* anim = go->AddComponent<Animator>();
    anim->AddClip("Idle", 2.0f, true);
    anim->AddClip("Walk", 1.0f, true);
    anim->AddClip("Run", 0.6f, true);
    anim->AddClip("Gather", 1.2f, true);
    anim->SetDefaultClip("Idle");
    anim->AddBoolRule("Gather", "Gather");
    anim->AddBoolRule("Run", "Run");
    anim->AddBoolRule("Walk", "Walk");

    struct Case {
        bool walk, run, gather;
        const char* clip;
    };
    const Case cases[] = {
        {false, false, false, "Idle"}, {true, false, false, "Walk"},   {true, true, false, "Run"},
        {false, true, true, "Gather"}, {false, false, true, "Gather"}, {false, false, false, "Idle"},
    };
    for (const Case& c : cases) {
        anim->SetBool("Walk", c.walk);
        anim->SetBool("Run", c.run);
        anim->SetBool("Gather", c.gather);
        Step();
        EXPECT_EQ(anim->CurrentClip(), c.clip) << c.walk << c.run << c.gather;
        EXPECT_EQ(anim->GetBool("Run"), c.run);
    }
    EXPECT_FALSE(anim->GetBool("NeverSet"));
}

TEST_F(AnimatorTest, LoopingClipFiresItsEventsOnEveryLoopAndSpeedScalesTime) {
    GameObject* go = GameObject::Create("Barrels");
    auto* anim = go->AddComponent<Animator>();
    anim->AddClip("Bob", 0.5f, true);
    anim->AddEvent("Bob", 0.0f, "Top");
    anim->SetDefaultClip("Bob");
    int tops = 0;
    anim->SetEventHandler("Top", [&] { ++tops; });
    Step(45);  // 0.75 s: loops began at 0 and 0.5
    EXPECT_EQ(tops, 2);
    anim->speed = 2.0f;
    Step(30);  // clip time 0.75 → 1.75: loops begin at 1.0 and 1.5
    EXPECT_EQ(tops, 4);
    anim->speed = 0.0f;
    Step(60);
    EXPECT_EQ(tops, 4);
}

TEST_F(AnimatorTest, AHandlerThatChangesTheStateStopsTheRestOfThatStep) {
    Animator* crane = Crane();
    // One long frame crosses every event; the first handler sends the crane back to idle.
    crane->SetEventHandler("Unload", [crane] { crane->Rebind(); });
    Record(crane, {"SpawnGrape", "StopSpawn", "EndUnload"});
    crane->SetTrigger("Unload");
    Step(1, 2.5f);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(crane->CurrentClip(), "Idle");

    // A handler may destroy its own object without harm.
    Animator* other = Crane();
    other->SetEventHandler("Unload", [other] { GameObject::Destroy(other->gameObject()); });
    other->SetTrigger("Unload");
    Step(3, 0.5f);
    EXPECT_EQ(Scene::Active().FindObjectsOfType<Animator>().size(), 1u);
}

TEST_F(AnimatorTest, InconsistentTemplateListsAreReportedAndTheRestStillWorks) {
    const auto tpl = ObjectTemplate::Parse(
        R"({"version":1,"root":{"name":"tip","components":[{"type":"Animator","fields":{
        "clips":["Open","Close"], "clipLengths":[0.3,0.5],
        "eventClips":["Close","Nope"], "eventTimes":[0.5,0.1], "eventNames":["Closed","Lost"],
        "triggerNames":["Close"], "triggerClips":["Close"]}}]}})",
        "ui/Tip.json");
    ASSERT_TRUE(tpl);
    auto* tip = tpl->Instantiate()->GetComponent<Animator>();
    Step();
    bool closed = false;
    tip->SetEventHandler("Closed", [&] { closed = true; });
    tip->SetTrigger("Close");
    Advance(1.0);
    EXPECT_TRUE(closed);
    EXPECT_EQ(tip->CurrentClip(), "");  // no default clip: nothing plays afterwards
    EXPECT_TRUE(Logs().ContainsFragment("event Lost names no clip Nope"));
}

// Sets the crane's trigger from its own update, at a moment `ago` seconds before the end of
// that frame: a component that updates before the animator, or after it.
class TriggerSetter : public Component {
public:
    Animator* crane = nullptr;
    float ago = 0;
    bool armed = false;
    double setAt = 0;  // the end of the frame it set the trigger in

protected:
    void Update() override {
        if (!armed || !crane) return;
        armed = false;
        crane->SetTrigger("Unload", ago);
        setAt = Time::GameTime();
    }
};

// A trigger set with its moment starts the clip at that moment, whether the animator updates
// before or after the one setting it, and each event tells how long before the end of its
// frame it was due: at a coarse frame rate the clip keeps the timing it has at any other.
TEST_F(AnimatorTest, ATriggerSetWithItsMomentKeepsTheClipsTimingAndEventsTellTheirLateness) {
    constexpr float DT = 0.1f;
    constexpr float AGO = 0.04f;
    for (const bool setterFirst : {true, false}) {
        SCOPED_TRACE(setterFirst ? "set before the animator updates" : "set after the animator updated");
        fired.clear();
        TriggerSetter* setter = nullptr;
        if (setterFirst) setter = GameObject::Create("Setter")->AddComponent<TriggerSetter>();
        Animator* crane = Crane();
        ASSERT_TRUE(crane);
        if (!setterFirst) setter = GameObject::Create("Setter")->AddComponent<TriggerSetter>();
        std::vector<double> moments;
        for (const char* n : {"Unload", "SpawnGrape", "StopSpawn", "EndUnload"})
            crane->SetEventHandler(n,
                                   [&moments, crane] { moments.push_back(Time::GameTime() - crane->EventLateness()); });
        Step(3, DT);
        setter->crane = crane;
        setter->ago = AGO;
        setter->armed = true;
        Step(1, DT);
        const double start = setter->setAt - AGO;
        Step(1, DT);
        EXPECT_EQ(crane->CurrentClip(), "Unload");
        EXPECT_NEAR(crane->CurrentTime(), Time::GameTime() - start, 1e-5);
        Step(40, DT);
        const double due[] = {0.25, 0.5, 2.0, 3.0};
        ASSERT_EQ(moments.size(), 4u);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(moments[i] - start, due[i], 1e-4) << i;
        GameObject::Destroy(crane->gameObject());
        GameObject::Destroy(setter->gameObject());
        Step();
    }
}

}  // namespace
}  // namespace engine
