// For a timer that another component starts partway through a frame, at a moment it knows:
// the start hands the timer the part of the frame after that moment, so the timer's own
// update of that same frame must add nothing more, whether it runs before the start or after
// it. Stages handed on this way take the same play time at any frame rate.
#pragma once

#include <cstdint>

#include "engine/time/Time.h"

namespace engine {

class MidFrameStart {
public:
    // The timer has just been given the rest of the current frame.
    void Mark() { m_frame = Time::FrameCount(); }
    // What the timer adds for this frame: `delta`, or nothing once a start this frame gave it
    // the frame's rest.
    float Delta(float delta) const { return m_frame == Time::FrameCount() ? 0.0f : delta; }

private:
    std::int64_t m_frame = -1;
};

}  // namespace engine
