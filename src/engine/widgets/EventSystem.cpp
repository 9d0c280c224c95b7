/*
 * Turns the frame's touches into pointer events and its typed keys into edits of the focused
 * field. A press makes a record for its touch id, holding the handlers found then; moves and the
 * release work from that record and are ignored when there is none. Objects are held through weak
 * references because handlers may destroy widgets between events. Touches are handled before keys,
 * so a tap that changes the focus also decides which field gets the same frame's typing.
 */
#include "engine/widgets/EventSystem.h"

#include <map>

#include "engine/input/Input.h"
#include "engine/platform/App.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventTrigger.h"
#include "engine/widgets/InputField.h"
#include "engine/widgets/UIRoot.h"

namespace engine {

namespace {

struct Pointer {
    WeakRef<GameObject> pressObject;
    WeakRef<GameObject> upHandler;
    WeakRef<GameObject> dragHandler;
    WeakRef<GameObject> clickHandler;
    WeakRef<GameObject> hovered;
    Vec2 pressPosition{};
    Vec2 lastPosition{};
    // Stays set once the threshold is crossed, so coming back to the press position does not bring
    // the click back.
    bool movedFar = false;
    bool dragging = false;
};

struct State {
    std::map<int, Pointer> pointers;
    WeakRef<InputField> focused;
    WeakRef<GameObject> lastPress;
};
State& S() {
    static State s;
    return s;
}

const bool g_registered = [] {
    App::RegisterSystem(FramePhase::Input, "ui-events", [] {
        Input::Update();  // the input state first, whichever system was registered first
        EventSystem::Update();
    });
    return true;
}();

bool IsCanvasRoot(const GameObject& go) {
    return go.GetComponent<UIRoot>() || go.GetComponent<WorldCanvas>();
}

// A disabled component is passed over and the search can go on to a parent, but a button whose
// interactable flag is off still counts and ends it.
bool HandlesHere(const GameObject& go, PointerEventKind kind) {
    for (const auto& c : go.Components()) {
        if (!c->Enabled()) continue;
        if (auto* t = dynamic_cast<const EventTrigger*>(c.get()); t && t->Handles(kind)) return true;
        const bool pressKind = kind == PointerEventKind::PointerDown || kind == PointerEventKind::PointerUp ||
                               kind == PointerEventKind::PointerClick;
        if (pressKind && dynamic_cast<const Button*>(c.get())) return true;
        if (kind == PointerEventKind::PointerDown && dynamic_cast<const InputField*>(c.get())) return true;
    }
    return false;
}

GameObject* FindHandler(GameObject* from, PointerEventKind kind) {
    for (GameObject* o = from; o; o = o->transform().Parent() ? o->transform().Parent()->gameObject() : nullptr) {
        if (HandlesHere(*o, kind)) return o;
        // The canvas root is itself tested before the walk stops, so a handler on it works while
        // one above it is not reached.
        if (IsCanvasRoot(*o)) break;
    }
    return nullptr;
}

void Dispatch(GameObject* handler, PointerEventKind kind, const PointerEventData& data) {
    if (!handler || !handler->IsAlive() || !handler->ActiveInHierarchy()) return;
    // The component list may change under a handler; take the parts first.
    const std::vector<EventTrigger*> triggers = handler->GetComponents<EventTrigger>();
    const std::vector<Button*> buttons = handler->GetComponents<Button>();
    InputField* field = handler->GetComponent<InputField>();
    const WeakRef<GameObject> alive(handler);
    for (EventTrigger* t : triggers)
        if (alive && t->IsAlive() && t->Enabled()) t->Invoke(kind, data);
    // Triggers have run by now; one that made the button not interactable also stops this click,
    // because Click checks again.
    if (kind == PointerEventKind::PointerClick)
        for (Button* b : buttons)
            if (alive && b->IsAlive()) b->Click();
    if (kind == PointerEventKind::PointerDown && field && field->IsAlive() && field->IsActiveAndEnabled()) {
        S().focused = field;
        field->RestartCaretBlink();
    }
}

PointerEventData Data(int id, const Pointer& p, Vec2 position, GameObject* current) {
    PointerEventData d;
    d.pointerId = id;
    d.position = position;
    d.pressPosition = p.pressPosition;
    // Build the event before storing the new lastPosition: a step from (100, 50) to (104, 47)
    // gives (4, -3). Up and click events are built after Move has stored it, so their delta is
    // zero.
    d.delta = position - p.lastPosition;
    d.dragging = p.dragging;
    d.pressObject = p.pressObject.Get();
    d.currentObject = current;
    return d;
}

void Hover(int id, Pointer& p, GameObject* hit, Vec2 position) {
    // Hit widgets are compared, not handlers: passing between two children of one trigger sends
    // that trigger an exit and then an enter.
    if (p.hovered.Get() == hit) return;
    GameObject* old = p.hovered.Get();
    p.hovered = hit;
    if (old)
        Dispatch(FindHandler(old, PointerEventKind::PointerExit), PointerEventKind::PointerExit,
                 Data(id, p, position, hit));
    if (hit)
        Dispatch(FindHandler(hit, PointerEventKind::PointerEnter), PointerEventKind::PointerEnter,
                 Data(id, p, position, hit));
}

void Press(int id, Vec2 position) {
    Pointer p;
    GameObject* hit = UISystem::Raycast(position);
    p.pressObject = hit;
    p.pressPosition = p.lastPosition = position;
    S().lastPress = hit;
    // The focus survives only a press that the focused field's own object will handle. A press on
    // another field clears it here, and Dispatch then gives it to that field.
    if (InputField* f = S().focused.Get();
        f && (!hit || FindHandler(hit, PointerEventKind::PointerDown) != f->gameObject()))
        S().focused.Reset();
    if (hit) {
        p.upHandler = FindHandler(hit, PointerEventKind::PointerUp);
        p.dragHandler = FindHandler(hit, PointerEventKind::Drag);
        p.clickHandler = FindHandler(hit, PointerEventKind::PointerClick);
    }
    // Stored before any handler runs, so IsPointerOverWidget already knows this touch inside them.
    // The map keeps this reference valid while other ids come and go.
    Pointer& stored = S().pointers[id] = p;
    Hover(id, stored, hit, position);
    if (hit)
        Dispatch(FindHandler(hit, PointerEventKind::PointerDown), PointerEventKind::PointerDown,
                 Data(id, stored, position, hit));
}

// Returns the widget under the pointer after the move.
GameObject* Move(int id, Pointer& p, Vec2 position) {
    // The distance is measured from the press and the limit counts as crossed: (100, 100) to (106,
    // 108) is exactly 10. Without a drag handler, crossing it only rules out the click.
    if (!p.movedFar && (position - p.pressPosition).Length() >= EventSystem::DRAG_THRESHOLD) {
        p.movedFar = true;
        p.dragging = p.dragHandler.Get() != nullptr;
    }
    GameObject* hit = UISystem::Raycast(position);
    // A pointer that has not moved sends nothing, so a widget appearing under it gets its enter
    // event only at the next movement.
    if (position == p.lastPosition) return hit;
    Hover(id, p, hit, position);
    // The first drag carries only the step that crossed the threshold as its delta; pressPosition
    // gives the full distance.
    if (p.dragging) Dispatch(p.dragHandler.Get(), PointerEventKind::Drag, Data(id, p, position, hit));
    p.lastPosition = position;
    // After a drag no click follows, so a stale hit (a drag handler moved widgets) is harmless.
    return hit;
}

void Release(int id, Vec2 position, bool canceled) {
    auto it = S().pointers.find(id);
    if (it == S().pointers.end()) return;
    // The record is copied and removed before any handler runs, so a handler that calls Reset or
    // IsPointerOverWidget finds the touch already gone while the copy serves the remaining events.
    Pointer p = it->second;
    S().pointers.erase(it);
    // The touch may end away from its last position, so this final step can still send a drag or
    // cross the threshold and rule out the click.
    GameObject* hit = Move(id, p, position);
    Dispatch(p.upHandler.Get(), PointerEventKind::PointerUp, Data(id, p, position, hit));
    GameObject* click = p.clickHandler.Get();
    if (!canceled && !p.movedFar && click && hit && FindHandler(hit, PointerEventKind::PointerClick) == click)
        Dispatch(click, PointerEventKind::PointerClick, Data(id, p, position, hit));
    Hover(id, p, nullptr, position);
}

void Keys() {
    InputField* f = S().focused.Get();
    if (!f) return;
    // An inactive field loses the focus for good; enabling it again does not bring the focus back.
    if (!f->IsActiveAndEnabled()) {
        S().focused.Reset();
        return;
    }
    // Text goes in before the editing keys, whatever order they were typed in, and Submit comes
    // last so that it follows the frame's edits.
    if (!Input::TextThisFrame().empty()) f->Insert(Input::TextThisFrame());
    if (Input::GetKeyDown(KEY_BACKSPACE)) f->Backspace();
    if (Input::GetKeyDown(KEY_DELETE)) f->DeleteForward();
    if (Input::GetKeyDown(KEY_LEFT)) f->MoveCaret(-1);
    if (Input::GetKeyDown(KEY_RIGHT)) f->MoveCaret(1);
    if (Input::GetKeyDown(KEY_RETURN)) f->Submit();
}

}  // namespace

void EventSystem::Update() {
    for (const Touch& t : Input::Touches()) {
        switch (t.phase) {
            case TouchPhase::Began:
                Press(t.fingerId, t.position);
                break;
            case TouchPhase::Moved:
                if (auto it = S().pointers.find(t.fingerId); it != S().pointers.end())
                    Move(t.fingerId, it->second, t.position);
                break;
            case TouchPhase::Ended:
                Release(t.fingerId, t.position, false);
                break;
            case TouchPhase::Canceled:
                Release(t.fingerId, t.position, true);
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
    Keys();
}

InputField* EventSystem::Focused() {
    return S().focused.Get();
}
void EventSystem::SetFocus(InputField* field) {
    S().focused = field;
    if (field) field->RestartCaretBlink();
}

bool EventSystem::IsPointerOverWidget(int pointerId) {
    const auto it = S().pointers.find(pointerId);
    // This goes by the widget the press landed on, even if the pointer has since left it.
    return it != S().pointers.end() && it->second.pressObject.Get() != nullptr;
}

GameObject* EventSystem::LastPressObject() {
    return S().lastPress.Get();
}

void EventSystem::Reset() {
    // No up or exit events are sent for the dropped pointers.
    S() = State{};
}

}  // namespace engine
