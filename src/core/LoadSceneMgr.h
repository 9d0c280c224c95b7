// Scene change with the loading state around it: switches to Loading, loads the scene at
// once or over frames (sending LoadingProgress while below 1), then switches to the next
// state. No flow of the current game changes scene.
#pragma once

#include <string>

#include "core/GameState.h"
#include "core/Singleton.h"
#include "engine/routine/Routine.h"

namespace winery {

class LoadSceneMgr : public Singleton<LoadSceneMgr> {
public:
    void Init() {}
    void Clear() {}
    void LoadScene(const std::string& sceneName, GameState nextState, bool syn);

private:
    void LoadSceneSyn(const std::string& sceneName, GameState nextState);
    engine::Routine LoadSceneAsyn(std::string sceneName, GameState nextState);
};

}  // namespace winery
