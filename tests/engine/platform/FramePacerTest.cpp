// Frame timing of the window player: stalls are clamped, bad clock readings never give a
// negative or NaN step, and the loop without vertical sync sleeps to its cap.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/platform/FramePacer.h"

namespace engine {
namespace {

TEST(FramePacer, ClampsMeasuredFrameTimes) {
    struct Case {
        double measured;
        float expected;
    };
    for (const Case& c :
         {Case{0.016, 0.016f}, Case{0.1, 0.1f}, Case{2.5, 0.1f}, Case{0.0, 0.0f}, Case{-0.3, 0.0f},
          Case{std::numeric_limits<double>::quiet_NaN(), 0.0f}, Case{std::numeric_limits<double>::infinity(), 0.1f}})
        EXPECT_FLOAT_EQ(FramePacer::ClampDelta(c.measured), c.expected) << c.measured;
}

TEST(FramePacer, CapsAtTheDisplayRateOrSixty) {
    EXPECT_EQ(FramePacer(0).TargetRate(), 60);
    EXPECT_EQ(FramePacer(-1).TargetRate(), 60);
    EXPECT_EQ(FramePacer(144).TargetRate(), 144);
    const FramePacer pacer(50);
    EXPECT_NEAR(pacer.SleepFor(10.0, 10.005, false), 0.015, 1e-9);
    EXPECT_EQ(pacer.SleepFor(10.0, 10.05, false), 0.0);
    EXPECT_EQ(pacer.SleepFor(10.0, 10.005, true), 0.0);
    // A clock that went backwards does not make the loop sleep for long.
    EXPECT_EQ(pacer.SleepFor(10.0, 9.0, false), 0.0);
}

}  // namespace
}  // namespace engine
