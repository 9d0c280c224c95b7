/*
 * Sends JSON commands to the Runner and checks both the answers and what they do to live widgets.
 * The fixture starts a headless session with an in-memory store and lays a test window over the
 * game: a stretched area that records pointer events and, on it, a button that counts clicks. The
 * tests send commands through the runner, then read these records. The last test uses no fixture
 * and pipes commands into the real executable instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/Runner.h"
#include "app/Session.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventTrigger.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/UIRect.h"
#include "engine/widgets/UIRoot.h"
#include "support/WorldTest.h"

namespace winery::app {
namespace {

using engine::GameObject;
using engine::Vec2;
using nlohmann::json;

// Remembers the largest finger distance of two-finger frames.
class PinchProbe : public engine::Component {
public:
    // A distance is never negative, so -1 means that no frame with two fingers has been seen yet.
    float first = -1, last = -1;
    int maxTouches = 0;

protected:
    void Update() override {
        // Counted before the early return, so a frame with one finger or three is noticed as well.
        maxTouches = std::max(maxTouches, engine::Input::TouchCount());
        if (engine::Input::TouchCount() != 2) return;
        const Vec2 d = engine::Input::GetTouch(0).position - engine::Input::GetTouch(1).position;
        if (first < 0) first = d.Length();
        last = d.Length();
    }
};

class InputCommandsTest : public test::WorldTest {
protected:
    // The order matters: the base fixture first, then the session, then the runner that is built
    // on it, and the test window last so that it lies on top.
    void SetUp() override {
        WorldTest::SetUp();
        Options o;
        o.headless = true;
        o.store = ":memory:";
        o.logLevel = "off";
        session = std::make_unique<Session>(o, WINERY_EXE);
        runner = std::make_unique<Runner>(*session);

        // A test window of our own on top of whatever the game shows.
        GameObject* ui = GameObject::Create("TestUI");
        ui->AddComponent<engine::UIRoot>();
        win = GameObject::Create("Win_Test", &ui->transform());
        GameObject* root = GameObject::Create("Root", &win->transform());
        // The area is created before the button, its later sibling, so the button wins where the
        // two overlap.
        area = Place(GameObject::Create("etCtrl", &root->transform()), {0, 0}, {0, 0});
        area->GetComponent<engine::UIRect>()->SetStretch();
        auto* trigger = area->AddComponent<engine::EventTrigger>();
        for (auto kind : {engine::PointerEventKind::PointerDown, engine::PointerEventKind::Drag,
                          engine::PointerEventKind::PointerUp})
            trigger->triggers.push_back(
                {kind, {engine::PointerCallback(this, "rec", [this, kind](const engine::PointerEventData&) {
                     pointer.push_back(kind == engine::PointerEventKind::PointerDown ? "down"
                                       : kind == engine::PointerEventKind::Drag      ? "drag"
                                                                                     : "up");
                 })}});
        button = Place(GameObject::Create("btnDoubleRV", &root->transform()), {200, 200}, {0, 400});
        button->AddComponent<engine::Button>()->AddListener(engine::ClickCallback(this, "click", [this] { ++clicks; }));
        GameObject* text = GameObject::Create("Text", &button->transform());
        text->AddComponent<engine::UIRect>()->SetStretch();
        auto* label = text->AddComponent<engine::Text>();
        // The colour tags give the inspect test a text whose raw and plain forms differ.
        label->SetText("<color=#FF0000>2x</color> cash");
        // The label covers the whole button; taking it out of hit testing makes the button itself
        // the target of a tap.
        label->raycastTarget = false;
    }

    GameObject* Place(GameObject* g, Vec2 size, Vec2 pos) {
        auto* r = g->AddComponent<engine::UIRect>();
        r->SetFixed({0.5f, 0.5f}, size);
        r->SetAnchoredPosition(pos);
        g->AddComponent<engine::Image>();
        return g;
    }

    json Do(const std::string& line) { return runner->HandleLine(line); }

    // Declared before runner and so destroyed after it, because the runner is built from a
    // reference to this session.
    std::unique_ptr<Session> session;
    std::unique_ptr<Runner> runner;
    GameObject* win = nullptr;
    GameObject* area = nullptr;
    GameObject* button = nullptr;
    std::vector<std::string> pointer;
    int clicks = 0;
};

TEST_F(InputCommandsTest, TapGoesThroughTheEventSystem) {
    // This is the middle of the button, whose screen rectangle starts at 220, 630 and is 100 wide
    // and high.
    json a = Do(R"({"cmd":"tap","x":270,"y":680})");
    ASSERT_TRUE(a["ok"]) << a.dump();
    EXPECT_EQ(a["target"], "TestUI/Win_Test/Root/btnDoubleRV");
    EXPECT_EQ(clicks, 1);
    a = Do(R"({"cmd":"tap","x":20,"y":20})");
    EXPECT_EQ(a["target"], "TestUI/Win_Test/Root/etCtrl");
    // The list was not cleared after the first tap, so this also shows that tapping the button
    // sent nothing to the area behind it.
    EXPECT_EQ(pointer, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputCommandsTest, DragSendsOneDownADragPerStepAndOneUp) {
    const json a = Do(R"({"cmd":"drag","from":[100,100],"to":[300,100],"steps":5})");
    ASSERT_TRUE(a["ok"]) << a.dump();
    // One frame for the press, five for the steps and one for the release.
    EXPECT_EQ(a["frames"], 7);
    EXPECT_EQ(pointer, (std::vector<std::string>{"down", "drag", "drag", "drag", "drag", "drag", "up"}));
}

TEST_F(InputCommandsTest, PinchMovesTwoFingersApart) {
    // The probe must exist before the command, since it measures in its own Update during the
    // frames the pinch plays.
    auto* probe = GameObject::Create("Probe")->AddComponent<PinchProbe>();
    const json a = Do(R"({"cmd":"pinch","center":[270,480],"from":100,"to":300,"steps":4})");
    ASSERT_TRUE(a["ok"]) << a.dump();
    EXPECT_EQ(probe->maxTouches, 2);
    // The first two-finger frame already has the full starting distance, and the last one reaches
    // the end distance exactly.
    EXPECT_FLOAT_EQ(probe->first, 100);
    EXPECT_FLOAT_EQ(probe->last, 300);
    // Further frames show that the fingers do not stay down once the gesture is over.
    Do(R"({"cmd":"frames","n":2})");
    EXPECT_EQ(engine::Input::TouchCount(), 0);
}

TEST_F(InputCommandsTest, ClickByPathIsRefusedUnlessTheButtonCanBeClicked) {
    GameObject* plain = GameObject::Create("Plain", &win->transform());
    (void)plain;
    // The cases run in order on the same window, and what prepare changes stays in force for the
    // cases after it.
    struct Case {
        const char* path;
        std::function<void()> prepare;
        const char* error;
    } cases[] = {
        {"Win_Test/Root/Missing", [] {}, "click: no object at \"Win_Test/Root/Missing\""},
        {"Win_Test/Plain", [] {}, "click: \"Win_Test/Plain\" is not a button"},
        {"Win_Test/Root/btnDoubleRV", [&] { button->GetComponent<engine::Button>()->interactable = false; },
         "click: \"Win_Test/Root/btnDoubleRV\" is not interactable"},
        {"Win_Test/Root/btnDoubleRV",
         [&] {
             // Undoes the case before, so that being hidden is the only reason left for the
             // refusal.
             button->GetComponent<engine::Button>()->interactable = true;
             win->SetActive(false);
         },
         "click: \"Win_Test/Root/btnDoubleRV\" is hidden"},
    };
    for (const Case& c : cases) {
        c.prepare();
        // Handle takes the command as a JSON object, so the path needs no quoting into a text line
        // as it would with Do.
        const json a = runner->Handle({{"cmd", "click"}, {"path", c.path}});
        EXPECT_FALSE(a["ok"]) << c.path;
        EXPECT_EQ(a["error"], c.error);
    }
    // A refusal must also have no effect: the listener has not run in the four cases.
    EXPECT_EQ(clicks, 0);
    // The last case left the button interactable, so showing the window is enough to make it
    // clickable again.
    win->SetActive(true);
    const json a = Do(R"({"cmd":"click","path":"Win_Test/Root/btnDoubleRV"})");
    EXPECT_TRUE(a["ok"]) << a.dump();
    EXPECT_EQ(clicks, 1);
    // The full path from the scene root works as well.
    EXPECT_TRUE(Do(R"({"cmd":"click","path":"TestUI/Win_Test/Root/btnDoubleRV"})")["ok"]);
    EXPECT_EQ(clicks, 2);
}

TEST_F(InputCommandsTest, InspectReportsOneObject) {
    auto* image = button->GetComponent<engine::Image>();
    // The fractions used here, 0.25 and 0.5, are exact in binary, so the JSON numbers can be
    // compared for equality.
    image->SetFillAmount(0.25f);
    image->color = {0, 0.5f, 1, 1};
    json a = Do(R"({"cmd":"inspect","path":"Win_Test/Root/btnDoubleRV"})");
    ASSERT_TRUE(a["ok"]) << a.dump();
    EXPECT_EQ(a["active"], true);
    EXPECT_EQ(a["fill"], 0.25);
    EXPECT_EQ(a["color"], json::array({0, 0.5, 1, 1}));
    // On screen the 200-unit button is 100 wide, a scale of one half. Its offset of 400 therefore
    // becomes 200, which puts the centre at 480 + 200 = 680 and the edge at 680 - 50 = 630;
    // across, 270 - 50 = 220.
    EXPECT_EQ(a["rect"], json::array({220, 630, 100, 100}));
    EXPECT_EQ(a["interactable"], true);
    EXPECT_EQ(a["position"], json::array({0, 400, 0}));

    a = Do(R"({"cmd":"inspect","path":"Win_Test/Root/btnDoubleRV/Text"})");
    EXPECT_EQ(a["text"], "<color=#FF0000>2x</color> cash");
    EXPECT_EQ(a["plainText"], "2x cash");
    // Hiding the window leaves the text's own flag set: active follows the parents, activeSelf
    // does not.
    win->SetActive(false);
    a = Do(R"({"cmd":"inspect","path":"Win_Test/Root/btnDoubleRV/Text"})");
    EXPECT_EQ(a["active"], false);
    EXPECT_EQ(a["activeSelf"], true);
    EXPECT_FALSE(Do(R"({"cmd":"inspect","path":"Nowhere"})")["ok"]);
}

TEST_F(InputCommandsTest, BadArgumentsAreRefusedAndTheRunnerCarriesOn) {
    // In order: a wrong type, a missing coordinate, a point with one number, zero steps, a
    // fractional step count, a negative distance, a missing path and a path that is no string.
    for (const char* line :
         {R"({"cmd":"tap","x":"a","y":1})", R"({"cmd":"tap","x":1})", R"({"cmd":"drag","from":[1],"to":[2,2]})",
          R"({"cmd":"drag","from":[1,1],"to":[2,2],"steps":0})",
          R"({"cmd":"drag","from":[1,1],"to":[2,2],"steps":1.5})",
          R"({"cmd":"pinch","center":[1,1],"from":-5,"to":10})", R"({"cmd":"click"})",
          R"({"cmd":"inspect","path":7})"}) {
        const json a = Do(line);
        EXPECT_FALSE(a["ok"]) << line;
        EXPECT_TRUE(a.contains("error")) << line;
    }
    // The refused gestures must not have begun, so not even a press reached the area.
    EXPECT_TRUE(pointer.empty());
    EXPECT_TRUE(Do(R"({"cmd":"frames","n":1})")["ok"]);  // the core commands still work
}

// The real executable answers the new commands line by line.
TEST(InputCommandsProcess, HeadlessRunnerAnswersInputCommands) {
    // When printf ends, the pipe closes and the runner sees the end of its input; its exit then
    // ends the reading loop below.
    const std::string cmd = std::string(
                                "printf '%s\\n' '{\"cmd\":\"tap\",\"x\":10,\"y\":10}' "
                                "'{\"cmd\":\"click\",\"path\":\"No/Such\"}' "
                                "'{\"cmd\":\"inspect\",\"path\":\"Launch\"}' | ") +
                            WINERY_EXE + " --headless --store :memory: --log-level off";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::vector<json> answers;
    // An answer has to fit this buffer, since fgets would split a longer line into two entries.
    // Parsing runs without exceptions, so a line that is not JSON becomes a discarded value and
    // fails the checks below.
    char buf[8192];
    while (fgets(buf, sizeof buf, p)) answers.push_back(json::parse(buf, nullptr, false));
    // The refused click in the middle does not change the exit status.
    EXPECT_EQ(pclose(p), 0);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0]["ok"], true);
    EXPECT_EQ(answers[1]["ok"], false);
    EXPECT_EQ(answers[1]["error"], "click: no object at \"No/Such\"");
    EXPECT_EQ(answers[2]["ok"], true);
    EXPECT_EQ(answers[2]["name"], "Launch");
}

}  // namespace
}  // namespace winery::app
