// The vineyard's upgrade window over the real field: descriptions by stat type, and the
// finger of the grape tutorial step on the free worker-speed upgrade, then on close.
#include <gtest/gtest.h>

#include "core/AcNumMgr.h"
#include "model/CurrencyMgr.h"
#include "economy/GrapeUpgradeWindow.h"
#include "progression/TutorialMgr.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"
#include "vineyard/VineyardWorld.h"

namespace winery::test {
namespace {

// Adds the window layer and a loaded cash balance to the vineyard world, so the upgrade window can
// run against the real field.
class GrapeUpgradeWindowTest : public VineyardWorld {
protected:
    // The UI root has to exist before a window is opened, so it is created here, after the world.
    void SetUp() override {
        VineyardWorld::SetUp();
        UIRootTwoD::Create();
        CurrencyMgr::Instance().Init();
    }
    GrapeUpgradeWindow* Open() {
        WindowMgr::Instance().OpenWindow<GrapeUpgradeWindow>();
        Advance(1.0);
        return GrapeUpgradeWindow::Instance();
    }
    // Finds the row bound to a stat, or null. The cast relies on this window filling its list with
    // GrapeUpgradeView rows; rows without data are skipped.
    static GrapeUpgradeView* Row(GrapeUpgradeWindow* w, GrapeDataType type) {
        for (auto& v : w->viewList) {
            auto* row = static_cast<GrapeUpgradeView*>(v.get());
            if (row->data && row->data->Type() == type) return row;
        }
        return nullptr;
    }
};

TEST_F(GrapeUpgradeWindowTest, DescriptionsFollowTheStatType) {
    GrapeUpgradeWindow* w = Open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->viewList.size(), 3u);
    EXPECT_EQ(w->grapeField, Field());
    const GrapeUpgradeView* speed = Row(w, GrapeDataType::WorkerSpeed);
    const GrapeUpgradeView* count = Row(w, GrapeDataType::WorkerCount);
    const GrapeUpgradeView* capacity = Row(w, GrapeDataType::WorkerCapacity);
    ASSERT_TRUE(speed && count && capacity);
    // The expected text is built from the stat's live value, so a change in the balance data does
    // not break the test.
    EXPECT_EQ(speed->txtDesc->GetText(), "Picker speed +" + NumberText::Percent(speed->data->GetValue()));
    EXPECT_NE(speed->txtDesc->GetText().find('%'), std::string::npos);
    EXPECT_EQ(count->txtDesc->GetText(), "Hire one more picker");
    EXPECT_EQ(capacity->txtDesc->GetText(),
              "Each basket holds " + NumberText::Whole(capacity->data->GetValue()) + " grapes");
}

TEST_F(GrapeUpgradeWindowTest, FingerPointsAtTheFreeUpgradeOnlyDuringItsStep) {
    GrapeUpgradeWindow* w = Open();
    EXPECT_FALSE(w->tutorialFinger->ActiveSelf()) << "no tutorial: no finger";
    WindowMgr::Instance().CloseWindow<GrapeUpgradeWindow>();
    Advance(1.0);

    // The tutorial state is static and must be set before opening, when the finger is placed.
    TutorialMgr::CurTutorial = TutorialType::BaseTutorial;
    TutorialMgr::baseTutorialState = BaseTutorialState::UpgradeGrape;
    Open();
    // Uses the pointer from the first opening: closing keeps the window and its rows for the next
    // time.
    GrapeUpgradeView* speed = Row(w, GrapeDataType::WorkerSpeed);
    ASSERT_TRUE(w->tutorialFinger->ActiveSelf());
    // The finger is moved by changing its parent, first to the free button and after the click to
    // the close button.
    EXPECT_EQ(w->tutorialFinger->transform().Parent(), &speed->btnUpgrade->transform());
    speed->btnUpgrade->Click();
    EXPECT_EQ(speed->data->Lv(), 2);
    // The balance was 0 and stays 0, so the level was really free.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 0);
    EXPECT_EQ(w->tutorialFinger->transform().Parent(), &w->btnClose->transform());
    // Reopened after the free level, the finger stays hidden: nothing is free any more.
    WindowMgr::Instance().CloseWindow<GrapeUpgradeWindow>();
    Advance(1.0);
    Open();
    EXPECT_FALSE(w->tutorialFinger->ActiveSelf());
}

}  // namespace
}  // namespace winery::test
