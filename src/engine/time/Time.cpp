/*
 * Advances one process-wide set of frame values, without locking. BeginFrame computes the deltas
 * and totals together and they then hold until the next frame, so a scale set mid-frame changes
 * DeltaTime only from the next BeginFrame.
 */
#include "engine/time/Time.h"

#include <cmath>

namespace engine {

namespace {
struct TimeState {
    float delta = 0;
    float unscaledDelta = 0;
    double gameTime = 0;
    double unscaledTime = 0;
    std::int64_t frameCount = 0;
    float timeScale = 1;
};
TimeState g_time;
}  // namespace

float Time::DeltaTime() { return g_time.delta; }
float Time::UnscaledDeltaTime() { return g_time.unscaledDelta; }
double Time::GameTime() { return g_time.gameTime; }
double Time::UnscaledTime() { return g_time.unscaledTime; }
std::int64_t Time::FrameCount() { return g_time.frameCount; }
float Time::TimeScale() { return g_time.timeScale; }

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) return;
    g_time.timeScale = scale;
}

void Time::BeginFrame(float unscaledDelta) {
    // A bad delta becomes a frame of zero length: the frame still counts, and a NaN never enters
    // the running totals, where it would stay.
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0) unscaledDelta = 0;
    g_time.unscaledDelta = unscaledDelta;
    g_time.delta = unscaledDelta * g_time.timeScale;
    g_time.unscaledTime += unscaledDelta;
    g_time.gameTime += g_time.delta;
    ++g_time.frameCount;
}

void Time::Reset() { g_time = TimeState{}; }

}  // namespace engine
