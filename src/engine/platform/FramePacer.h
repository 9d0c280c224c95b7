// Frame timing of the window player: the measured frame time is clamped (a long stall,
// a breakpoint or a dragged window must not make the game leap ahead in one step), and the
// loop waits between frames so it never runs faster than it has to: the display's rate (or
// 60 frames a second when the display does not say), or a lower cap (the battery saver's
// 30) when one is set, and HIDDEN_RATE while nothing can be seen, where frames only advance
// the game. Pure arithmetic, so it is tested without a window.
#pragma once

namespace engine {

class FramePacer {
public:
    static constexpr double MAX_FRAME_DELTA = 0.1;
    static constexpr int DEFAULT_RATE = 60;
    // Logic frames a second while hidden: each advances the game by a whole clamped delta
    // (1 / HIDDEN_RATE = MAX_FRAME_DELTA), so game time keeps pace with the clock.
    static constexpr int HIDDEN_RATE = 10;

    // `displayRate` in Hz; 0 or less means unknown.
    explicit FramePacer(int displayRate = 0);

    // At most `framesPerSecond` (0 or less: no cap below the display's rate).
    void SetCap(int framesPerSecond);
    // Whether anything can be seen; while not, the loop runs at HIDDEN_RATE.
    void SetVisible(bool visible) { m_visible = visible; }

    // Frames per second the loop is paced to.
    int TargetRate() const;
    double TargetInterval() const { return 1.0 / TargetRate(); }
    // The delta to tick with for a measured frame time (negative times count as 0).
    static float ClampDelta(double measuredSeconds);
    // Seconds to wait after a frame that started at `frameStart` and ends `now` (both in
    // seconds); 0 when vertical sync already paces the loop at the target rate, or the
    // frame took long enough.
    double SleepFor(double frameStart, double now, bool vSync) const;

private:
    int m_display = DEFAULT_RATE;
    int m_cap = 0;
    bool m_visible = true;
};

}  // namespace engine
