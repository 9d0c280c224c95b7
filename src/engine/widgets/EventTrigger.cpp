#include "engine/widgets/EventTrigger.h"

#include "engine/scene/ComponentRegistry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(EventTrigger);

bool EventTrigger::Handles(PointerEventKind kind) const {
    for (const Entry& e : triggers)
        if (e.eventID == kind) return true;
    return false;
}

void EventTrigger::Invoke(PointerEventKind kind, const PointerEventData& data) const {
    // Handlers may add or remove handlers (a window closing itself on a tap).
    std::vector<PointerCallback> calls;
    for (const Entry& e : triggers)
        if (e.eventID == kind) calls.insert(calls.end(), e.callback.begin(), e.callback.end());
    for (const PointerCallback& c : calls) c(data);
}

}  // namespace engine
