// The broken press's "Fix now" button as a player meets it: a finger on the button where it
// is drawn plays the repair video (the tap must not fall through to the HUD's touch area,
// which would open the machine's upgrade sheet), and the video's end repairs the press at once.
#include <gtest/gtest.h>

#include <string>

#include "core/ADType.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/UIRoot.h"
#include "rewards/AdManager.h"
#include "rewards/RewardsWorld.h"
#include "winery/MachineCtrl.h"
#include "winery/MachineGroup.h"
#include "winery/MachineGroupUI.h"
#include "winery/MachineGroupView.h"
#include "winery/MachineMgr.h"

namespace winery {
namespace {

class RepairByTouchTest : public test::RewardsWorld {
protected:
    static MachineGroup* Machine() { return MachineMgr::Instance().GetMachineGroup(0); }
    static MachineGroupUI* Tip() {
        const MachineCtrl* ctrl = MachineCtrl::Existing();
        return ctrl && !ctrl->viewList.empty() ? ctrl->viewList.front()->m_UI : nullptr;
    }
};

TEST_F(RepairByTouchTest, ATapOnFixNowPlaysTheRepairVideoWhichEndsTheBreakdownAtOnce) {
    ASSERT_NE(Tip(), nullptr);
    // Far more grapes than the level-1 press works off: the countdown runs out and it breaks;
    // the camera glides to it and the repair tip comes up.
    Machine()->AddGrape(40);
    Advance(62);
    ASSERT_TRUE(Machine()->isDestory);
    ASSERT_TRUE(Tip()->fixTip->ActiveSelf());
    ASSERT_NE(Tip()->btnFix, nullptr);
    const engine::ScreenRect r = engine::UISystem::ScreenRectOf(Tip()->btnFix->gameObject());
    const engine::Vec2 at = r.Center();
    ASSERT_GT(at.x, 0);
    ASSERT_LT(at.x, 540);
    ASSERT_GT(at.y, 0);
    ASSERT_LT(at.y, 960);

    SetAds(sdk::AdMode::Ready);
    Run(nlohmann::json({{"cmd", "tap"}, {"x", at.x}, {"y", at.y}}).dump());
    const nlohmann::json playing = State();
    EXPECT_FALSE(IsOpen("MachineUpgradeWindow")) << "the tap fell through to the press's sheet";
    ASSERT_EQ(playing["video"]["playing"], true) << playing["video"].dump();
    EXPECT_EQ(playing["video"]["placement"], "FixMachine");
    EXPECT_TRUE(Machine()->isDestory) << "repaired before the video was watched";

    Advance(5.5);
    EXPECT_FALSE(Machine()->isDestory);
    EXPECT_FALSE(Tip()->fixTip->ActiveSelf());
    EXPECT_EQ(State()["video"]["playing"], false);
    // Repaired with the grapes still there; the press makes barrels again.
    EXPECT_GT(Machine()->CurGrapeCount(), 10.0f);
}

}  // namespace
}  // namespace winery
