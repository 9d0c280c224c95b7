// The reward helicopter: flies in and lands in 4 s (only then tappable and announced), and
// flies back to its spawn point in 4 s when the offer ends; its rotors switch models.
#include <gtest/gtest.h>

#include <string>

#include "core/Payload.h"
#include "core/Send.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "rewards/HelicopterProxy.h"
#include "core/RotateProxy.h"
#include "sdk/Analytics.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

using engine::GameObject;

// Takes the helicopter through one whole visit: hidden, flying in, landed, flying out, hidden
// again. The fixture builds the model, rotor parts, idle effect and spawn point under one root
// before Init(), then counts landing messages through a registered callback. The test steps the
// clock to either side of each time limit and compares the proxy's state, the model's local
// position and the rotor models.
class HelicopterProxyTest : public test::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        root = GameObject::Create("Helicopter");
        root->AddComponent<engine::BoxCollider>();
        GameObject* model = GameObject::Create("Helicopter", &root->transform());
        for (const char* name : {"Cone001", "Cone002"})
            GameObject::Create(name, &model->transform())->AddComponent<RotateProxy>();
        // Unlike the pair above, these two carry no RotateProxy; the landed check reads that
        // component from each rotor's baseModel without a null check.
        for (const char* name : {"Cone", "Cone (1)"}) GameObject::Create(name, &model->transform());
        GameObject::Create("Effect_Idle", &root->transform())->AddComponent<engine::ParticleSystem>();
        GameObject::Create("SpawnPosTr", &root->transform())->transform().SetLocalPosition({10, 5, 10});
        proxy = root->AddComponent<HelicopterProxy>();
        proxy->Init();
        Send::RegisterMsg(SendType::ShowAircraftBtn, BroadcastCallBack(this, "landed", [this](Payload&) { ++landed; }));
    }
    GameObject* root = nullptr;
    HelicopterProxy* proxy = nullptr;
    int landed = 0;
};

TEST_F(HelicopterProxyTest, LandsAfterFourSecondsAndLeavesInFour) {
    EXPECT_FALSE(proxy->model->ActiveSelf());
    EXPECT_FALSE(proxy->Landed());
    proxy->Show();
    EXPECT_TRUE(proxy->model->ActiveSelf());
    Advance(3.5);
    EXPECT_FALSE(proxy->Landed()) << "not tappable before landing";
    EXPECT_EQ(landed, 0);
    // 3.5 + 1 is 4.5 s, past the 4 s flight, and by then the message must have arrived exactly
    // once.
    Advance(1);
    EXPECT_TRUE(proxy->Landed());
    EXPECT_EQ(landed, 1);
    const engine::Vec3 p = proxy->model->transform().LocalPosition();
    EXPECT_NEAR(p.x, 0, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_NEAR(p.z, 0, 1e-4);
    EXPECT_TRUE(proxy->psIdle->gameObject()->ActiveSelf());
    // This has to stop the test on failure, since calling back() on an empty list is undefined.
    ASSERT_FALSE(sdk::Analytics::Events().empty());
    EXPECT_EQ(sdk::Analytics::Events().back()["id"], "ad_FlyCoin_BtnDisplay");
    // Landed, the rotors stand: the blade models show and do not spin.
    for (const auto& rotor : proxy->propellerViews) {
        EXPECT_TRUE(rotor->baseModel->ActiveSelf());
        EXPECT_FALSE(rotor->runModel->ActiveSelf());
        EXPECT_FALSE(rotor->baseModel->GetComponent<RotateProxy>()->Enabled());
    }

    proxy->Hide();
    // Landed() must turn false at once, before any time passes, so the helicopter cannot be tapped
    // while it leaves.
    EXPECT_FALSE(proxy->Landed());
    Advance(0.6);
    for (const auto& rotor : proxy->propellerViews) {
        EXPECT_FALSE(rotor->baseModel->ActiveSelf()) << "the fast rotor takes over after half a second";
        EXPECT_TRUE(rotor->runModel->ActiveSelf());
    }
    // 0.6 + 3.6 is 4.2 s since Hide(), enough for the 4 s flight back to the spawn point, whose
    // local x and z are both 10.
    Advance(3.6);
    EXPECT_FALSE(proxy->model->ActiveSelf());
    const engine::Vec3 q = proxy->model->transform().LocalPosition();
    EXPECT_NEAR(q.x, 10, 1e-3);
    EXPECT_NEAR(q.z, 10, 1e-3);
}

}  // namespace
}  // namespace winery
