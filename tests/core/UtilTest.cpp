/*
 * Exercises the Util helpers that windows use on their widgets: pointer handlers on an
 * EventTrigger, component lookup, label text, sprites and small transform or colour setters. The
 * tests share one game object with a trigger, rebuilt for each test, and add the widgets they need
 * to it. Calls with a null target are made in several places because the helpers must accept them
 * quietly. Log checks separate the failures that are reported, such as a missing sprite, from
 * those that just return null.
 */
#include "core/Util.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/widgets/Button.h"
#include "engine/widgets/UIRect.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

using engine::EventTrigger;
using engine::GameObject;
using engine::PointerCallback;
using engine::PointerEventData;
using engine::PointerEventKind;

// A window-like receiver with the HUD's three pointer handlers.
struct Hud {
    std::vector<std::string> heard;
    void OnPointDown(const PointerEventData&) { heard.push_back("down"); }
    void OnDrag(const PointerEventData&) { heard.push_back("drag"); }
    void OnPointUp(const PointerEventData&) { heard.push_back("up"); }
};

// Gives each test its own object, trigger and receiver, so handlers left by one test cannot affect
// the counts in another.
class UtilTest : public test::WorldTest {
protected:
    // The base set-up has to run first, because the object is created in the world it prepares.
    void SetUp() override {
        WorldTest::SetUp();
        go = GameObject::Create("Win");
        trigger = go->AddComponent<EventTrigger>();
    }
    // Adds up the handlers over all entries of the kind, since a trigger may hold several entries
    // with the same id. Entries left without handlers add 0, so a result of 0 does not mean the
    // entry itself is gone.
    std::size_t HandlersOf(PointerEventKind kind) const {
        std::size_t n = 0;
        for (const auto& e : trigger->triggers)
            if (e.eventID == kind) n += e.callback.size();
        return n;
    }
    GameObject* go = nullptr;
    EventTrigger* trigger = nullptr;
    // Kept as a member so that its address, which the callbacks hold, stays valid for the whole
    // test.
    Hud hud;
};

// Drag has two entries here: the handler must go to index 1 and leave index 2 empty. PointerDown
// has none, so a new entry is appended as index 3 and the total becomes 4.
TEST_F(UtilTest, AddListenerUsesTheFirstEntryOfItsKindOrAppendsOne) {
    trigger->triggers.push_back({PointerEventKind::PointerUp, {}});
    trigger->triggers.push_back({PointerEventKind::Drag, {}});
    trigger->triggers.push_back({PointerEventKind::Drag, {}});
    Util::AddListener(trigger, PointerEventKind::Drag, PointerCallback(&hud, &Hud::OnDrag));
    Util::AddListener(trigger, PointerEventKind::PointerDown, PointerCallback(&hud, &Hud::OnPointDown));
    // Must stop the test on failure, because the checks below index up to 3.
    ASSERT_EQ(trigger->triggers.size(), 4u);
    EXPECT_EQ(trigger->triggers[1].callback.size(), 1u);
    EXPECT_TRUE(trigger->triggers[2].callback.empty());
    EXPECT_EQ(trigger->triggers[3].eventID, PointerEventKind::PointerDown);
    EXPECT_EQ(trigger->triggers[3].callback.size(), 1u);
    Util::AddListener(nullptr, PointerEventKind::Drag, PointerCallback(&hud, &Hud::OnDrag));  // harmless
}

// Windows add in InitMsg and remove in ClearMsg on every open and close; nothing may pile up.
TEST_F(UtilTest, RemoveListenerTakesTheHandlerFromEveryEntryOfThatKindOnly) {
    // Two entries of one kind, both filled, so the last removal in this test can show that it does
    // not stop at the first match.
    trigger->triggers.push_back({PointerEventKind::Drag, {PointerCallback(&hud, &Hud::OnDrag)}});
    trigger->triggers.push_back({PointerEventKind::Drag, {PointerCallback(&hud, &Hud::OnDrag)}});
    for (int open = 0; open < 3; ++open) {
        Util::AddListener(trigger, PointerEventKind::PointerUp, PointerCallback(&hud, &Hud::OnPointUp));
        Util::AddListener(trigger, PointerEventKind::PointerDown, PointerCallback(&hud, &Hud::OnPointDown));
        // The callback passed for removal is a new object; it matches the added one by receiver
        // and method, so callers need not keep the original.
        Util::RemoveListener(trigger, PointerEventKind::PointerUp, PointerCallback(&hud, &Hud::OnPointUp));
        Util::RemoveListener(trigger, PointerEventKind::PointerDown, PointerCallback(&hud, &Hud::OnPointDown));
    }
    EXPECT_EQ(HandlersOf(PointerEventKind::PointerUp), 0u);
    EXPECT_EQ(HandlersOf(PointerEventKind::PointerDown), 0u);
    // Another operation of the same receiver, or the right operation under another kind, stays.
    Util::RemoveListener(trigger, PointerEventKind::Drag, PointerCallback(&hud, &Hud::OnPointUp));
    // Neither mismatched removal may touch the drag handlers: one had the wrong method, this one
    // has the wrong kind.
    Util::RemoveListener(trigger, PointerEventKind::PointerUp, PointerCallback(&hud, &Hud::OnDrag));
    EXPECT_EQ(HandlersOf(PointerEventKind::Drag), 2u);
    Util::RemoveListener(trigger, PointerEventKind::Drag, PointerCallback(&hud, &Hud::OnDrag));
    EXPECT_EQ(HandlersOf(PointerEventKind::Drag), 0u);
}

TEST_F(UtilTest, AddMissingComponentAddsOnceAndGetChildControlFindsByPath) {
    auto* b = Util::AddMissingComponent<engine::Button>(go);
    EXPECT_EQ(Util::AddMissingComponent<engine::Button>(go), b);
    // Given a component, the helper works on the object that owns it; the trigger sits on the same
    // object, so the same button comes back. The casts choose the component overload.
    EXPECT_EQ(Util::AddMissingComponent<engine::Button>(static_cast<engine::Component*>(trigger)), b);
    EXPECT_EQ(Util::AddMissingComponent<engine::Button>(static_cast<engine::Component*>(nullptr)), nullptr);
    EXPECT_EQ(go->GetComponents<engine::Button>().size(), 1u);

    GameObject* root = GameObject::Create("Root", &go->transform());
    GameObject* money = GameObject::Create("Money", &root->transform());
    GameObject* text = GameObject::Create("Text", &money->transform());
    auto* label = text->AddComponent<engine::Text>();
    // The path starts below the object passed in, so its own name is not part of it.
    EXPECT_EQ(Util::GetChildControl<engine::Text>(go, "Root/Money/Text"), label);
    // GameObject and Transform can be asked for as well, and give the found node itself or its
    // transform.
    EXPECT_EQ(Util::GetChildControl<GameObject>(go, "Root/Money"), money);
    EXPECT_EQ(Util::GetChildControl<engine::Transform>(go, "Root"), &root->transform());
    // A node without the requested component and a path with a missing step both return null, and
    // the final check shows that neither is logged.
    EXPECT_EQ(Util::GetChildControl<engine::Image>(go, "Root/Money/Text"), nullptr);
    EXPECT_EQ(Util::GetChildControl<engine::Text>(go, "Root/Nope/Text"), nullptr);
    EXPECT_TRUE(Logs().Lines().empty());
}

// Numbers are written in short form (0.1, and 2 for 2.0f), booleans as True, and dates without
// padding. A placeholder may repeat or come out of order, and one without an argument stays as it
// is.
TEST_F(UtilTest, SetTextFillsPlaceholdersInOrder) {
    auto* label = go->AddComponent<engine::Text>();
    // The rows share one label: the comma operator sets the text and then reads it into a string.
    // Braced initialisers run from left to right, so each row copies its text before the next one
    // overwrites the label.
    struct Case {
        std::string got, expected;
    } cases[] = {
        {(Util::SetText(label, "Level: {0}/{1}", 3, 50), label->GetText()), "Level: 3/50"},
        {(Util::SetText(label, "{1}{0}{1}", std::string("a"), "b"), label->GetText()), "bab"},
        {(Util::SetText(label, "x{0}", 1.5f), label->GetText()), "x1.5"},
        {(Util::SetText(label, "{0} {1}", 0.1, true), label->GetText()), "0.1 True"},
        {(Util::SetText(label, "{2} stays"), label->GetText()), "{2} stays"},
        {(Util::SetText(label, 2.0f), label->GetText()), "2"},
        {(Util::SetText(
              label, std::chrono::year_month_day{std::chrono::year{2026}, std::chrono::month{3}, std::chrono::day{1}}),
          label->GetText()),
         "2026-3-1"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
    Util::SetText(nullptr, "{0}", 1);  // no label: nothing
}

TEST_F(UtilTest, SetSpriteLogsAMissingSpriteAndClearsTheImage) {
    auto* image = go->AddComponent<engine::Image>();
    // An earlier sprite is set so that the failed load has something to clear.
    image->SetSprite(std::string("Atlas/UI/Old"));
    Util::SetSprite(image, "NoSuchSprite", "UI", false);
    EXPECT_TRUE(Logs().Contains("Sprite is null UI/NoSuchSprite"));
    EXPECT_EQ(image->sprite, "");
    EXPECT_EQ(image->spriteAsset, nullptr);
}

TEST_F(UtilTest, SetSpriteLoadsFromTheAtlasAndCanTakeItsSize) {
    auto* image = go->AddComponent<engine::Image>();
    // The last argument asks for the sprite's own size, which is checked below against the pixel
    // width and height of the loaded image.
    Util::SetSprite(image, "Bar_bg", "UI", true);
    ASSERT_NE(image->spriteAsset, nullptr) << "resources/Atlas/UI/Bar_bg.png";
    EXPECT_FALSE(Logs().ContainsFragment("Sprite is null"));
    const auto* rect = go->GetComponent<engine::UIRect>();
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->sizeDelta, (engine::Vec2{static_cast<float>(image->spriteAsset->width),
                                             static_cast<float>(image->spriteAsset->height)}));
}

TEST_F(UtilTest, SmallSettersChangeOneValueAndKeepTheRest) {
    engine::Transform& t = go->transform();
    // Three different values, so that the untouched y of 2 shows the setters do not overwrite
    // their neighbours.
    t.SetLocalPosition({1, 2, 3});
    Util::SetPosX(t, 9);
    Util::SetPosZ(t, -1);
    EXPECT_EQ(t.LocalPosition(), (engine::Vec3{9, 2, -1}));
    Util::SetRotY(t, 90);
    Util::SetRotZ(t, 30);
    // Y was set before Z, so this also shows that the second call kept the first angle.
    EXPECT_NEAR(t.LocalEulerAngles().y, 90, 1e-3f);
    EXPECT_NEAR(t.LocalEulerAngles().z, 30, 1e-3f);
    Util::SetScale(t, 0.5f);
    EXPECT_EQ(t.LocalScale(), (engine::Vec3{0.5f, 0.5f, 0.5f}));

    auto* image = go->AddComponent<engine::Image>();
    image->color = {0.1f, 0.2f, 0.3f, 0.4f};
    Util::SetAlpha(image, 1);
    EXPECT_EQ(image->color, (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    // The alpha of 0 in the argument must be ignored; the image keeps the 1 set just before.
    Util::SetRGB(image, {1, 0, 0, 0});
    EXPECT_EQ(image->color, (engine::Color{1, 0, 0, 1}));
    Util::SetAlpha(nullptr, 1);
}

}  // namespace
}  // namespace winery
