/*
 * Runs the tutorial as two nested counters: a tutorial id that is saved, and the step of the base
 * tutorial, which lives in memory only. Init loads the id, StartBattle enters the step sequence at
 * Welcome, and triggers reported through TutorialQueries reach NextBaseTutorial, which moves on
 * one step. CheckState then aims the camera at that step's object and keeps weak references that
 * SpeedUp uses later. Completing UpgradeOffice ends the sequence and hands the screen to the HUD.
 */
#include "progression/TutorialMgr.h"

#include <limits>

#include "core/CameraFocus.h"
#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/StaticReset.h"
#include "model/CurrencyMgr.h"
#include "engine/scene/Scene.h"
#include "engine/time/Time.h"
#include "progression/GuideWindow.h"
#include "sdk/Analytics.h"
#include "ui/WindowMgr.h"
#include "vineyard/GrapeField.h"
#include "vineyard/GrapeMgr.h"
#include "vineyard/TruckCtrl.h"
#include "vineyard/TruckView.h"
#include "vineyard/WorkerView.h"
#include "winery/ForkliftView.h"
#include "winery/MachineCtrl.h"
#include "winery/MachineGroupView.h"
#include "winery/MachineView.h"

namespace winery {

namespace {
// Every producer of a step's trigger reports it through TutorialQueries.
// The HUD (screens) that takes over from the guide, opened by its window name.
constexpr std::string_view HUD_WINDOW = "BattleWindow";

// The bool exists only so that its initialiser installs the handler during static initialisation.
// NextBaseTutorial is static, so this creates no manager.
const bool g_stepHandler = (TutorialQueries::SetStepHandler(&TutorialMgr::NextBaseTutorial), true);

MachineGroupView* FirstMachineView() {
    const MachineCtrl* ctrl = MachineCtrl::Existing();
    return ctrl && !ctrl->viewList.empty() ? ctrl->viewList.front() : nullptr;
}

// The model machine group 0 shows now, or nullptr.
engine::GameObject* MachineModel() {
    const MachineGroupView* view = FirstMachineView();
    return view && view->curMachine ? view->curMachine->baseModel : nullptr;
}

WorkerView* FirstWorkerOfField() {
    const GrapeMgr* mgr = GrapeMgr::Existing();
    const GrapeField* field = mgr ? mgr->GetGrapeField(0) : nullptr;
    return field ? field->GetFirstWorker() : nullptr;
}

template <class T>
engine::GameObject* ObjectOf(const engine::WeakRef<T>& ref) {
    T* view = ref.Get();
    return view ? view->gameObject() : nullptr;
}
}  // namespace

// Both copies of the id and the save are updated before the message, so a listener reads the new
// id.
void TutorialMgr::SetTutorialID(int value) {
    m_tutorialID = value;
    CurTutorial = static_cast<TutorialType>(value);
    LocalSave::SetInt(TUTORIAL_ID_KEY, value);
    Send::SendMsg(SendType::TutorialChange);
}

void TutorialMgr::SetGameCount(int value) {
    m_gameCount = value;
    LocalSave::SetInt(GAME_COUNT_KEY, value);
}

// The count includes the present start. The first start reads 0 and stores 1; the second reads 1
// and stores 2, which meets m_gameCount >= 2 and skips the base tutorial even without gold. Gold()
// must already give the player's saved amount when this runs.
void TutorialMgr::Init() {
    m_tutorialID = LocalSave::GetInt(TUTORIAL_ID_KEY, 1);
    CurTutorial = static_cast<TutorialType>(m_tutorialID);
    m_gameCount = LocalSave::GetInt(GAME_COUNT_KEY, 0);
    // A counter at the top of its range stays there instead of wrapping round.
    SetGameCount(m_gameCount < std::numeric_limits<int>::max() ? m_gameCount + 1 : m_gameCount);
    // Nothing of a step is saved, so a player who left during the tutorial (or already
    // has cash) is not led through it again.
    if (m_tutorialID == static_cast<int>(TutorialType::BaseTutorial) &&
        (CurrencyMgr::Instance().Gold() > 0 || m_gameCount >= 2))
        SetTutorialID(static_cast<int>(TutorialType::BaseTutorial) + 1);
    // The flag keeps a repeated Init from registering the handler twice; Clear resets it.
    if (!m_listening) {
        m_listening = true;
        Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, &TutorialMgr::GoldChange));
    }
}

void TutorialMgr::Clear() {
    if (!m_listening) return;
    m_listening = false;
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(this, &TutorialMgr::GoldChange));
}

void TutorialMgr::StartBattle() {
    CheckTutorial();
}

// While the base tutorial's id is current, each call starts again at Welcome and sets the tutorial
// time scale. The other branch leaves the time scale alone, so FinishBaseTutorial has to restore
// it.
void TutorialMgr::CheckTutorial() {
    if (m_tutorialID == static_cast<int>(TutorialType::BaseTutorial)) {
        baseTutorialState = BaseTutorialState::Welcome;
        engine::Time::SetTimeScale(TUTORIAL_TIME_SCALE);
        Send::SendMsg(SendType::BaseTutorialStateChange);
        CheckState();
    } else {
        baseTutorialState = BaseTutorialState::None;
    }
}

// Only the current id advances: with id 1, a first call with 1 saves 2 and a second call with 1 is
// ignored.
void TutorialMgr::NextTutorial(int curType) {
    if (curType != m_tutorialID) return;
    SetTutorialID(curType + 1);
    CheckTutorial();
}

void TutorialMgr::NextBaseTutorial(BaseTutorialState _state) {
    // Only the current step's trigger counts, and only while the base tutorial runs (the
    // step holds Welcome before the first battle start).
    if (!InBaseTutorial() || _state != baseTutorialState || _state == BaseTutorialState::None) return;
    sdk::Analytics::DesignEvent("Tutorial_" + EnumName(_state) + "_Complete");
    // The enumerator order is the order of the steps, so a step added to the enum takes its place
    // in the sequence. Once the state has moved on, a repeated report of the old step fails the
    // check above.
    baseTutorialState = static_cast<BaseTutorialState>(static_cast<int>(_state) + 1);
    Send::SendMsg(SendType::BaseTutorialStateChange);
    TutorialMgr& self = Instance();
    self.CheckState();
    // _state is still the step just completed, not the new one, so the sequence ends after
    // UpgradeOffice is done rather than when it begins.
    if (_state == BaseTutorialState::UpgradeOffice) self.FinishBaseTutorial();
}

// NextTutorial saves the following id, and its CheckTutorial then finds the base tutorial no
// longer current and sets the step to None. This comes first, so the HUD opens with the tutorial
// already over.
void TutorialMgr::FinishBaseTutorial() {
    NextTutorial(static_cast<int>(CurTutorial));
    // Play opens on the start view, the whole chain the tour has just walked along.
    if (CameraFocus* cam = CameraFocus::Current()) {
        cam->LookAtTarget(nullptr, END_SIZE);
        cam->GlideHome();
    }
    WindowMgr& windows = WindowMgr::Instance();
    windows.CloseWindow<GuideWindow>();
    windows.OpenWindow(HUD_WINDOW);
    engine::Time::SetTimeScale(1.0f);
}

void TutorialMgr::Follow(engine::GameObject* target, float size) {
    if (CameraFocus* cam = CameraFocus::Current()) cam->LookAtTarget(target, size);
}

void TutorialMgr::NextHint() {
    if (GuideWindow* guide = GuideWindow::Instance()) guide->NextHint();
}

// The object is looked up afresh on entering a step, since workers, trucks and machine models may
// change between steps. Steps without a case leave the camera as it was.
void TutorialMgr::CheckState() {
    switch (baseTutorialState) {
        case BaseTutorialState::WorkerGather:
        case BaseTutorialState::WorkerDesc:
        case BaseTutorialState::LoadingTruck:
            firstWorker = FirstWorkerOfField();
            Follow(ObjectOf(firstWorker), FOLLOW_SIZE);
            break;
        case BaseTutorialState::UpgradeGrape: {
            const GrapeMgr* mgr = GrapeMgr::Existing();
            const GrapeField* field = mgr ? mgr->GetGrapeField(0) : nullptr;
            Follow(field ? field->field.Get() : nullptr, UPGRADE_SIZE);
            break;
        }
        case BaseTutorialState::TruckTransport: {
            TruckCtrl* trucks = TruckCtrl::Existing();
            firstTruck = trucks ? trucks->GetFirstTruck() : nullptr;
            Follow(ObjectOf(firstTruck), FOLLOW_SIZE);
            break;
        }
        case BaseTutorialState::UpgradeMachine:
            NextHint();
            Follow(MachineModel(), UPGRADE_SIZE);
            break;
        case BaseTutorialState::Forklift: {
            const MachineGroupView* view = FirstMachineView();
            firstForklift = view ? view->GetFirstForklift() : nullptr;
            Follow(ObjectOf(firstForklift), FOLLOW_SIZE);
            break;
        }
        case BaseTutorialState::UpgradeOffice:
            NextHint();
            Follow(engine::Scene::Active().FindWithTag("Office"), UPGRADE_SIZE);
            break;
        default:
            break;
    }
}

// Relies on CheckState having stored the reference for the current step. WorkerDesc and
// LoadingTruck also follow the worker but offer no speed-up, and a view that is gone is skipped.
void TutorialMgr::SpeedUp() {
    switch (baseTutorialState) {
        case BaseTutorialState::Forklift:
            if (ForkliftView* forklift = firstForklift.Get()) forklift->ClickSpeedUp();
            break;
        case BaseTutorialState::TruckTransport:
            if (TruckView* truck = firstTruck.Get()) truck->ClickSpeedUp();
            break;
        case BaseTutorialState::WorkerGather:
            if (WorkerView* worker = firstWorker.Get()) worker->ClickSpeedUp();
            break;
        default:
            break;
    }
}

// The guard keeps gold earned during the steps from sending the player back to Welcome through
// CheckTutorial.
void TutorialMgr::GoldChange(Payload& payload) {
    (void)payload;
    if (!InBaseTutorial()) CheckTutorial();
}

}  // namespace winery
