/*
 * Wraps a scene load between two state switches, Loading first and the caller's next state last,
 * either in one call or as a coroutine that polls once per frame.
 */
#include "core/LoadSceneMgr.h"

#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/Send.h"
#include "engine/scene/SceneManager.h"

namespace winery {

void LoadSceneMgr::LoadScene(const std::string& sceneName, GameState nextState, bool syn) {
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    if (syn)
        LoadSceneSyn(sceneName, nextState);
    else
        CoDelegator::Coroutine(LoadSceneAsyn(sceneName, nextState));
}

void LoadSceneMgr::LoadSceneSyn(const std::string& sceneName, GameState nextState) {
    engine::SceneManager::LoadScene(sceneName);
    GameStateMgr::Instance().SwitchState(nextState);
}

// The name is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first wait.
engine::Routine LoadSceneMgr::LoadSceneAsyn(std::string sceneName, GameState nextState) {
    const auto op = engine::SceneManager::LoadSceneAsync(sceneName);
    // A null operation skips the wait and goes straight to the next state.
    while (op && op->Progress() < 1.0f) {
        Send::SendMsg(SendType::LoadingProgress, {op->Progress()});
        co_await engine::NextFrame{};
    }
    GameStateMgr::Instance().SwitchState(nextState);
}

}  // namespace winery
