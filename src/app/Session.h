// One running game world: installs the store, clock, random seed and resources chosen by
// the options, builds the game scene and steps frames. The headless runner, the window
// player and the simulator each drive one.
#pragma once

#include <string>

#include "app/Options.h"

namespace engine {
class ManualClock;
}

namespace winery::app {

class Session {
public:
    // Boots the world; `executablePath` helps find the resources.
    Session(const Options& options, const std::string& executablePath);
    ~Session();

    const Options& Opts() const { return m_options; }
    float FrameDelta() const { return 1.0f / static_cast<float>(m_options.fps); }
    // Runs `count` fixed steps.
    void StepFrames(long long count);
    // The manual clock of a headless session (nullptr in the window player).
    engine::ManualClock* Manual() const { return m_manual; }

private:
    Options m_options;
    engine::ManualClock* m_manual = nullptr;
};

// Builds the game's one scene: the launch object (Launch), the Tarv object and the UI root.
void BuildGameScene();
// Whether the running scene was rebuilt by a new vintage rather than built by a launch of
// the application (a launch counter must not count it).
bool SceneRebuiltForVintage();

}  // namespace winery::app
