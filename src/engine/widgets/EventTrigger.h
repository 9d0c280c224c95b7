// Pointer events and the pointer-event trigger: a widget component holding entries, each
// an event kind with a list of handlers. The event system calls the entries of the kinds
// it routes (down, up, drag, enter, exit, click); windows add and remove handlers when
// they open and close (the game's Util::AddListener / RemoveListener).
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Callback.h"

namespace engine {

class GameObject;

enum class PointerEventKind { PointerEnter = 0, PointerExit, PointerDown, PointerUp, PointerClick, Drag };

// What a handler learns about the pointer; positions are screen pixels (bottom-left, y up).
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{};
    Vec2 pressPosition{};
    // Movement since the previous event of this pointer.
    Vec2 delta{};
    bool dragging = false;
    // The widget the pointer went down on, and the one it is over now.
    GameObject* pressObject = nullptr;
    GameObject* currentObject = nullptr;
};

using PointerCallback = Callback<const PointerEventData&>;

class EventTrigger : public Component {
public:
    struct Entry {
        PointerEventKind eventID = PointerEventKind::PointerDown;
        std::vector<PointerCallback> callback;
    };
    std::vector<Entry> triggers;

    // Whether some entry is of `kind` (the event system routes only those kinds here).
    bool Handles(PointerEventKind kind) const;
    // Calls every handler of every entry of `kind`, in order, over a copy of the lists.
    void Invoke(PointerEventKind kind, const PointerEventData& data) const;
};

}  // namespace engine
