// The floating bonus: shows only while something is earned, offers about five minutes of
// income, leaves by itself 30 s after it appeared and opens the reward offer when tapped.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "rewards/FlyRewardProxy.h"
#include "rewards/RewardsWorld.h"
#include "winery/MachineMgr.h"

namespace winery {
namespace {

using engine::GameObject;

// Follows the floating bonus from appearance to departure and checks the path it drifts along. The
// fixture builds a small object tree by hand, adds the proxy to its root and initialises it, so
// its tests start from Show() and move time on with Advance(). The path test needs no world,
// because GetMovePath is static and works on plain vectors.
class FlyRewardProxyTest : public test::RewardsWorld {
protected:
    void SetUp() override {
        RewardsWorld::SetUp();
        bonus = GameObject::Create("FlyReward");
        GameObject* button = GameObject::Create("Button", &bonus->transform());
        button->AddComponent<engine::Button>();
        GameObject* fly = GameObject::Create("fly", &button->transform());
        for (const char* look : {"Bonus_1", "Bonus_2", "Bonus_3"}) GameObject::Create(look, &fly->transform());
        proxy = bonus->AddComponent<FlyRewardProxy>();
        proxy->Init();
    }
    // The result of Find() is used unchecked, so name must be one of the three looks created in
    // SetUp().
    GameObject* Look(const char* name) {
        return bonus->transform().Find(std::string("Button/fly/") + name)->gameObject();
    }
    GameObject* bonus = nullptr;
    FlyRewardProxy* proxy = nullptr;
};

TEST_F(FlyRewardProxyTest, DriftsForThirtySecondsThenLeaves) {
    EXPECT_FALSE(bonus->ActiveSelf());
    proxy->Show();
    ASSERT_TRUE(bonus->ActiveSelf());
    const double income = MachineMgr::Instance().GetSecondIncome();
    // Five minutes are 300 seconds of income, with five seconds of slack each way: at 2 a second,
    // 590 to 610 passes.
    EXPECT_GE(proxy->reward, income * 295);
    EXPECT_LE(proxy->reward, income * 305);
    EXPECT_TRUE(Look("Bonus_3")->ActiveSelf());
    EXPECT_FALSE(Look("Bonus_1")->ActiveSelf());
    Advance(29);
    EXPECT_TRUE(proxy->inFly);
    // 29 + 1.5 is 30.5 s after Show(), just past the limit; the object itself must be off by 33 s.
    Advance(1.5);
    EXPECT_FALSE(proxy->inFly);
    EXPECT_TRUE(proxy->isRecycle);
    Advance(2.5);
    EXPECT_FALSE(bonus->ActiveSelf());
    const engine::Vec3 p = bonus->transform().Position();
    EXPECT_NEAR(p.x, proxy->spawnPos.x * static_cast<float>(proxy->dir), 1e-3) << "leaves on the side of dir";
}

TEST_F(FlyRewardProxyTest, ATapOpensTheOffer) {
    proxy->Show();
    Advance(3);
    ASSERT_TRUE(proxy->btnReward->Click());
    EXPECT_FALSE(bonus->ActiveSelf());
    EXPECT_FALSE(proxy->inFly);
    Run(R"({"cmd":"frames","n":1})");
    EXPECT_TRUE(IsOpen("FlyRewardWindow"));
}

TEST(FlyRewardPathTest, ThePathWobblesAroundOnePointTwoTimesTheStartHeight) {
    const engine::Vec3 start{2, 3, 100}, end{-2, 0, 100};
    const auto path = FlyRewardProxy::GetMovePath(start, end, 5);
    ASSERT_EQ(path.size(), 5u);
    EXPECT_FLOAT_EQ(path.front().x, 2);
    EXPECT_FLOAT_EQ(path.front().y, 3 * 1.2f);
    EXPECT_EQ(path.back(), end);
    // The inner points alternate around 3.6: point 1 must lie within 3.65 to 3.75, point 2 within
    // 3.45 to 3.55. The 1e-5 absorbs float rounding.
    for (int i = 1; i < 4; ++i) {
        const float off = path[static_cast<std::size_t>(i)].y - 3 * 1.2f;
        if (i % 2 == 1) {
            EXPECT_TRUE(off >= 0.05f - 1e-5f && off <= 0.15f + 1e-5f) << i;
        } else {
            EXPECT_TRUE(off <= -0.05f + 1e-5f && off >= -0.15f - 1e-5f) << i;
        }
        // Each step is a fifth of the 4 units across, so x runs 2, 1.2, 0.4, -0.4 and then ends at
        // -2.
        EXPECT_NEAR(path[static_cast<std::size_t>(i)].x, 2 - 0.8f * static_cast<float>(i), 1e-4);
    }
}

}  // namespace
}  // namespace winery
