// The small view effects: the counting label (jumps for small changes and after being
// shown, counts with truncated steps otherwise), the constant spin and the size pulse.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "screens/AnimText.h"
#include "core/RotateProxy.h"
#include "screens/ScaleProxy.h"
#include "support/WorldTest.h"

namespace winery::test {
namespace {

class ViewEffectsTest : public WorldTest {};

TEST_F(ViewEffectsTest, AnimTextJumpsFirstAndForSmallChangesAndCountsOtherwise) {
    auto* label = engine::GameObject::Create("Label")->AddComponent<AnimText>();
    label->SetHeadStr("x");
    label->SetTarget(100);
    EXPECT_EQ(label->GetText(), "x100") << "the first change jumps";
    label->SetTarget(102);
    EXPECT_EQ(label->GetText(), "x102") << "a change of at most 3 jumps";
    label->SetTarget(202);
    EXPECT_EQ(label->GetText(), "x102");
    Step(6, 1.0f / 30);  // 0.2 of the 0.5 s count
    EXPECT_EQ(label->curValue, 102 + static_cast<int>(100 * (label->curAnimTime / 0.5f)));
    EXPECT_GT(label->curValue, 102);
    EXPECT_LT(label->curValue, 202);
    Step(10, 1.0f / 30);
    EXPECT_EQ(label->GetText(), "x202");
    EXPECT_EQ(label->curValue, 202);
}

TEST_F(ViewEffectsTest, AnimTextJumpsAgainAfterBeingHidden) {
    engine::GameObject* go = engine::GameObject::Create("Label");
    auto* label = go->AddComponent<AnimText>();
    label->SetTarget(10);
    label->SetTarget(500);
    Step(3);
    go->SetActive(false);
    go->SetActive(true);
    label->SetTarget(900);
    EXPECT_EQ(label->GetText(), "900");
}

TEST_F(ViewEffectsTest, ScaleProxyPulsesBetweenItsLimits) {
    engine::GameObject* go = engine::GameObject::Create("Pulse");
    go->transform().SetLocalScale({1, 1, 1});
    auto* pulse = go->AddComponent<ScaleProxy>();
    pulse->minScale = 0.9f;
    pulse->maxScale = 1.1f;
    pulse->speed = 0.4f;
    float lo = 10, hi = 0;
    int turns = 0;
    bool growing = true;
    for (int i = 0; i < 120; ++i) {  // two seconds at 60 frames
        Step();
        const float s = go->transform().LocalScale().x;
        EXPECT_FLOAT_EQ(go->transform().LocalScale().y, s);
        lo = std::min(lo, s);
        hi = std::max(hi, s);
        if (pulse->isScale != growing) ++turns, growing = pulse->isScale;
    }
    const float step = 0.4f / 60;
    EXPECT_NEAR(hi, 1.1f, step + 1e-4f);
    EXPECT_NEAR(lo, 0.9f, step + 1e-4f);
    // Up 0.1 in a quarter second, then 0.5 s each way: four turns in two seconds.
    EXPECT_EQ(turns, 4);
}

TEST_F(ViewEffectsTest, RotateProxySpinsAboutItsOwnAxes) {
    engine::GameObject* go = engine::GameObject::Create("Prop");
    go->transform().SetLocalEulerAngles({90, 0, 0});
    go->AddComponent<RotateProxy>()->speed = {0, 0, 90};
    Step(60);  // one second: a quarter turn about the tilted object's own z
    const engine::Quat expected = engine::Quat::Euler({90, 0, 0}) * engine::Quat::Euler({0, 0, 90});
    const engine::Quat q = go->transform().LocalRotation();
    const float dot = std::abs(q.x * expected.x + q.y * expected.y + q.z * expected.z + q.w * expected.w);
    EXPECT_NEAR(dot, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace winery::test
