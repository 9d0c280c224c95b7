/*
 * Turns mouse and wheel calls into injected mouse and touch input. Mouse calls inject at once,
 * while wheel notches are only counted and then played out by Frame, one stage per call. Both
 * kinds of pinch use the same two finger ids, so neither starts while the other is under way.
 */
#include "engine/platform/DesktopGestures.h"

#include "engine/input/Input.h"

namespace engine {

void DesktopGestures::MouseDown(Vec2 p, bool pinchModifier, Vec2 screenCentre) {
    if (m_mouseDown) return;
    m_mouseDown = true;
    // Decided once per press, so letting go of the modifier mid-drag changes nothing. During a
    // wheel pinch the press counts as a plain mouse press.
    m_dragPinch = pinchModifier && m_wheelStage == 0;
    m_centre = screenCentre;
    if (m_dragPinch) {
        Input::InjectTouchDown(PINCH_FINGER_A, p);
        // Reflects p through the centre: with centre (270, 480), p (300, 500) gives (240, 460).
        Input::InjectTouchDown(PINCH_FINGER_B, m_centre * 2.0f - p);
    } else {
        Input::InjectMouseDown(p);
    }
}

void DesktopGestures::MouseMove(Vec2 p) {
    if (!m_mouseDown) return;
    if (m_dragPinch) {
        Input::InjectTouchMove(PINCH_FINGER_A, p);
        Input::InjectTouchMove(PINCH_FINGER_B, m_centre * 2.0f - p);
    } else {
        Input::InjectMouseMove(p);
    }
}

void DesktopGestures::MouseUp(Vec2 p) {
    if (!m_mouseDown) return;
    m_mouseDown = false;
    if (m_dragPinch) {
        Input::InjectTouchUp(PINCH_FINGER_A, p);
        Input::InjectTouchUp(PINCH_FINGER_B, m_centre * 2.0f - p);
        m_dragPinch = false;
    } else {
        Input::InjectMouseUp(p);
    }
}

void DesktopGestures::Wheel(Vec2 p, int notches) {
    if (notches == 0) return;
    // Notches that join a queued or running pinch keep the first one's position.
    if (m_wheelStage == 0 && m_pendingNotches == 0) m_wheelAt = p;
    // Opposite notches cancel: +2 and then -3 leave -1.
    m_pendingNotches += notches;
}

void DesktopGestures::Frame() {
    const Vec2 span{WHEEL_PINCH_HALF_SPAN, 0};
    switch (m_wheelStage) {
        case 0:
            // A drag pinch owns the pinch fingers until it ends.
            if (m_pendingNotches == 0 || m_dragPinch) return;
            m_wheelSign = m_pendingNotches > 0 ? 1 : -1;
            m_pendingNotches -= m_wheelSign;
            Input::InjectTouchDown(PINCH_FINGER_A, m_wheelAt - span);
            Input::InjectTouchDown(PINCH_FINGER_B, m_wheelAt + span);
            m_wheelStage = 1;
            return;
        case 1: {
            // The half span of 150 becomes 187.5 for a positive notch and 112.5 for a negative
            // one.
            const Vec2 moved = span * (1.0f + WHEEL_PINCH_STEP * static_cast<float>(m_wheelSign));
            Input::InjectTouchMove(PINCH_FINGER_A, m_wheelAt - moved);
            Input::InjectTouchMove(PINCH_FINGER_B, m_wheelAt + moved);
            m_wheelStage = 2;
            return;
        }
        default: {
            // m_wheelSign has not changed since stage 1, so the fingers lift exactly where they
            // were moved to.
            const Vec2 moved = span * (1.0f + WHEEL_PINCH_STEP * static_cast<float>(m_wheelSign));
            Input::InjectTouchUp(PINCH_FINGER_A, m_wheelAt - moved);
            Input::InjectTouchUp(PINCH_FINGER_B, m_wheelAt + moved);
            m_wheelStage = 0;
            return;
        }
    }
}

}  // namespace engine
