// The upgrade windows: rows built from the owner's stats, button colours that follow the
// cash balance, buying with every check, stars, the tutorial finger and hand-over, and the
// upgrade-effect message sent once on close.
#include <gtest/gtest.h>

#include "core/AcNumMgr.h"
#include "core/LocalSave.h"
#include "core/ToolMgr.h"
#include "economy/MachineUpgradeWindow.h"
#include "economy/OfficeUpgradeWindow.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "progression/TutorialMgr.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"
#include "winery/WineryWorld.h"

namespace winery::test {
namespace {

// Alpha is left out. The tolerance of 0.001 is smaller than one 8-bit colour step, about 0.004, so
// neighbouring shades still count as different.
bool SameColor(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

// Drives the window through its real buttons over a winery world, with helpers that open, close
// and find rows.
class MachineUpgradeWindowTest : public WineryWorld {
protected:
    void SetUp() override {
        WineryWorld::SetUp();
        UIRootTwoD::Create();
    }
    // Lets a second of game time pass so that the opening is over before rows are read or clicked.
    MachineUpgradeWindow* Open() {
        WindowMgr::Instance().OpenWindow<MachineUpgradeWindow>();
        Advance(1.0);
        return MachineUpgradeWindow::Instance();
    }
    void Close() {
        WindowMgr::Instance().CloseWindow<MachineUpgradeWindow>();
        Advance(1.0);
    }
    // Returns the row bound to the given stat, or null. The cast relies on this window holding
    // MachineUpgradeView rows, and rows without data are passed over.
    static MachineUpgradeView* Row(MachineUpgradeWindow* w, MachineDataType type) {
        for (auto& v : w->viewList) {
            auto* row = static_cast<MachineUpgradeView*>(v.get());
            if (row->data && row->data->Type() == type) return row;
        }
        return nullptr;
    }
    // Compares with the view's own colour constant instead of a copy, so a new shade needs no
    // change here. Blue and grey are tested separately, so a row in a third colour fails both.
    static bool IsBlue(const UpgradeView* row) {
        return SameColor(row->imgUpgradeBtn->color, ToolMgr::HexToColor(UpgradeView::CAN_BUY_COLOR));
    }
    static bool IsGrey(const UpgradeView* row) {
        return SameColor(row->imgUpgradeBtn->color, ToolMgr::HexToColor(UpgradeView::CANNOT_BUY_COLOR));
    }
};

TEST_F(MachineUpgradeWindowTest, OneRowPerStatWithItsTexts) {
    MachineUpgradeWindow* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->viewList.size(), Machine()->dataDic.size());
    struct Case {
        MachineDataType type;
        const char* desc;
        std::string cost;
    };
    // The texts describe the current level: 11 barrels is the capacity at level 1. The large price
    // is formatted with the same helper call the row is expected to match.
    const std::vector<Case> cases = {
        {MachineDataType::StationCapacity, "Each station holds 11 barrels", "100"},
        {MachineDataType::ProductSpeed, "Pressing speed +5%", "100"},
        {MachineDataType::MachineLv, "Bigger press, one more station", AcNumMgr::ACNum(10000, false, 3)},
    };
    for (const Case& c : cases) {
        MachineUpgradeView* row = Row(w, c.type);
        ASSERT_NE(row, nullptr) << EnumName(c.type);
        EXPECT_TRUE(row->go->ActiveSelf());
        EXPECT_EQ(row->txtDesc->GetText(), c.desc);
        EXPECT_EQ(row->txtCost->GetText(), c.cost);
        EXPECT_EQ(row->imgIcon->sprite.find("Icon_" + std::string(EnumName(c.type))) != std::string::npos, true)
            << row->imgIcon->sprite;
    }
    EXPECT_EQ(Row(w, MachineDataType::MachineLv)->txtLv->GetText(), "Level: 1/3");
    // Reopening reuses the rows.
    Close();
    Open();
    // Had reopening added rows instead of reusing them, the list would be longer than the stat
    // table.
    EXPECT_EQ(w->viewList.size(), Machine()->dataDic.size());
}

// The first level costs 100, so 150 cash pays once and leaves 50; the next level costs 200, so the
// button turns grey and the second click is refused.
TEST_F(MachineUpgradeWindowTest, BuyingStationCapacityPaysSavesAndFillsTheStations) {
    CurrencyMgr::Instance().SetGold(150);
    MachineUpgradeWindow* w = Open();
    MachineUpgradeView* row = Row(w, MachineDataType::StationCapacity);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(IsBlue(row));
    ASSERT_TRUE(row->btnUpgrade->Click());
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 50);
    // The default of 0 differs from the expected level, so a level that was not saved shows up
    // here.
    EXPECT_EQ(LocalSave::GetInt("0_MachineData_StationCapacity", 0), 2);
    // The new capacity reaches the station at once, without waiting for the window to close.
    EXPECT_EQ(Station(0)->maxCount, 12);
    EXPECT_EQ(row->txtLv->GetText(), "Level: 2/25");
    EXPECT_EQ(row->txtDesc->GetText(), "Each station holds 12 barrels");
    EXPECT_EQ(row->txtCost->GetText(), "200");
    EXPECT_TRUE(IsGrey(row)) << "50 cash no longer covers 200";
    // A click that cannot be paid changes nothing.
    row->btnUpgrade->Click();
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 50);
    EXPECT_EQ(row->data->Lv(), 2);
}

TEST_F(MachineUpgradeWindowTest, ButtonColourFollowsEveryCashChangeWhileOpen) {
    CurrencyMgr::Instance().SetGold(99);
    MachineUpgradeWindow* w = Open();
    MachineUpgradeView* row = Row(w, MachineDataType::StationCapacity);
    EXPECT_TRUE(IsGrey(row));
    // The grey button can still be clicked, so the purchase itself has to check the balance.
    row->btnUpgrade->Click();
    EXPECT_EQ(row->data->Lv(), 1);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 99);
    // Changing the balance is enough to recolour the row; the window is not reopened.
    CurrencyMgr::Instance().SetGold(100);
    EXPECT_TRUE(IsBlue(row)) << "exactly the cost is enough";
    CurrencyMgr::Instance().SetGold(99);
    EXPECT_TRUE(IsGrey(row));
    // Closed, the window no longer listens.
    Close();
    // This would pay for the level many times over, so a row that still listened would turn blue.
    CurrencyMgr::Instance().SetGold(100000);
    EXPECT_TRUE(IsGrey(row));
}

TEST_F(MachineUpgradeWindowTest, AtTheMaximumTheButtonReadsMaxAndDoesNothing) {
    MachineData* lv = Machine()->GetData(MachineDataType::MachineLv);
    lv->SetLv(3);
    // SetLv is followed by an explicit cost recount, and both happen before the window opens and
    // builds its texts.
    lv->CountCost();
    // Ample cash, so the grey button below can only come from the level limit.
    CurrencyMgr::Instance().SetGold(1e9);
    MachineUpgradeWindow* w = Open();
    MachineUpgradeView* row = Row(w, MachineDataType::MachineLv);
    EXPECT_EQ(row->txtCost->GetText(), "Max");
    ASSERT_NE(row->coin, nullptr);
    EXPECT_FALSE(row->coin->ActiveSelf()) << "no coin beside Max";
    EXPECT_TRUE(Row(w, MachineDataType::ProductSpeed)->coin->ActiveSelf()) << "a row below its maximum keeps its coin";
    EXPECT_TRUE(IsGrey(row));
    EXPECT_FLOAT_EQ(row->imgFill->fillAmount, 1.0f);
    row->btnUpgrade->Click();
    EXPECT_EQ(lv->Lv(), 3);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 1e9);
    // A refused click must not count as a purchase, because this flag decides whether closing
    // sends the upgrade effect.
    EXPECT_FALSE(w->hasUpgrade);
    ASSERT_NE(w->fullyUpgraded, nullptr);
    EXPECT_FALSE(w->fullyUpgraded->ActiveSelf()) << "other stats can still rise";
}

TEST_F(MachineUpgradeWindowTest, ASheetWithEveryStatAtItsMaximumSaysSo) {
    MachineUpgradeWindow* w = Open();
    ASSERT_NE(w->fullyUpgraded, nullptr);
    EXPECT_FALSE(w->fullyUpgraded->ActiveSelf());
    // Levels are raised directly in the data, which does not refresh the open window.
    for (auto& [type, data] : Machine()->dataDic) data->SetLv(data->ref->MaxLv);
    // The next refresh (any cash change) shows the banner.
    CurrencyMgr::Instance().SetGold(5);
    EXPECT_TRUE(w->fullyUpgraded->ActiveSelf());
    auto* label = w->fullyUpgraded->transform().Find("Text");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject()->GetComponent<engine::Text>()->GetText(), "Fully upgraded");
    for (auto& view : w->viewList) EXPECT_EQ(view->txtCost->GetText(), "Max");
}

TEST_F(MachineUpgradeWindowTest, ClosingAfterPurchasesSendsTheEffectOnce) {
    // Listens from before the first opening, so a message sent too early or without a purchase is
    // caught as well.
    BusRecorder bus({SendType::MachineUpgradeEffect});
    CurrencyMgr::Instance().SetGold(100000);
    MachineUpgradeWindow* w = Open();
    Close();
    EXPECT_TRUE(bus.Of(SendType::MachineUpgradeEffect).empty()) << "nothing bought";
    Open();
    // Three purchases over two stats cost 100 + 200 + 100, and closing must still send one
    // message, not three.
    Row(w, MachineDataType::StationCapacity)->btnUpgrade->Click();
    Row(w, MachineDataType::StationCapacity)->btnUpgrade->Click();
    Row(w, MachineDataType::ProductSpeed)->btnUpgrade->Click();
    EXPECT_TRUE(bus.Of(SendType::MachineUpgradeEffect).empty()) << "only on close";
    Close();
    EXPECT_EQ(bus.Of(SendType::MachineUpgradeEffect).size(), 1u);
    // The next opening starts without a purchase.
    Open();
    Close();
    // The count would be 2 if the record of a purchase survived into the next opening.
    EXPECT_EQ(bus.Of(SendType::MachineUpgradeEffect).size(), 1u);
}

// Up to five stars share the levels: with a maximum of 25 a star stands for 5 levels, so level 12
// fills 2; with 10 it stands for 2, so level 7 fills 3. A maximum of 3 shows three stars of one
// level each, and a maximum of 0 shows none and must not divide by zero.
TEST_F(MachineUpgradeWindowTest, StarsFillOnePerLevelsPerStar) {
    MachineUpgradeWindow* w = Open();
    // Any row will do, because ShowStar gets level and maximum as arguments.
    UpgradeView* row = w->viewList.front().get();
    ASSERT_EQ(row->starList.size(), 5u);
    struct Case {
        int lv, max, shown, filled;
    };
    const std::vector<Case> cases = {{12, 25, 5, 2}, {7, 10, 5, 3}, {1, 3, 3, 1}, {3, 3, 3, 3}, {0, 0, 0, 0}};
    for (const Case& c : cases) {
        row->ShowStar(c.lv, c.max);
        int shown = 0, filled = 0;
        for (engine::GameObject* star : row->starList) {
            // Stars beyond the shown number are switched off and skipped, so a filled mark under a
            // hidden star does not count.
            if (!star->ActiveSelf()) continue;
            ++shown;
            // The first child of a star is its filled picture.
            if (star->transform().GetChild(0)->gameObject()->ActiveSelf()) ++filled;
        }
        EXPECT_EQ(shown, c.shown) << c.lv << "/" << c.max;
        EXPECT_EQ(filled, c.filled) << c.lv << "/" << c.max;
    }
}

TEST_F(MachineUpgradeWindowTest, TutorialStepGivesAFreeUpgradeAndHandsOver) {
    // The step must be set before opening, so that the free offer and the finger are in place when
    // the window appears.
    TutorialMgr::CurTutorial = TutorialType::BaseTutorial;
    TutorialMgr::baseTutorialState = BaseTutorialState::UpgradeMachine;
    CurrencyMgr::Instance().SetGold(0);
    MachineUpgradeWindow* w = Open();
    MachineUpgradeView* row = Row(w, MachineDataType::StationCapacity);
    // Blue with a balance of 0 can only mean that the tutorial waives the price.
    EXPECT_TRUE(IsBlue(row));
    EXPECT_EQ(row->txtCost->GetText(), "100") << "the price still shows";
    ASSERT_TRUE(w->tutorialFinger->ActiveSelf());
    EXPECT_EQ(w->tutorialFinger->transform().Parent(), &row->btnUpgrade->transform());
    EXPECT_TRUE(IsGrey(Row(w, MachineDataType::ProductSpeed))) << "only the tutorial stat is free";
    row->btnUpgrade->Click();
    EXPECT_EQ(row->data->Lv(), 2);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    // After the free level the finger moves on to the close button, the next thing the player has
    // to press.
    EXPECT_EQ(w->tutorialFinger->transform().Parent(), &w->btnClose->transform());
    Close();
    // The hand-over to the next step happens on closing.
    EXPECT_EQ(TutorialMgr::baseTutorialState, BaseTutorialState::Product);
}

TEST_F(MachineUpgradeWindowTest, ClosingWithoutBuyingStillReportsTheMachineStep) {
    // Same step as above but without a purchase: a player who closes early must not be stuck in
    // the tutorial.
    TutorialMgr::CurTutorial = TutorialType::BaseTutorial;
    TutorialMgr::baseTutorialState = BaseTutorialState::UpgradeMachine;
    Open();
    Close();
    EXPECT_EQ(TutorialMgr::baseTutorialState, BaseTutorialState::Product);
}

// The dimmed background around the window is a full-screen button behind it: a tap there
// closes the window as the close button does, with the same tutorial hand-over.
TEST_F(MachineUpgradeWindowTest, ATapOnTheBackgroundClosesTheWindowLikeTheCloseButton) {
    TutorialMgr::CurTutorial = TutorialType::BaseTutorial;
    TutorialMgr::baseTutorialState = BaseTutorialState::UpgradeMachine;
    MachineUpgradeWindow* w = Open();
    engine::GameObject* empty = w->EmptyClose();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->ActiveInHierarchy());
    // Siblings are drawn in order, so index 0 lies under the panel and does not cover its buttons.
    EXPECT_EQ(empty->transform().GetSiblingIndex(), 0);  // behind the panel
    engine::Button* button = empty->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    // Calls the button directly, so this checks what a tap does, not whether a tap on the screen
    // reaches it.
    button->Click();
    Advance(1.0);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("MachineUpgradeWindow"));
    EXPECT_EQ(TutorialMgr::baseTutorialState, BaseTutorialState::Product);
}

TEST_F(MachineUpgradeWindowTest, OfficeWindowShowsItsStatsAndSendsTheTruckEffect) {
    // The office reports with the truck message, not the machine one.
    BusRecorder bus({SendType::TruckUpgradeEffect});
    CurrencyMgr::Instance().SetGold(1e9);
    WindowMgr::Instance().OpenWindow<OfficeUpgradeWindow>();
    Advance(1.0);
    OfficeUpgradeWindow* w = OfficeUpgradeWindow::Instance();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->viewList.size(), OfficeMgr::Instance()->GetOfficeGroup(0)->dataDic.size());
    // Whichever stat comes first is bought, so the level is compared with its earlier value and
    // not with a fixed number.
    auto* first = static_cast<OfficeUpgradeView*>(w->viewList.front().get());
    const int before = first->data->Lv();
    first->btnUpgrade->Click();
    EXPECT_EQ(first->data->Lv(), before + 1);
    // Closes through the button itself, so the path from click to effect message is covered as
    // well.
    w->btnClose->Click();
    Advance(1.0);
    EXPECT_FALSE(WindowMgr::Instance().IsOpen("OfficeUpgradeWindow"));
    EXPECT_EQ(bus.Of(SendType::TruckUpgradeEffect).size(), 1u);
}

}  // namespace
}  // namespace winery::test
