/*
 * Prepares the truck and train controllers at start-up and later starts play in a fixed order,
 * with the installed systems' start last.
 */
#include "vineyard/BattleMgr.h"

#include "core/ObjectPool.h"
#include "core/Util.h"
#include "vineyard/TruckCtrl.h"
#include "winery/MachineCtrl.h"
#include "winery/PlayerMgr.h"
#include "winery/TrainCtrl.h"

namespace winery {

void BattleMgr::Init() {
    // Without a truck template only the truck road is skipped; the train is still built.
    if (engine::GameObject* go = ObjectPool::Instance().Get("Truck", "TruckCtrl", false))
        Util::AddMissingComponent<TruckCtrl>(go)->Init();
    TrainCtrl::Build();
}

void BattleMgr::StartBattle() {
    PlayerMgr::Instance().StartBattle();
    state = BattleState::Game;
    if (TruckCtrl* trucks = TruckCtrl::Existing()) trucks->StartBattle();
    MachineCtrl::Instance()->Init();
    if (s_systemsStart) s_systemsStart();
}

}  // namespace winery
