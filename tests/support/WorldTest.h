// Test fixture: every test gets a fresh world — all singletons and class-wide values
// reset, an empty scene, the bus emptied, a memory store, a manual clock at a fixed
// moment, the real resources, seed 1, and a capture of the log.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/log/Log.h"
#include "engine/time/Clock.h"

namespace winery::test {

// 2026-03-01 12:00:00 UTC.
constexpr double TEST_CLOCK_START = 1772366400.0;

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs `count` frames of `delta` seconds through the app loop.
    void Step(int count = 1, float delta = 1.0f / 60.0f);
    // Runs frames of 1/60 s until `seconds` of unscaled time have passed.
    void Advance(double seconds);
    // Runs frames of `delta` seconds until `done` holds, for at most `limit` seconds of play;
    // the play time it took (the frame rate's own moment of seeing it).
    template <class F>
    double PlayUntil(F done, float delta, double limit) {
        double played = 0;
        while (!done() && played < limit) {
            Step(1, delta);
            played += delta;
        }
        return played;
    }

    engine::ManualClock& Clock() { return *m_clock; }
    engine::LogCapture& Logs() { return *m_log; }

private:
    engine::ManualClock* m_clock = nullptr;
    std::unique_ptr<engine::LogCapture> m_log;
};

// Resets the world as SetUp does; for fixtures that do not derive from WorldTest.
void ResetWorld();

}  // namespace winery::test
