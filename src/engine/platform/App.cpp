/*
 * Runs each frame as a fixed sequence of phases, mixing the scene's own steps with systems
 * registered by name, and passes focus, visibility and quitting on to the scene, the store and the
 * drawing flag. Tick drives it all; the state lives in one function-local static that the static
 * methods share.
 */
#include "engine/platform/App.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace engine {

namespace {
struct NamedSystem {
    std::string name;
    App::System system;
};
// A phase's systems are an immutable list that registering replaces: a frame runs the list
// as it was when the phase began (a system added meanwhile waits for the next frame, one
// removed meanwhile still runs this once) without copying it.
using SystemList = std::shared_ptr<const std::vector<NamedSystem>>;
struct AppState {
    std::array<SystemList, static_cast<std::size_t>(FramePhase::Count)> systems;
    bool focus = true;
    bool visible = true;
    bool pictures = true;
};
// Built on first use, so systems can be registered during static initialisation.
AppState& State() {
    static AppState s;
    return s;
}

void RunSystems(FramePhase phase) {
    // Holding a share of the list keeps it alive while a system registers or unregisters, even
    // when it removes itself in the middle of its own call.
    const SystemList list = State().systems[static_cast<std::size_t>(phase)];
    if (!list) return;
    for (const auto& s : *list) s.system();
}
}  // namespace

void App::RegisterSystem(FramePhase phase, const std::string& name, System system) {
    // Removes the name from all phases, so registering it again can move a system to another
    // phase; it then runs last there.
    UnregisterSystem(name);
    SystemList& slot = State().systems[static_cast<std::size_t>(phase)];
    auto list = slot ? std::make_shared<std::vector<NamedSystem>>(*slot) : std::make_shared<std::vector<NamedSystem>>();
    list->push_back({name, std::move(system)});
    slot = std::move(list);
}

void App::UnregisterSystem(const std::string& name) {
    for (SystemList& slot : State().systems) {
        // Phases without the name keep their list untouched.
        if (!slot || std::none_of(slot->begin(), slot->end(), [&](const NamedSystem& s) { return s.name == name; }))
            continue;
        auto list = std::make_shared<std::vector<NamedSystem>>();
        for (const NamedSystem& s : *slot)
            if (s.name != name) list->push_back(s);
        slot = std::move(list);
    }
}

void App::Tick(float unscaledDelta) {
    // Time goes first, since the clock and the phases below read this frame's delta.
    Time::BeginFrame(unscaledDelta);
    Clock::Current().OnFrame(Time::UnscaledDeltaTime());
    Scene& scene = Scene::Active();
    RunSystems(FramePhase::PlatformEvents);
    RunSystems(FramePhase::Input);
    scene.RunStarts();
    RunSystems(FramePhase::Starts);
    scene.RunUpdates();
    RunSystems(FramePhase::Updates);
    RoutineRunner::TickAll();
    RunSystems(FramePhase::Routines);
    RunSystems(FramePhase::Tweens);
    scene.FlushDestroys();
    RunSystems(FramePhase::Destroys);
    // Read this late, so a visibility change made earlier in the frame already counts. SetPictures
    // does not affect this phase.
    if (State().visible) RunSystems(FramePhase::Render);
}

void App::SetFocus(bool focus) {
    State().focus = focus;
    // Hooks run before the sync, so what they write to the store is included in it.
    Scene::Active().BroadcastFocus(focus);
    // Losing focus is when a phone may stop the game for good.
    if (!focus) Storage::Current().Sync();
}

void App::Quit() {
    Scene::Active().BroadcastQuit();
    Storage::Current().Sync();
}

bool App::HasFocus() {
    return State().focus;
}

void App::SetVisible(bool visible) {
    State().visible = visible;
    // Both setters recompute the flag from the two stored values, so they can be called in either
    // order.
    s_drawing = State().pictures && State().visible;
}

bool App::Visible() {
    return State().visible;
}

void App::SetPictures(bool pictures) {
    State().pictures = pictures;
    s_drawing = State().pictures && State().visible;
}

}  // namespace engine
