#include "engine/platform/App.h"

#include <algorithm>
#include <array>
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
struct AppState {
    std::array<std::vector<NamedSystem>, static_cast<std::size_t>(FramePhase::Count)> systems;
    bool focus = true;
    bool visible = true;
};
AppState& State() {
    static AppState s;
    return s;
}

void RunSystems(FramePhase phase) {
    const auto list = State().systems[static_cast<std::size_t>(phase)];
    for (const auto& s : list) s.system();
}
}  // namespace

void App::RegisterSystem(FramePhase phase, const std::string& name, System system) {
    UnregisterSystem(name);
    State().systems[static_cast<std::size_t>(phase)].push_back({name, std::move(system)});
}

void App::UnregisterSystem(const std::string& name) {
    for (auto& list : State().systems)
        list.erase(std::remove_if(list.begin(), list.end(), [&](const NamedSystem& s) { return s.name == name; }),
                   list.end());
}

void App::Tick(float unscaledDelta) {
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
    if (State().visible) RunSystems(FramePhase::Render);
}

void App::SetFocus(bool focus) {
    State().focus = focus;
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
}

bool App::Visible() {
    return State().visible;
}

}  // namespace engine
