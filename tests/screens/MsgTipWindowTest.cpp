// The tip: shown for 1.5 seconds, then its closing phase of 0.5 seconds; the close button
// shortens the first phase to one frame; a reopened tip is never closed by an old routine.
#include <gtest/gtest.h>

#include "ui/MsgTipWindow.h"
#include "support/WorldTest.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace winery::test {
namespace {

class MsgTipWindowTest : public WorldTest {
protected:
    // The UI root is created before the tip is looked up, and a failed ASSERT here keeps the test
    // body from running on a null pointer.
    void SetUp() override {
        WorldTest::SetUp();
        UIRootTwoD::Create();
        tip = MsgTipWindow::Instance();
        ASSERT_NE(tip, nullptr);
        ASSERT_NE(tip->txtTitle, nullptr);
        ASSERT_NE(tip->btnClose, nullptr);
    }
    // Stays true through the closing phase, so a fading tip is both Shown() and Closing().
    bool Shown() const { return WindowMgr::Instance().IsOpen("MsgTipWindow"); }
    MsgTipWindow* tip = nullptr;
};

TEST_F(MsgTipWindowTest, ShowsForOneAndAHalfSecondsThenClosesHalfASecondLater) {
    tip->ShowTip("Need {0} more", 25);
    EXPECT_EQ(tip->txtTitle->GetText(), "Need 25 more");
    EXPECT_TRUE(Shown());
    // 1.45 s is just short of the 1.5 s limit; the next 0.1 s crosses it.
    Advance(1.45);
    EXPECT_FALSE(tip->Closing());
    ASSERT_NE(tip->m_anim, nullptr);
    EXPECT_EQ(tip->m_anim->CurrentClip(), "Idle");
    Advance(0.1);
    EXPECT_TRUE(tip->Closing());
    EXPECT_TRUE(Shown());
    Step();
    EXPECT_EQ(tip->m_anim->CurrentClip(), "Close") << "the closing clip plays while the tip fades out";
    // Takes off the frame already spent in Step(), so the total is 1.95 s, just before the end at
    // 2.0 s.
    Advance(0.4 - 1.0 / 60);
    EXPECT_TRUE(Shown());
    Advance(0.15);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(tip->Closing());
}

TEST_F(MsgTipWindowTest, AnotherTipWhileShownChangesOnlyTheText) {
    tip->ShowTip("first");
    Advance(1.0);
    tip->ShowTip("second");
    EXPECT_EQ(tip->txtTitle->GetText(), "second");
    // 1.55 s after the first tip but only 0.55 s after the second: a restarted countdown would not
    // be closing yet.
    Advance(0.55);
    EXPECT_TRUE(tip->Closing()) << "the countdown went on";
}

TEST_F(MsgTipWindowTest, CloseClickStartsTheClosingNextFrameAndIsIgnoredWhileClosing) {
    tip->ShowTip("AD not ready");
    Advance(0.3);
    ASSERT_TRUE(tip->btnClose->Click());
    Step();
    EXPECT_TRUE(tip->Closing());
    Advance(0.25);
    // Click() still returns true here; that the window ignores it shows in curTime staying at 0
    // and in the closing ending on time.
    ASSERT_TRUE(tip->btnClose->Click());
    EXPECT_FLOAT_EQ(tip->curTime, 0.0f);
    Advance(0.2);
    EXPECT_TRUE(Shown());
    Advance(0.1);
    EXPECT_FALSE(Shown()) << "closed 0.5 s after the click, not later";
}

TEST_F(MsgTipWindowTest, ReopenedAfterAnOutsideCloseStartsAFreshCountdown) {
    tip->ShowTip("one");
    // Leaves the first tip about 0.1 s into its closing, so its routine would end within the 1.0 s
    // advanced below.
    Advance(1.6);
    ASSERT_TRUE(tip->Closing());
    WindowMgr::Instance().CloseWindow<MsgTipWindow>();
    tip->ShowTip("two");
    Advance(1.0);
    EXPECT_TRUE(Shown()) << "the earlier close routine must not close the new tip";
    EXPECT_FALSE(tip->Closing());
    Advance(0.55);
    EXPECT_TRUE(tip->Closing());
    Advance(0.55);
    EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace winery::test
