#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace engine {

FramePacer::FramePacer(int displayRate) : m_rate(displayRate > 0 ? displayRate : DEFAULT_RATE) {}

float FramePacer::ClampDelta(double measuredSeconds) {
    // NaN compares false everywhere, so it becomes 0 too.
    if (!(measuredSeconds > 0.0)) return 0.0f;
    return static_cast<float>(std::min(measuredSeconds, MAX_FRAME_DELTA));
}

double FramePacer::SleepFor(double frameStart, double now, bool vSync) const {
    if (vSync) return 0.0;
    const double spent = now - frameStart;
    if (!(spent >= 0.0)) return 0.0;
    return std::max(0.0, TargetInterval() - spent);
}

}  // namespace engine
