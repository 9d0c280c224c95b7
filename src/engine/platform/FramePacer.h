// Frame timing of the window player: the measured frame time is clamped (a long stall,
// a breakpoint or a dragged window must not make the game leap ahead in one step), and
// without vertical sync the loop sleeps so it runs no faster than the display's rate (or
// 60 frames a second when the display does not say). Pure arithmetic, so it is tested
// without a window.
#pragma once

namespace engine {

class FramePacer {
public:
    static constexpr double MAX_FRAME_DELTA = 0.1;
    static constexpr int DEFAULT_RATE = 60;

    // `displayRate` in Hz; 0 or less means unknown.
    explicit FramePacer(int displayRate = 0);

    // Frames per second the loop is capped at.
    int TargetRate() const { return m_rate; }
    double TargetInterval() const { return 1.0 / m_rate; }
    // The delta to tick with for a measured frame time (negative times count as 0).
    static float ClampDelta(double measuredSeconds);
    // Seconds to sleep after a frame that started at `frameStart` and ends `now` (both in
    // seconds); 0 when vertical sync already paces the loop or the frame took long enough.
    double SleepFor(double frameStart, double now, bool vSync) const;

private:
    int m_rate = DEFAULT_RATE;
};

}  // namespace engine
