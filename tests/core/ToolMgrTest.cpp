/*
 * Exercises the ToolMgr helpers for random draws, number and colour conversion, angles, curves,
 * delayed calls, camera rays and clip lengths. The tests mostly feed small literal inputs to
 * static functions and compare with hand-worked results; the delay, ray and animator tests first
 * build state in the test world. That world's log is part of the contract, so some tests check
 * message text or counts as well as the returned value. Random helpers are judged by counts over
 * thousands of draws, not by a fixed sequence.
 */
#include "core/ToolMgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "core/CoDelegator.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/resources/Layers.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

using engine::Vec3;

class ToolMgrTest : public test::WorldTest {};

// Uses an absolute tolerance per component, because a 90-degree turn computed in floats leaves a
// tiny residue where the exact answer is 0.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST_F(ToolMgrTest, RangeWithMaxCoversBothEndsEvenly) {
    std::map<int, int> seen;
    // A fair draw gives about 1000 hits per value with a standard deviation near 26, so a margin
    // of 120 leaves room for chance but still shows a skewed end.
    for (int i = 0; i < 3000; ++i) ++seen[ToolMgr::Instance().RangeWithMax(1, 3)];
    ASSERT_EQ(seen.size(), 3u);
    for (const auto& [value, count] : seen) {
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 3);
        EXPECT_NEAR(count, 1000, 120) << value;
    }
    EXPECT_EQ(ToolMgr::RangeWithMax(5, 5), 5);
}

TEST_F(ToolMgrTest, LerpTruncatesAndClamps) {
    struct Case {
        int a, b;
        float t;
        int expected;
    };
    // The fraction is dropped toward zero: 5.5 becomes 5 and -5.5 becomes -5, not -6. A t outside
    // 0 to 1 is clamped to the nearer end. The last row needs more precision than float has:
    // 2147483600 + 47 * 0.99 is about 2147483646.53, while floats of that size lie 128 apart.
    const std::vector<Case> cases = {
        {0, 10, 0.55f, 5},
        {0, -10, 0.55f, -5},
        {3, 9, 1.2f, 9},
        {3, 9, -0.5f, 3},
        {3, 9, 0.999f, 8},
        {-2000000000, 2000000000, 0.5f, 0},  // the difference does not fit an int
        {2147483600, 2147483647, 0.99f, 2147483646},
    };
    for (const Case& c : cases) EXPECT_EQ(ToolMgr::Lerp(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
    EXPECT_EQ(ToolMgr::Lerp(std::int64_t{0}, std::int64_t{10000000000}, 0.5f), 5000000000);
    // This span does not fit a signed 64-bit integer either; the exact midpoint is -0.5, which
    // truncates to 0.
    EXPECT_EQ(ToolMgr::Lerp(INT64_MIN, INT64_MAX, 0.5f), 0);
    EXPECT_EQ(ToolMgr::Lerp(0, 10, std::nanf("")), 0);
}

TEST_F(ToolMgrTest, HtmlColours) {
    const engine::Color blue = ToolMgr::HexToColor("#0090FF");
    EXPECT_FLOAT_EQ(blue.r, 0);
    EXPECT_NEAR(blue.g, 0.5647f, 1e-4f);
    EXPECT_FLOAT_EQ(blue.b, 1);
    EXPECT_FLOAT_EQ(blue.a, 1);
    EXPECT_EQ(ToolMgr::HexToColor("#fff"), engine::Color(1, 1, 1, 1));
    // Eight digits carry alpha in the last pair: 0x80 is 128.
    EXPECT_EQ(ToolMgr::HexToColor("#FF000080").a, 128.0f / 255.0f);
    EXPECT_EQ(ToolMgr::HexToColor("Red"), engine::Color(1, 0, 0, 1));
    EXPECT_TRUE(Logs().Lines().empty());

    for (const std::string bad : {"BFBFBF", "#BFBFB", "#GGGGGG", "", "#"}) {
        // Clearing first lets the exact comparison below see just this input's single error.
        Logs().Clear();
        EXPECT_EQ(ToolMgr::HexToColor(bad), engine::Color(0, 0, 0, 0)) << bad;
        EXPECT_EQ(Logs().Texts(engine::LogLevel::Error), std::vector<std::string>{"Hex " + bad + " To Color Failed!"});
    }
    // The way back yields six upper-case digits without hash or alpha, and must land on the same
    // byte: 0x90 becomes 144/255 and has to return as 144.
    for (const std::string hex : {"BFBFBF", "0090FF", "FF8900", "55FF00"})
        EXPECT_EQ(ToolMgr::ColorToHex(ToolMgr::HexToColor("#" + hex)), hex);
}

TEST_F(ToolMgrTest, SignedAnglesAndRotations) {
    // The cross product of x and z points along -y. Against the +y axis the 90 degrees are
    // reported as 360 - 90 = 270, against -y as 90. By the same rule equal directions give 360,
    // not 0.
    EXPECT_NEAR(ToolMgr::SignedAngleBetween({1, 0, 0}, {0, 0, 1}, {0, 1, 0}), 270, 1e-3f);
    EXPECT_NEAR(ToolMgr::SignedAngleBetween({1, 0, 0}, {0, 0, 1}, {0, -1, 0}), 90, 1e-3f);
    EXPECT_FLOAT_EQ(ToolMgr::SignedAngleBetween({1, 0, 0}, {1, 0, 0}, {0, 1, 0}), 360);
    EXPECT_NEAR(ToolMgr::SignedAngleBetween({1, 0, 0}, {-1, 0, 0}, {0, 1, 0}), 180, 1e-3f);

    // The flag picks the x-z plane when true and x-y when false; the remaining coordinate comes
    // from the centre, so the 5 here is replaced by 0. In the third case the offset (2, 0) turns
    // into (0, -2), hence z = 2 - 2 = 0.
    ExpectNear(ToolMgr::GetRotPos({1, 5, 0}, {0, 0, 0}, 90, true), {0, 0, 1});
    ExpectNear(ToolMgr::GetRotPos({3, 1, 7}, {2, 1, 2}, 90, false), {2, 2, 2});
    ExpectNear(ToolMgr::GetRotPos({4, 0, 2}, {2, 3, 2}, -90, true), {2, 3, 0});
}

TEST_F(ToolMgrTest, RandomListHelpers) {
    EXPECT_EQ(ToolMgr::RandomRange({7}), 7);
    for (int i = 0; i < 50; ++i) {
        const int v = ToolMgr::RandomRange({2, 4});
        EXPECT_TRUE(v >= 2 && v <= 4) << v;
    }
    EXPECT_EQ(ToolMgr::RandomRange({}), 0);

    std::vector<std::string> bag = {"a", "b", "c"};
    std::vector<std::string> drawn;
    while (auto v = ToolMgr::RandomAndRemove(bag)) drawn.push_back(*v);
    // The draw order is random, so sorting is needed to show that nothing was lost or drawn twice.
    std::sort(drawn.begin(), drawn.end());
    EXPECT_EQ(drawn, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Logs().Count("getrandom list is null"), 2u);  // the empty RandomRange and the last draw

    EXPECT_EQ(ToolMgr::RandomByWeight<int>({}, {}), std::nullopt);
    EXPECT_EQ(ToolMgr::RandomByWeight<int>({9}, {}), 9);
    EXPECT_EQ(ToolMgr::RandomByWeight<int>({4, 5}, {1}), 4);
    EXPECT_TRUE(Logs().Contains("list and weight count is unique"));
    // Without a positive weight there is no result, so callers must test the optional before
    // dereferencing it.
    EXPECT_EQ(ToolMgr::RandomByWeight<int>({4, 5}, {0, 0}), std::nullopt);
    std::map<int, int> seen;
    // The weights add up to 4, so 4000 draws should split into about 1000 and 3000.
    for (int i = 0; i < 4000; ++i) ++seen[*ToolMgr::RandomByWeight<int>({1, 2, 3}, {1, 0, 3})];
    // Looked up with count(), since seen[2] would insert the key being checked for absence.
    EXPECT_EQ(seen.count(2), 0u);
    EXPECT_NEAR(seen[1], 1000, 120);
    EXPECT_NEAR(seen[3], 3000, 120);
}

TEST_F(ToolMgrTest, CurvesAndPointLists) {
    EXPECT_DOUBLE_EQ(ToolMgr::GetCountCost1(10, 2, 3, 1), 19);
    EXPECT_DOUBLE_EQ(ToolMgr::GetCountCost2(10, 2, 3, 1), 21);
    EXPECT_DOUBLE_EQ(ToolMgr::GetCountCost1(10, 2, 0, 1), 9);
    EXPECT_DOUBLE_EQ(ToolMgr::GetCountCost2(10, 2, 0, 1), 9);

    // Points are sampled at t = i / 4, so index 2 is 0.5 * (1, 2) + 0.25 * (2, 0) = (1, 1).
    const auto curve = ToolMgr::Bezier({0, 0, 0}, {1, 2, 0}, {2, 0, 0}, 4);
    ASSERT_EQ(curve.size(), 4u);
    ExpectNear(curve[0], {0, 0, 0});
    ExpectNear(curve[2], {1, 1, 0});  // t = 0.5
    ExpectNear(curve[3], {2, 0, 0});  // the last point is the end itself
    EXPECT_TRUE(ToolMgr::Bezier({}, {}, {}, 0).empty());

    const auto circle = ToolMgr::GetCirclePoint({1, 1}, 2, 4);
    ASSERT_EQ(circle.size(), 4u);
    // Points start straight above the centre and go clockwise, here in steps of 90 degrees.
    EXPECT_NEAR(circle[0].x, 1, 1e-5f);
    EXPECT_NEAR(circle[0].y, 3, 1e-5f);
    EXPECT_NEAR(circle[1].x, 3, 1e-5f);
    EXPECT_NEAR(circle[1].y, 1, 1e-5f);

    EXPECT_EQ(ToolMgr::GetLangDesc(10), "English");
    EXPECT_EQ(ToolMgr::GetLangDesc(40), "简体中文");
    // An id without a language falls back to English.
    EXPECT_EQ(ToolMgr::GetLangDesc(-3), "English");
}

TEST_F(ToolMgrTest, DelayCallBackWaitsGameTime) {
    int calls = 0;
    ToolMgr::DelayCallBack([&calls] { ++calls; }, 0.5f);
    // Adding 100 makes a callback that survives its stop stand out in the total.
    const engine::RoutineHandle stopped = ToolMgr::DelayCallBack([&calls] { calls += 100; }, 0.5f);
    ToolMgr::DelayCallBack(nullptr, 0.1f);
    CoDelegator::StopCoroutineEx(stopped);
    Advance(0.4);
    EXPECT_EQ(calls, 0);
    Advance(0.2);
    EXPECT_EQ(calls, 1);
}

TEST_F(ToolMgrTest, RayToPointHitsOnlyTheNamedLayerThroughTheCamera) {
    auto* camGo = engine::GameObject::Create("Camera");
    camGo->transform().SetPosition({0, 10, 0});
    camGo->transform().SetEulerAngles({90, 0, 0});  // looking straight down
    auto* cam = camGo->AddComponent<engine::Camera>();
    auto* box = engine::GameObject::Create("Box");
    box->AddComponent<engine::BoxCollider>();
    const engine::Vec2 centre{270, 480};  // the middle of the 540x960 headless screen

    // The same geometry is tried on the wrong layer first, so this miss comes from the layer
    // filter and not from the aim.
    box->SetLayer(*engine::Layers::NameToLayer("Default"));
    EXPECT_FALSE(ToolMgr::RayToPoint(centre, 100, "Ray", cam));
    box->SetLayer(*engine::Layers::NameToLayer("Ray"));
    // The ray drops from height 10 to the top face at 0.5, a distance of 9.5: within 100, but out
    // of reach for the length of 5 below.
    const auto hit = ToolMgr::RayToPoint(centre, 100, "Ray", cam);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->y, 0.5f, 1e-4) << "the top face of the unit box";
    EXPECT_FALSE(ToolMgr::RayToPoint(centre, 5, "Ray", cam)) << "beyond RAY_DIS";
    EXPECT_FALSE(ToolMgr::RayToPoint(centre, 100, "Ray", nullptr));
}

TEST_F(ToolMgrTest, GetAnimatorClipTimeReadsTheClipOrZero) {
    auto* anim = engine::GameObject::Create("Crane")->AddComponent<engine::Animator>();
    anim->AddClip("Unload", 2.5f);
    EXPECT_FLOAT_EQ(ToolMgr::GetAnimatorClipTime(anim, "Unload"), 2.5f);
    EXPECT_EQ(ToolMgr::GetAnimatorClipTime(anim, "Missing"), 0.0f);
    EXPECT_EQ(ToolMgr::GetAnimatorClipTime(nullptr, "Unload"), 0.0f);
}

}  // namespace
}  // namespace winery
