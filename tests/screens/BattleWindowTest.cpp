// The HUD: the cash label follows GoldChange only while open, pointer input on the play
// field becomes CtrlDown / CtrlDrag / CtrlUp with the current position, and coin flights
// end at the cash icon for cash and at the origin otherwise.
#include <gtest/gtest.h>

#include <string>

#include "core/AcNumMgr.h"
#include "core/Send.h"
#include "model/CurrencyMgr.h"
#include "model/CurrencyType.h"
#include "engine/input/Input.h"
#include "screens/BattleWindow.h"
#include "support/WorldTest.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace winery::test {
namespace {

// Drives the HUD from both ends, with balance changes made through CurrencyMgr and touches
// injected into the engine's input, then reads back the label text or the recorded messages. The
// fixture fetches the window without opening it, so each test decides when it starts and stops
// listening. Frames advance only through Step, which lets a test look at the counter halfway
// through its tick.
struct Heard {
    SendType type;
    engine::Vec2 position;
};

class BattleWindowTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UIRootTwoD::Create();
        CurrencyMgr::Instance().Init();
        hud = BattleWindow::Instance();
        ASSERT_NE(hud, nullptr);
        ASSERT_NE(hud->txtMoney, nullptr);
        ASSERT_NE(hud->etCtrl, nullptr);
        // Each listener captures its own message type, because the handler reads only a position
        // from the payload. All three append to one list, so `heard` also keeps the order of
        // arrival.
        for (SendType t : {SendType::CtrlDown, SendType::CtrlDrag, SendType::CtrlUp})
            Send::RegisterMsg(t, BroadcastCallBack(this, EnumName(t), [this, t](Payload& p) {
                                  heard.push_back({t, p.at(0).As<engine::Vec2>()});
                              }));
    }
    // Every injected event gets its own Step, so the press, each move and the release are
    // processed in separate frames.
    void Drag(engine::Vec2 from, engine::Vec2 to, int steps) {
        engine::Input::InjectTouchDown(0, from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            // The casts keep the fraction from being an integer division, which would give 0 until
            // the last step. From {100, 300} to {300, 340} in 4 steps, x goes 150, 200, 250, 300,
            // so the last move already lands on `to`.
            engine::Input::InjectTouchMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            Step();
        }
        engine::Input::InjectTouchUp(0, to);
        Step();
    }

    BattleWindow* hud = nullptr;
    std::vector<Heard> heard;
};

TEST_F(BattleWindowTest, CashLabelFollowsTheBalanceOnlyWhileOpen) {
    CurrencyMgr::Instance().SetGold(1234567);
    EXPECT_EQ(hud->txtMoney->GetText(), "0") << "closed: GoldChange is not heard";
    WindowMgr::Instance().OpenWindow<BattleWindow>();
    // No balance change follows the opening, so the window must read the current balance itself
    // when it opens.
    EXPECT_EQ(hud->txtMoney->GetText(), AcNumMgr::ACNum(1234567, false, 3));
    CurrencyMgr::Instance().SetGold(512);
    EXPECT_EQ(hud->txtMoney->GetText(), "512");
    WindowMgr::Instance().CloseWindow<BattleWindow>();
    CurrencyMgr::Instance().SetGold(9);
    EXPECT_EQ(hud->txtMoney->GetText(), "512");
}

TEST_F(BattleWindowTest, ARiseTicksTheCounterUpAndAFallShowsAtOnce) {
    WindowMgr::Instance().OpenWindow<BattleWindow>();
    CurrencyMgr::Instance().SetGold(600);
    EXPECT_EQ(hud->txtMoney->GetText(), "0") << "the counter starts from where it was";
    Step(18);  // half the tick
    const int mid = std::stoi(hud->txtMoney->GetText());
    // Only the bounds are checked, so the test does not depend on the exact curve of the tick.
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 600);
    Step(30);
    EXPECT_EQ(hud->txtMoney->GetText(), "600");
    CurrencyMgr::Instance().SetGold(150);
    EXPECT_EQ(hud->txtMoney->GetText(), "150") << "a purchase shows at once";
}

TEST_F(BattleWindowTest, DraggingThePlayFieldDrivesTheCameraMessages) {
    WindowMgr::Instance().OpenWindow<BattleWindow>();
    Step();
    Drag({100, 300}, {300, 340}, 4);
    // The least that can arrive is a press, one drag and a release.
    ASSERT_GE(heard.size(), 3u);
    EXPECT_EQ(heard.front().type, SendType::CtrlDown);
    EXPECT_EQ(heard.front().position.x, 100.0f);
    EXPECT_EQ(heard.back().type, SendType::CtrlUp);
    EXPECT_EQ(heard.back().position.x, 300.0f);
    EXPECT_EQ(heard.back().position.y, 340.0f);
    float lastX = 100;
    // Skips the press and the release; writing `i + 1 < size` avoids the unsigned wrap of `size()
    // - 1` on an empty list.
    for (std::size_t i = 1; i + 1 < heard.size(); ++i) {
        EXPECT_EQ(heard[i].type, SendType::CtrlDrag);
        EXPECT_GT(heard[i].position.x, lastX) << "each drag carries the current position";
        lastX = heard[i].position.x;
    }

    heard.clear();
    WindowMgr::Instance().CloseWindow<BattleWindow>();
    Drag({100, 300}, {300, 300}, 2);
    EXPECT_TRUE(heard.empty());
}

TEST_F(BattleWindowTest, CoinFlightsEndAtTheCashIconForCashOnly) {
    WindowMgr::Instance().OpenWindow<BattleWindow>();
    const engine::Vec3 icon = hud->imgMoney->transform().Position();
    EXPECT_EQ(hud->FlyCoinTarget({CurrencyType::Cash, engine::Vec3{1, 2, 3}, 5}).y, icon.y);
    EXPECT_EQ(hud->FlyCoinTarget({CurrencyType::Cash, engine::Vec3{1, 2, 3}, 5}).x, icon.x);
    // Same payload apart from the currency, so the currency alone selects the target.
    const engine::Vec3 other = hud->FlyCoinTarget({CurrencyType::Diamond, engine::Vec3{1, 2, 3}, 5});
    EXPECT_EQ(other.x, 0.0f);
    EXPECT_EQ(other.y, 0.0f);
    EXPECT_EQ(other.z, 0.0f);
    Send::SendMsg(SendType::ShowFlyCoin, {CurrencyType::Cash, engine::Vec3{1, 2, 3}, 5});
}

}  // namespace
}  // namespace winery::test
