#include "engine/platform/FramePacer.h"

#include <algorithm>

namespace engine {

FramePacer::FramePacer(int displayRate) : m_display(displayRate > 0 ? displayRate : DEFAULT_RATE) {}

void FramePacer::SetCap(int framesPerSecond) {
    m_cap = std::max(0, framesPerSecond);
}

int FramePacer::TargetRate() const {
    if (!m_visible) return HIDDEN_RATE;
    return m_cap > 0 ? std::min(m_cap, m_display) : m_display;
}

float FramePacer::ClampDelta(double measuredSeconds) {
    // NaN compares false everywhere, so it becomes 0 too.
    if (!(measuredSeconds > 0.0)) return 0.0f;
    return static_cast<float>(std::min(measuredSeconds, MAX_FRAME_DELTA));
}

double FramePacer::SleepFor(double frameStart, double now, bool vSync) const {
    // Vertical sync waits for the display on every shown frame; below its rate, or while
    // hidden (nothing is shown, so nothing waits), the loop waits for itself.
    if (vSync && m_visible && TargetRate() >= m_display) return 0.0;
    const double spent = now - frameStart;
    if (!(spent >= 0.0)) return 0.0;
    return std::max(0.0, TargetInterval() - spent);
}

}  // namespace engine
