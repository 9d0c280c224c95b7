// Frame timing of the window player: stalls are clamped, bad clock readings never give a
// negative or NaN step, the loop without vertical sync sleeps to its cap, the battery
// saver's cap lowers the rate (never raises it), and a hidden window ticks slowly.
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

TEST(FramePacer, BatterySaverCapsTheRateAndAHiddenWindowTicksSlowly) {
    struct Case {
        int display, cap;
        bool visible;
        int rate;
    };
    for (const Case& c : {Case{60, 0, true, 60}, Case{60, 30, true, 30}, Case{144, 30, true, 30},
                          Case{24, 30, true, 24}, Case{60, -5, true, 60}, Case{60, 0, false, FramePacer::HIDDEN_RATE},
                          Case{60, 30, false, FramePacer::HIDDEN_RATE}}) {
        FramePacer pacer(c.display);
        pacer.SetCap(c.cap);
        pacer.SetVisible(c.visible);
        EXPECT_EQ(pacer.TargetRate(), c.rate) << c.display << " Hz, cap " << c.cap << ", visible " << c.visible;
    }
    // A hidden tick advances the game by as much time as it waits: game time keeps pace.
    EXPECT_DOUBLE_EQ(1.0 / FramePacer::HIDDEN_RATE, FramePacer::MAX_FRAME_DELTA);

    // Vertical sync paces shown frames at the display's rate, but not below it or hidden.
    FramePacer pacer(60);
    EXPECT_EQ(pacer.SleepFor(1.0, 1.004, true), 0.0);
    pacer.SetCap(30);
    EXPECT_NEAR(pacer.SleepFor(1.0, 1.004, true), 1.0 / 30 - 0.004, 1e-9);
    pacer.SetCap(0);
    pacer.SetVisible(false);
    EXPECT_NEAR(pacer.SleepFor(1.0, 1.004, true), 0.1 - 0.004, 1e-9);
}

}  // namespace
}  // namespace engine
