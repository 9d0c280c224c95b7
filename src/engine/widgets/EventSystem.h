// The UI event system: every frame, after the input state, it hit-tests each touch against
// the widgets (UISystem::Raycast, topmost first) and routes pointer down, drag, up, click,
// enter and exit to pointer-event triggers and buttons, and typed keys to the focused text
// input field. Runs in the app loop's Input phase; nothing calls it directly.
//
// Decisions:
// - A kind of event goes to the nearest object, from the hit widget up to its canvas,
//   that handles it: an EventTrigger with an entry of that kind, or for down, up and click
//   a Button (for down also an InputField). Up and drag go to the handlers found at the
//   press, wherever the pointer is when they happen.
// - Drag events start once the pointer has moved DRAG_THRESHOLD pixels from where it went
//   down; then every frame it moves sends one drag event (the first one at the crossing).
// - A click is sent on release when the pointer never moved DRAG_THRESHOLD pixels from
//   its press and the release is over a widget with the same click handler; a cancelled
//   touch sends up but never a click.
// - Enter and exit follow the hit widget under each pointer while it is down.
#pragma once

#include "engine/math/Math.h"

namespace engine {

class GameObject;
class InputField;

class EventSystem {
public:
    static constexpr float DRAG_THRESHOLD = 10.0f;

    // Routes this frame's touches and keys; the Input phase calls it once per frame.
    static void Update();
    // The field that has the keyboard focus, or nullptr.
    static InputField* Focused();
    static void SetFocus(InputField* field);
    // Whether any pointer is down on a widget now (so game code can ignore that touch).
    static bool IsPointerOverWidget(int pointerId);
    // The widget the last pointer-down landed on (nullptr: none), for the automation protocol.
    static GameObject* LastPressObject();
    // Forgets every pointer and the focus (fresh world in tests).
    static void Reset();
};

}  // namespace engine
