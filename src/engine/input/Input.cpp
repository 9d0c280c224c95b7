/*
 * Turns queued input events into one stable snapshot per frame. The Inject methods only append to
 * a queue; Update first ages the touches of the last frame, then applies the queue in order and
 * holds back touch events that would hide a phase not yet reported. The getters read the result,
 * which stays the same until the next Update or Reset. All of it lives in one static state without
 * a lock, so injecting, updating and reading must happen on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <deque>
#include <set>

#include "engine/platform/App.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

enum class EventKind { Down, Move, Up, Cancel, KeyDown, KeyUp, Text };

struct Event {
    EventKind kind = EventKind::Down;
    int id = 0;  // finger id or key code
    Vec2 position{};
    std::string text;
};

struct InputState {
    std::vector<Touch> touches;
    std::deque<Event> queue;
    std::set<KeyCode> held;
    std::set<KeyCode> down;
    std::string text;
    std::int64_t updatedFrame = -1;
};

InputState& S() {
    static InputState s;
    return s;
}

Touch* FindTouch(int id) {
    for (Touch& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

// Whether applying `e` now would hide a phase that this frame already reports.
bool MustWait(const Event& e) {
    // Keys and fingers share the id field, so a key code may find a touch here; the default case
    // below keeps such events from waiting.
    const Touch* t = FindTouch(e.id);
    if (!t) return false;
    const bool fresh = t->phase == TouchPhase::Began;
    const bool gone = t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled;
    switch (e.kind) {
        case EventKind::Down:
            return gone;  // a finger that lifted this frame comes back next frame
        case EventKind::Up:
        case EventKind::Cancel:
            // An Up right after a Down would replace Began with Ended before a reader saw it. A
            // Move may follow at once, since it leaves Began in place.
            return fresh || gone;
        case EventKind::Move:
            return gone;
        default:
            return false;
    }
}

const bool g_registered = [] {
    App::RegisterSystem(FramePhase::Input, "input", [] { Input::Update(); });
    return true;
}();

}  // namespace

int Input::TouchCount() {
    return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
    // The default touch has finger id 0 and phase Began, like a fresh mouse press, so callers
    // should bound the index with TouchCount.
    if (index < 0 || index >= TouchCount()) return Touch{};
    return S().touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::Touches() {
    return S().touches;
}
bool Input::GetKeyDown(KeyCode key) {
    return S().down.count(key) > 0;
}
bool Input::GetKey(KeyCode key) {
    return S().held.count(key) > 0;
}
const std::string& Input::TextThisFrame() {
    return S().text;
}

void Input::InjectTouchDown(int fingerId, Vec2 position) {
    S().queue.push_back({EventKind::Down, fingerId, position, {}});
}
void Input::InjectTouchMove(int fingerId, Vec2 position) {
    S().queue.push_back({EventKind::Move, fingerId, position, {}});
}
void Input::InjectTouchUp(int fingerId, Vec2 position) {
    S().queue.push_back({EventKind::Up, fingerId, position, {}});
}
void Input::InjectTouchCancel(int fingerId) {
    S().queue.push_back({EventKind::Cancel, fingerId, {}, {}});
}
void Input::InjectKeyDown(KeyCode key) {
    S().queue.push_back({EventKind::KeyDown, key, {}, {}});
}
void Input::InjectKeyUp(KeyCode key) {
    S().queue.push_back({EventKind::KeyUp, key, {}, {}});
}
void Input::InjectText(std::string_view utf8) {
    S().queue.push_back({EventKind::Text, 0, {}, std::string(utf8)});
}

void Input::Update() {
    InputState& s = S();
    if (s.updatedFrame == Time::FrameCount()) return;
    s.updatedFrame = Time::FrameCount();

    // Must come before the loop below, which overwrites the phases and would turn an ended touch
    // into a Stationary one that stays.
    std::erase_if(s.touches,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Cleared before the early return, so that a frame without events also drops the last frame's
    // key presses and text.
    s.down.clear();
    s.text.clear();

    // Most frames bring no event (a std::deque allocates even when empty).
    if (s.queue.empty()) return;
    // Fingers whose later events wait for the next frame keep their order behind them.
    std::set<int> blocked;
    // Held-back events need their own queue: pushed back onto the one being drained, they would
    // keep this loop running forever.
    std::deque<Event> later;
    while (!s.queue.empty()) {
        Event e = std::move(s.queue.front());
        s.queue.pop_front();
        const bool touchEvent = e.kind == EventKind::Down || e.kind == EventKind::Move || e.kind == EventKind::Up ||
                                e.kind == EventKind::Cancel;
        // Down, Up, Down of one finger takes three frames: Began in the first, Ended in the
        // second, and a new Began in the third once the ended touch is erased. Other fingers and
        // keys go ahead meanwhile.
        if (touchEvent && (blocked.count(e.id) || MustWait(e))) {
            blocked.insert(e.id);
            later.push_back(std::move(e));
            continue;
        }
        Touch* t = touchEvent ? FindTouch(e.id) : nullptr;
        switch (e.kind) {
            case EventKind::Down:
                if (t) {
                    // A second down without an up: treat it as a move to the new place.
                    t->deltaPosition = t->deltaPosition + (e.position - t->position);
                    t->position = e.position;
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                } else {
                    // Appended at the back, which keeps touches in the order their fingers went
                    // down.
                    s.touches.push_back({e.id, e.position, {}, TouchPhase::Began});
                }
                break;
            case EventKind::Move:
                if (t) {
                    // Adds up over several moves in a frame: from (10, 10) to (15, 10) to (18, 12)
                    // gives (8, 2).
                    t->deltaPosition = t->deltaPosition + (e.position - t->position);
                    t->position = e.position;
                    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
                }
                break;
            case EventKind::Up:
                if (t) {
                    t->deltaPosition = t->deltaPosition + (e.position - t->position);
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                }
                break;
            case EventKind::Cancel:
                // Position stays as it was, since a cancel event carries no real one.
                if (t) t->phase = TouchPhase::Canceled;
                break;
            case EventKind::KeyDown:
                // Tested before the insert below, so repeated downs of a held key do not count as
                // new presses.
                if (!s.held.count(e.id)) s.down.insert(e.id);
                s.held.insert(e.id);
                break;
            case EventKind::KeyUp:
                // Leaves the down set alone: a key pressed and released within one frame still
                // shows in GetKeyDown, though GetKey is false.
                s.held.erase(e.id);
                break;
            case EventKind::Text:
                s.text += e.text;
                break;
        }
    }
    // The queue is empty by now, so held-back events end up ahead of whatever is injected next.
    s.queue = std::move(later);
}

void Input::Reset() {
    // Also sets the updated frame back to -1, so Update can run again within the same frame.
    S() = InputState{};
}

}  // namespace engine
