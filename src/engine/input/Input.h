// Touch, mouse and keyboard state of the current frame, and the one injection API that
// both the window player (real SDL events) and the headless runner (tap, drag, pinch)
// feed. Game code and the UI event system read the state; nothing else writes it.
//
// Decisions:
// - Events are queued as they arrive and applied once per frame in the Input phase of the
//   app loop (before the UI event system routes pointers). Each phase change of a finger
//   is seen by at least one frame: if a finger would begin and end (or end and begin
//   again) within one frame's queue, the rest of its events wait for the next frame.
// - A touch that ended or was cancelled is reported for one frame in that phase and is
//   gone the frame after; a touch that did not move in a frame is Stationary.
// - The mouse acts as one finger with id MOUSE_FINGER_ID (0); the window player numbers
//   real fingers from 1.
// - Positions are screen pixels from the bottom-left corner, y up (engine/platform/Screen).
// - Keys are key codes with ASCII values for printable keys (as SDL's); GetKeyDown is
//   true only in the frame the key went down.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    // Movement since the previous frame.
    Vec2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

using KeyCode = int;
constexpr KeyCode KEY_BACKSPACE = 8;
constexpr KeyCode KEY_TAB = 9;
constexpr KeyCode KEY_RETURN = 13;
constexpr KeyCode KEY_ESCAPE = 27;
constexpr KeyCode KEY_SPACE = 32;
constexpr KeyCode KEY_DELETE = 127;
constexpr KeyCode KEY_RIGHT = 1073741903;
constexpr KeyCode KEY_LEFT = 1073741904;
constexpr KeyCode KEY_DOWN = 1073741905;
constexpr KeyCode KEY_UP = 1073741906;

class Input {
public:
    static constexpr int MOUSE_FINGER_ID = 0;

    // Touches of this frame, in the order their fingers went down.
    static int TouchCount();
    // The touch at `index` (0-based); a default touch for an index out of range.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& Touches();
    // Whether the key went down this frame / is held.
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    // Text typed this frame (UTF-8).
    static const std::string& TextThisFrame();

    // Injection: queue a finger going down, moving, going up or being cancelled.
    static void InjectTouchDown(int fingerId, Vec2 position);
    static void InjectTouchMove(int fingerId, Vec2 position);
    static void InjectTouchUp(int fingerId, Vec2 position);
    static void InjectTouchCancel(int fingerId);
    // Injection: the mouse's left button and movement (as finger MOUSE_FINGER_ID).
    static void InjectMouseDown(Vec2 position) { InjectTouchDown(MOUSE_FINGER_ID, position); }
    static void InjectMouseMove(Vec2 position) { InjectTouchMove(MOUSE_FINGER_ID, position); }
    static void InjectMouseUp(Vec2 position) { InjectTouchUp(MOUSE_FINGER_ID, position); }
    // Injection: keys and typed text.
    static void InjectKeyDown(KeyCode key);
    static void InjectKeyUp(KeyCode key);
    static void InjectText(std::string_view utf8);

    // Applies the queued events for the current frame; runs once per frame (later calls in
    // the same frame do nothing). The app loop's Input phase calls it.
    static void Update();
    // Forgets every touch, key and queued event (fresh world in tests).
    static void Reset();
};

}  // namespace engine
