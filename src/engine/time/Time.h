// Frame time of the host engine: scaled and unscaled delta, game time, frame count and
// the time scale. The app loop advances it once per frame; everything else only reads it.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    // Seconds of the current frame, multiplied by the time scale.
    static float DeltaTime();
    // Seconds of the current frame, ignoring the time scale.
    static float UnscaledDeltaTime();
    // Scaled seconds since the app started.
    static double GameTime();
    // Unscaled seconds since the app started.
    static double UnscaledTime();
    // Frames begun since the app started; 0 before the first frame.
    static std::int64_t FrameCount();
    static float TimeScale();
    // Negative or non-finite scales are refused and leave the scale unchanged.
    static void SetTimeScale(float scale);

    // Begins a frame of `unscaledDelta` seconds; called by the app loop only.
    static void BeginFrame(float unscaledDelta);
    // Back to the state at process start (fresh world in tests).
    static void Reset();
};

}  // namespace engine
