#include "app/Tarv.h"

#include "app/Session.h"
#include "core/SDKBundle.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "rewards/AdManager.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(Tarv);

void Tarv::Awake() {
    // The local ad service was started with the session's ad mode; the game's facade
    // attaches to it here.
    AdManager::Instance().Init();
    gameObject()->DontDestroyOnLoad();
}

void Tarv::Start() {
    // A new vintage starts the game's scene again; the application was not launched again.
    if (!app::SceneRebuiltForVintage()) SDKBundle::OnAppLaunched();
    engine::Log::Error("[tarv]");
}

void Tarv::Update() { AdManager::Instance().Update(); }

}  // namespace winery
