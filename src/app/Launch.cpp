/*
 * Boots the game in stages from a single component, then drives the per-frame managers. Awake
 * equips the launch object, Start hands InitClient to CoDelegator, and that routine waits for the
 * reference data before InitLogic runs. Update stays idle until the state is Battle. Focus changes
 * and quitting both end in OfflineMgr::OnPause.
 */
#include "app/Launch.h"

#include <clocale>
#include <locale>

#include "core/CoDelegator.h"
#include "core/GameStateMgr.h"
#include "core/SoundMgr.h"
#include "core/ObjectPool.h"
#include "model/CurrencyMgr.h"
#include "model/VintageMgr.h"
#include "economy/GradeMgr.h"
#include "economy/ScoreMgr.h"
#include "engine/log/Log.h"
#include "engine/platform/ProcessSettings.h"
#include "engine/scene/ComponentRegistry.h"
#include "progression/ShopMgr.h"
#include "progression/SignMgr.h"
#include "progression/TaskMgr.h"
#include "progression/TutorialMgr.h"
#include "refdata/RefDataMgr.h"
#include "rewards/ADUpMgr.h"
#include "rewards/DoubleRVMgr.h"
#include "rewards/OfflineMgr.h"
#include "screens/CameraCtrl.h"
#include "screens/SettingsMgr.h"
#include "vineyard/BattleMgr.h"
#include "vineyard/GrapeMgr.h"
#include "winery/MachineMgr.h"
#include "winery/OfficeMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(Launch);

void Launch::Awake() {
    // Replaces the duplicate check of the singleton base.
    if (!_Instance.Get()) _Instance = this;
    engine::Log::Info(" Launch Awake Begin......");
    engine::Log::Info(" TarvFrameWork Version:0.1.5");
    // Every number the game turns into text goes through locale-free formatting; the C
    // and C++ locales are pinned as well so no library call can pick up another one.
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    // Both components are added only when missing, so an object that already carries one does not
    // get a second.
    if (!gameObject()->GetComponent<CoDelegator>()) gameObject()->AddComponent<CoDelegator>();
    if (!gameObject()->GetComponent<SoundMgr>()) gameObject()->AddComponent<SoundMgr>();
    engine::ProcessSettings::vSyncCount = 0;
    engine::ProcessSettings::screenNeverSleeps = true;
    // CoDelegator and SoundMgr sit on this same object, so they outlive scene loads together with
    // it.
    gameObject()->DontDestroyOnLoad();
}

void Launch::Start() { CoDelegator::Coroutine(InitClient(), "InitClient"); }

engine::Routine Launch::InitClient() {
    RefDataMgr::Instance().InitBasic();
    GameStateMgr::Instance().SwitchState(GameState::Loading);
    // Suspends until the tables have finished loading; InitLogic must not move above this line, or
    // managers would start without them.
    co_await CoDelegator::Coroutine(RefDataMgr::Instance().Init());
    InitLogic();
}

// Runs straight through without suspending. `init` is set last, so whoever reads it as true knows
// that every Init above has returned.
void Launch::InitLogic() {
    ObjectPool::Instance().Init();
    GradeMgr::Instance().Init();
    CurrencyMgr::Instance().Init();
    VintageMgr::Instance().Init();
    ScoreMgr::Instance().Init();
    ShopMgr::Instance().Init();
    TaskMgr::Instance().Init();
    SignMgr::Instance().Init();
    SettingsMgr::Instance().Init();
    CameraCtrl::Instance()->Init();
    TutorialMgr::Instance().Init();
    GrapeMgr::Instance()->InitField();
    GrapeMgr::Instance()->InitMsg();
    OfficeMgr::Instance()->Init();
    MachineMgr::Instance().Init();
    BattleMgr::Instance().Init();
    ADUpMgr::Instance().Init();
    DoubleRVMgr::Instance().Init();
    OfflineMgr::Instance().Init();
    init = true;
}

void Launch::Update() {
    // In any other state the whole tick is skipped, the offline stamp included.
    if (GameStateMgr::Instance().curState != GameState::Battle) return;
    GrapeMgr::Instance()->m_Update();
    MachineMgr::Instance().m_Update();
    ADUpMgr::Instance().m_Update();
    DoubleRVMgr::Instance().m_Update();
    // Keeps the offline stamp fresh while playing, so a kill pays no time spent in play.
    OfflineMgr::Instance().m_Update();
}

// The flag is inverted: losing focus arrives as false and is passed on as a pause.
void Launch::OnApplicationFocus(bool focus) { OfflineMgr::Instance().OnPause(!focus); }

// Quitting takes the same path as losing focus, so OnPause(true) can come twice in a row.
void Launch::OnApplicationQuit() { OfflineMgr::Instance().OnPause(true); }

}  // namespace winery
