#include "engine/widgets/EventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/widgets/EventTrigger.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/OpacityGroup.h"
#include "engine/widgets/WidgetTestSupport.h"

namespace engine::test {
namespace {

// Records every pointer event it hears, with the position.
struct Recorder {
    std::vector<std::string> events;
    std::vector<Vec2> positions;
    void Down(const PointerEventData& e) { Add("down", e); }
    void Up(const PointerEventData& e) { Add("up", e); }
    void OnDrag(const PointerEventData& e) { Add("drag", e); }
    void Enter(const PointerEventData& e) { Add("enter", e); }
    void Add(const char* what, const PointerEventData& e) {
        events.push_back(what);
        positions.push_back(e.position);
    }
};

class EventSystemTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // A full-screen touch area behind a button, like the HUD.
        area = Widget("etCtrl", normal, {0, 0});
        area->GetComponent<UIRect>()->SetStretch();
        trigger = area->AddComponent<EventTrigger>();
        trigger->triggers.push_back({PointerEventKind::PointerDown, {PointerCallback(&rec, &Recorder::Down)}});
        trigger->triggers.push_back({PointerEventKind::Drag, {PointerCallback(&rec, &Recorder::OnDrag)}});
        trigger->triggers.push_back({PointerEventKind::PointerUp, {PointerCallback(&rec, &Recorder::Up)}});
        btnObj = Widget("btn", normal, {200, 200}, {0, 400});  // 100x100 px around (270, 680)
        button = btnObj->AddComponent<Button>();
        button->AddListener(ClickCallback(this, "count", [this] { ++clicks; }));
    }
    const Vec2 onButton{270, 680};
    const Vec2 onField{100, 100};
    GameObject* area = nullptr;
    EventTrigger* trigger = nullptr;
    GameObject* btnObj = nullptr;
    Button* button = nullptr;
    Recorder rec;
    int clicks = 0;
};

TEST_F(EventSystemTest, DragOnTheFieldSendsDownDragsAndUpWithPositions) {
    Drag({100, 100}, {200, 100}, 4);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"down", "drag", "drag", "drag", "drag", "up"}));
    EXPECT_EQ(rec.positions.front(), (Vec2{100, 100}));
    EXPECT_EQ(rec.positions[1], (Vec2{125, 100}));
    EXPECT_EQ(rec.positions.back(), (Vec2{200, 100}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, SmallMovesBelowTheThresholdAreNoDrag) {
    Drag({100, 100}, {104, 103}, 3);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(EventSystemTest, TapOnTheButtonClicksItAndDoesNotReachTheFieldBehind) {
    Tap(onButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(EventSystem::LastPressObject(), btnObj);
    Tap(onField);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"down", "up"}));
}

TEST_F(EventSystemTest, NoClickWhenReleasedElsewhereOrAfterMovingAway) {
    Drag(onButton, onField, 2);  // up over the field: not the same target
    EXPECT_EQ(clicks, 0);
    Drag(onButton, onButton + Vec2{30, 0}, 3);  // still over the button, but moved 30 px: a drag
    EXPECT_EQ(clicks, 0);
    Drag(onButton, onButton + Vec2{5, 0}, 3);  // a small wobble is still a tap
    EXPECT_EQ(clicks, 1);
    // A cancelled touch never clicks.
    Input::InjectTouchDown(0, onButton);
    Step();
    Input::InjectTouchCancel(0);
    Step();
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ButtonsThatAreNotInteractableTakeTheTapWithoutClicking) {
    button->interactable = false;
    Tap(onButton);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(rec.events.empty());
    button->interactable = true;
    auto* group = btnObj->AddComponent<OpacityGroup>();
    group->interactable = false;
    Tap(onButton);
    EXPECT_EQ(clicks, 0);
    group->SetEnabled(false);  // a disabled group has no say
    Tap(onButton);
    EXPECT_EQ(clicks, 1);
    // A group that lets hits through sends the tap to what lies below.
    group->SetEnabled(true);
    group->blocksRaycasts = false;
    Tap(onButton);
    EXPECT_EQ(rec.events, (std::vector<std::string>{"down", "up"}));
}

// A popup's close layer: the click handler closes (hides) the window and removes itself.
TEST_F(EventSystemTest, HandlersMayHideTheirWidgetAndRemoveThemselves) {
    GameObject* popup = Widget("Popup", modal, {0, 0});
    popup->GetComponent<UIRect>()->SetStretch();
    auto* close = popup->AddComponent<Button>();
    close->AddListener(ClickCallback(this, "close", [&] {
        popup->SetActive(false);
        close->RemoveListener(ClickCallback(this, "close", {}));
    }));
    Tap(onButton);
    EXPECT_FALSE(popup->ActiveSelf());
    EXPECT_TRUE(close->onClick.empty());
    EXPECT_EQ(clicks, 0);  // the popup covered the button
    Tap(onButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EnterGoesToTheTriggerUnderThePointer) {
    GameObject* hint = Widget("Hint", normal, {100, 100}, {-300, -300});  // around (120, 330)
    auto* t = hint->AddComponent<EventTrigger>();
    t->triggers.push_back({PointerEventKind::PointerEnter, {PointerCallback(&rec, &Recorder::Enter)}});
    Drag({100, 100}, {120, 330}, 2);
    ASSERT_FALSE(rec.events.empty());
    EXPECT_NE(std::find(rec.events.begin(), rec.events.end(), "enter"), rec.events.end());
    // Drags stay with the handler found at the press, even over the hint.
    EXPECT_EQ(rec.events.back(), "up");
}

TEST_F(EventSystemTest, InputFieldTakesFocusTypingAndSubmit) {
    GameObject* fieldObj = Widget("Field", modal, {400, 100}, {0, -400});  // around (270, 280)
    auto* field = fieldObj->AddComponent<InputField>();
    field->characterLimit = 5;
    field->placeholder = "cash";
    auto* label = Widget("Text", fieldObj, {400, 100})->AddComponent<Text>();
    std::vector<std::string> submitted;
    field->onSubmit.push_back(TextCallback(this, "submit", [&](const std::string& s) { submitted.push_back(s); }));
    Step();
    EXPECT_EQ(label->GetText(), "cash");

    Input::InjectText("12");  // no focus yet: ignored
    Step();
    EXPECT_EQ(field->GetText(), "");
    Tap({270, 280});
    EXPECT_TRUE(field->IsFocused());
    Input::InjectText("1€3");
    Step();
    Input::InjectKeyDown(KEY_BACKSPACE);
    Step();
    EXPECT_EQ(field->GetText(), "1€");
    EXPECT_EQ(label->GetText(), "1€");
    Input::InjectKeyUp(KEY_BACKSPACE);
    Input::InjectText("x\n\t9999");  // control characters dropped, cut at five characters
    Step();
    EXPECT_EQ(field->GetText(), "1€x99");
    Input::InjectKeyDown(KEY_RETURN);
    Step();
    EXPECT_EQ(submitted, (std::vector<std::string>{"1€x99"}));
    Tap(onField);  // elsewhere: focus lost
    EXPECT_FALSE(field->IsFocused());
}

}  // namespace
}  // namespace engine::test
