// Desktop stand-ins for touch gestures, fed into the input injection API: the mouse wheel
// and a modifier-drag become a two-finger pinch, so zooming works without a touch screen.
// The window player calls it for mouse and wheel events and once a frame.
//
// Decisions:
// - One wheel notch is one short pinch spread over three frames (fingers down, fingers
//   move, fingers up), so every notch is seen as exactly one pinch step; notches that
//   arrive meanwhile queue up. Wheel up spreads the fingers (zoom in), down pinches them.
// - A modifier-drag mirrors a second finger about the screen centre: dragging away from
//   the centre spreads, towards it pinches. The mouse is no finger during such a drag.
// - The synthetic fingers have ids PINCH_FINGER_A and PINCH_FINGER_B, above any real
//   finger the window player numbers.
#pragma once

#include "engine/math/Math.h"

namespace engine {

class DesktopGestures {
public:
    static constexpr int PINCH_FINGER_A = 1000;
    static constexpr int PINCH_FINGER_B = 1001;
    static constexpr float WHEEL_PINCH_HALF_SPAN = 150.0f;  // pixels from the centre to each finger
    static constexpr float WHEEL_PINCH_STEP = 0.25f;        // relative change of the span per notch

    // The left button went down at `p` (pixels, bottom-left origin); `pinchModifier` held.
    void MouseDown(Vec2 p, bool pinchModifier, Vec2 screenCentre);
    void MouseMove(Vec2 p);
    void MouseUp(Vec2 p);
    // Wheel notches at `p`: positive zooms in.
    void Wheel(Vec2 p, int notches);
    // Advances a queued wheel pinch by one step; once a frame, before the input phase.
    void Frame();
    bool Pinching() const { return m_dragPinch || m_wheelStage != 0; }

private:
    bool m_mouseDown = false;
    bool m_dragPinch = false;
    Vec2 m_centre{};
    int m_pendingNotches = 0;
    int m_wheelStage = 0;  // 0 idle, 1 fingers down, 2 fingers moved
    int m_wheelSign = 0;
    Vec2 m_wheelAt{};
};

}  // namespace engine
