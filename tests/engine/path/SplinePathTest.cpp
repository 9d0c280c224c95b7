/*
 * Checks how a spline path measures itself and places things along it: total length, position and
 * rotation at a distance, and an object that rides the path. Four of the five tests build their
 * paths through MakePath and compare samples with numbers worked out by hand; the other builds
 * path and rider from a JSON template. Distances are arc lengths in world units, so the object's
 * scale counts towards them. Step advances the test world, and with it the rider.
 */
#include "engine/path/SplinePath.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/resources/ObjectTemplate.h"
#include "engine/scene/GameObject.h"
#include "support/WorldTest.h"

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Brings a yaw into the range 0 to 360. fmod keeps the sign of its input, so 360 is added first
// and -90 becomes 270; a heading just below zero comes out near 360.
float Yaw(Vec3 euler) {
    return std::fmod(euler.y + 360.0f, 360.0f);
}

class SplinePathTest : public winery::test::WorldTest {
protected:
    // The object keeps its default placement, so the points given are also the expected world
    // positions. The mode is set after the points, and a length read later must reflect both
    // calls.
    SplinePath* MakePath(std::vector<Vec3> points, bool closed = false, SplineMode mode = SplineMode::CatmullRom) {
        GameObject* go = GameObject::Create("LoadingSpline");
        auto* path = go->AddComponent<SplinePath>();
        path->SetPoints(std::move(points), closed);
        path->SetMode(mode);
        return path;
    }
};

TEST_F(SplinePathTest, LengthOfKnownShapes) {
    struct Case {
        const char* label;
        std::vector<Vec3> points;
        bool closed;
        SplineMode mode;
        float length, tolerance;
    };
    std::vector<Vec3> circle;
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * 2.0f * PI / 12.0f;
        // Twelve points at radius 2, so the circumference is 4π, about 12.566. Straight chords
        // would add up to only about 12.423, outside the 0.02 tolerance, so the curve must bulge
        // between its points.
        circle.push_back({2.0f * std::sin(a), 0, 2.0f * std::cos(a)});
    }
    const Case cases[] = {
        {"straight polyline", {{0, 0, 0}, {3, 0, 0}, {3, 0, 4}, {0, 0, 4}}, false, SplineMode::Linear, 10.0f, 1e-4f},
        {"closed straight square", {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, true, SplineMode::Linear, 4.0f, 1e-4f},
        {"evenly spaced points on a line",
         {{0, 0, 0}, {0, 0, 1.5f}, {0, 0, 3}, {0, 0, 4.5f}},
         false,
         SplineMode::CatmullRom,
         4.5f,
         1e-4f},
        {"curve through points on a circle", circle, true, SplineMode::CatmullRom, 4.0f * PI, 0.02f},
        {"circle given with its first point repeated",
         [&] {
             // The thirteenth point coincides with the first, so closing the path adds a stretch
             // of no length and the total must stay the same.
             auto c = circle;
             c.push_back(circle.front());
             return c;
         }(),
         true, SplineMode::CatmullRom, 4.0f * PI, 0.02f},
        {"one point", {{1, 2, 3}}, false, SplineMode::CatmullRom, 0.0f, 0.0f},
        {"no points", {}, false, SplineMode::CatmullRom, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SplinePath* path = MakePath(c.points, c.closed, c.mode);
        EXPECT_NEAR(path->TotalLength(), c.length, c.tolerance);
    }
}

TEST_F(SplinePathTest, PositionsAtTheEndsAndAlongTheWay) {
    SplinePath* curve = MakePath({{0, 0, 0}, {2, 0, 1}, {4, 0, 0}, {6, 0, 3}});
    const float length = curve->TotalLength();
    ExpectNear(curve->GetPositionAtDistance(0), {0, 0, 0}, 1e-5f);
    ExpectNear(curve->GetPositionAtDistance(length), {6, 0, 3}, 1e-4f);
    ExpectNear(curve->GetPositionAtDistance(-3), {0, 0, 0}, 1e-5f);  // clamped on an open path
    ExpectNear(curve->GetPositionAtDistance(length + 3), {6, 0, 3}, 1e-4f);
    // The curve passes through its points, and distances are arc lengths: halfway along a
    // symmetric middle stretch is its middle.
    SplinePath* line = MakePath({{0, 0, 0}, {3, 0, 0}, {3, 0, 4}}, false, SplineMode::Linear);
    ExpectNear(line->GetPositionAtDistance(3), {3, 0, 0}, 1e-5f);
    ExpectNear(line->GetPositionAtDistance(5), {3, 0, 2}, 1e-5f);
    ExpectNear(line->GetPositionAtDistance(1.5f), {1.5f, 0, 0}, 1e-5f);

    // Distances are arc lengths even where the curve runs unevenly fast: along unevenly
    // spaced points on a line, distance d is the point d along it.
    SplinePath* uneven = MakePath({{0, 0, 0}, {0, 0, 1}, {0, 0, 3}, {0, 0, 4}});
    EXPECT_NEAR(uneven->TotalLength(), 4.0f, 1e-4f);
    // Quarter steps are exact in binary floating point, so the loop does reach 4.0 and samples the
    // end too.
    for (float d = 0; d <= 4.0f; d += 0.25f) ExpectNear(uneven->GetPositionAtDistance(d), {0, 0, d}, 2e-3f);

    // A closed path wraps round.
    SplinePath* loop = MakePath({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, true, SplineMode::Linear);
    // The perimeter is 4, so 4.5 wraps to 0.5 on the first side, and -0.5 wraps to 3.5, halfway
    // along the closing side back to the start.
    ExpectNear(loop->GetPositionAtDistance(4.5f), {0.5f, 0, 0}, 1e-5f);
    ExpectNear(loop->GetPositionAtDistance(-0.5f), {0, 0, 0.5f}, 1e-5f);
}

TEST_F(SplinePathTest, EulerAnglesFaceAlongTheTangent) {
    SplinePath* line = MakePath({{0, 0, 0}, {3, 0, 0}, {3, 0, -4}, {0, 0, -4}}, false, SplineMode::Linear);
    struct Case {
        float distance, yaw;
    };
    // The legs head along +x, -z and -x and cover distances 0 to 3, 3 to 7 and 7 to 10. The
    // samples stay clear of the corners, where the heading jumps.
    for (const Case c : {Case{1.0f, 90.0f}, Case{5.0f, 180.0f}, Case{8.5f, 270.0f}}) {
        SCOPED_TRACE(c.distance);
        const Vec3 e = line->GetEulerAtDistance(c.distance);
        EXPECT_NEAR(Yaw(e), c.yaw, 1e-2f);
        EXPECT_NEAR(std::fmod(e.x + 360.0f, 360.0f), 0.0f, 1e-2f);
    }
    // On a curve the heading matches the direction between nearby samples.
    SplinePath* curve = MakePath({{0, 0, 0}, {2, 0.5f, 1}, {4, 0, 0}, {6, 1, 3}});
    for (const float d : {0.3f, 2.0f, 4.1f, 6.0f}) {
        SCOPED_TRACE(d);
        // Two samples 0.02 apart, centred on d, approximate the tangent from positions alone,
        // independently of the rotation being checked.
        const Vec3 ahead = curve->GetPositionAtDistance(d + 0.01f) - curve->GetPositionAtDistance(d - 0.01f);
        const Vec3 forward = curve->GetRotationAtDistance(d) * Vec3::Forward();
        ExpectNear(forward, ahead.Normalized(), 2e-3f);
        const Vec3 up = curve->GetRotationAtDistance(d) * Vec3::Up();
        EXPECT_GT(up.y, 0.0f);  // upright, not rolled over
    }
}

TEST_F(SplinePathTest, FollowsTheObjectsPlacementAndTemplatesSetThePoints) {
    const auto tpl = ObjectTemplate::Parse(
        R"({"version":1,"root":{"name":"ProductLine","transform":{"position":[10,0,0],"scale":[2,2,2]},
        "components":[{"type":"SplinePath","fields":{"points":[[0,0,0],[1,0,0],[1,0,1]],"mode":"Linear"}}],
        "children":[{"name":"Follower","components":[{"type":"SplineFollower","fields":{"distance":3}}]}]}})",
        "Prefab/Machine/Line.json");
    ASSERT_TRUE(tpl);
    GameObject* root = tpl->Instantiate();
    auto* path = root->GetComponent<SplinePath>();
    // The local length of 1 + 1 is doubled by the scale to 4. World distance 2 is therefore the
    // local corner (1,0,0), placed at x = 10 + 2 = 12.
    EXPECT_NEAR(path->TotalLength(), 4.0f, 1e-4f);
    ExpectNear(path->GetPositionAtDistance(2), {12, 0, 0}, 1e-5f);
    Step();  // the follower takes its place on its first frame
    GameObject* follower = root->transform().Find("Follower")->gameObject();
    ExpectNear(follower->transform().Position(), {12, 0, 1}, 1e-4f);

    root->transform().SetPosition({0, 0, 0});  // moved: the path goes with it
    ExpectNear(path->GetPositionAtDistance(2), {2, 0, 0}, 1e-5f);
}

TEST_F(SplinePathTest, FollowerPlacedAtADistanceAndMovingAtItsSpeed) {
    SplinePath* path = MakePath({{0, 0, 0}, {4, 0, 0}}, false, SplineMode::Linear);
    // The follower is a child of the path's object and is given no path, so the check on Path()
    // expects it to find its parent's.
    GameObject* go = GameObject::Create("Follower", &path->gameObject()->transform());
    auto* follower = go->AddComponent<SplineFollower>();
    EXPECT_EQ(follower->Path(), path);
    follower->SetDistance(1.0f);  // at once, for sampling
    ExpectNear(go->transform().Position(), {1, 0, 0}, 1e-5f);
    EXPECT_NEAR(Yaw(go->transform().EulerAngles()), 90.0f, 1e-2f);
    EXPECT_FLOAT_EQ(follower->Progress(), 0.25f);

    follower->speed = 2.0f;
    follower->moving = true;
    // At speed 2, sixty steps of a sixtieth of a second cover 2 units: 1 + 2 = 3. Sixty more would
    // reach 5, but the open path ends at 4.
    Step(60);
    EXPECT_NEAR(follower->distance, 3.0f, 1e-3f);
    Step(60);
    EXPECT_FLOAT_EQ(follower->distance, 4.0f);  // stops at the end
    EXPECT_FALSE(follower->moving);
    ExpectNear(go->transform().Position(), {4, 0, 0}, 1e-5f);

    // Bound to another path explicitly, and round a closed one.
    SplinePath* ring = MakePath({{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}}, true, SplineMode::Linear);
    // Stopping at the end cleared moving and left distance at 4, so both are set anew for the
    // ring.
    follower->SetPath(ring);
    follower->SetDistance(0);
    follower->moving = true;
    Step(150);  // 5 units round a ring of 4
    EXPECT_NEAR(follower->distance, 1.0f, 1e-3f);
    EXPECT_TRUE(follower->moving);
    ExpectNear(go->transform().Position(), {1, 0, 0}, 1e-3f);
}

}  // namespace
}  // namespace engine
