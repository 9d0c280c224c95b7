#include "core/MyBezier.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/WorldTest.h"

namespace winery {
namespace {

using engine::Vec3;

class MyBezierTest : public test::WorldTest {};

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(MyBezierTest, TrackRunsThroughItsPointsAndEndsExactly) {
    const std::vector<Vec3> track = {{0, 0, 0}, {1.3f, 2, 0}, {4, 0.7f, 1}};
    const auto points = MyBezier::GetTrackPoint(track);
    ASSERT_EQ(points.size(), 10u);
    EXPECT_EQ(points.front(), track.front());
    EXPECT_EQ(points.back(), track.back());
    // Every input point is on the curve: t = 1/2 is the middle point of three.
    const auto control = MyBezier::PathControlPointGenerator(track);
    ASSERT_EQ(control.size(), 5u);
    ExpectNear(control[0], {-1.3f, -2, 0});  // mirrored ends
    ExpectNear(control[4], {6.7f, -0.6f, 2});
    ExpectNear(MyBezier::Interp(control, 0.5f), track[1]);
    ExpectNear(MyBezier::Interp(control, 0), track[0]);
    ExpectNear(MyBezier::Interp(control, 1), track[2]);
    // Out-of-range times stay on the ends instead of reading past the control points.
    ExpectNear(MyBezier::Interp(control, -3), track[0]);
    ExpectNear(MyBezier::Interp(control, 7), track[2]);
}

TEST_F(MyBezierTest, ClosedTrackHasNoKinkAtTheJoint) {
    const std::vector<Vec3> loop = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {0, 0, 0}};
    const auto control = MyBezier::PathControlPointGenerator(loop);
    const float h = 1e-3f;
    // Direction leaving the start equals direction arriving at the end.
    const Vec3 leaving = (MyBezier::Interp(control, h) - MyBezier::Interp(control, 0)) / h;
    const Vec3 arriving = (MyBezier::Interp(control, 1) - MyBezier::Interp(control, 1 - h)) / h;
    ExpectNear(leaving, arriving, 0.2f);
    // Half of (second point - second-to-last point) per section, times the four sections.
    ExpectNear(leaving, {8, 0, -8}, 0.2f);
}

TEST_F(MyBezierTest, DegenerateTracks) {
    EXPECT_TRUE(MyBezier::GetTrackPoint({}).empty());
    const auto single = MyBezier::GetTrackPoint({{1, 2, 3}});
    ASSERT_EQ(single.size(), 4u);
    for (const Vec3& p : single) EXPECT_EQ(p, Vec3(1, 2, 3));
    EXPECT_EQ(MyBezier::Interp({}, 0.5f), Vec3());

    MyBezier::baseCount = 5;
    EXPECT_EQ(MyBezier::GetTrackPoint({{0, 0, 0}, {1, 0, 0}}).size(), 11u);
}

}  // namespace
}  // namespace winery
