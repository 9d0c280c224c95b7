// The base tutorial: an eleven-step state machine that leads a first-time player through
// the production chain. Start-up calls Init, the battle start calls StartBattle, the
// producers of each step's trigger call NextBaseTutorial, and the rest of the game asks the
// class-wide queries (InBaseTutorial, CantMove, CanAddSpeed) whether it may move, save or offer.
//
// Decisions: the followed worker, truck and forklift are weak references, so an actor that
// goes away leaves the camera and the speed-up button with nothing instead of a dangling one.
// The id reads 0 until Init, so a battle started without Init runs no tutorial; and a step
// trigger counts only while the base tutorial runs, because the class-wide step holds
// Welcome before the first battle start whether or not a tutorial is pending.
#pragma once

#include <string_view>

#include "core/EnumNames.h"
#include "core/Payload.h"
#include "core/Singleton.h"
#include "core/TutorialQueries.h"
#include "engine/scene/Object.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace winery {

class ForkliftView;
class TruckView;
class WorkerView;

class TutorialMgr : public Singleton<TutorialMgr>, public TutorialQueries {
public:
    static constexpr std::string_view TUTORIAL_ID_KEY = "TutorialID";
    static constexpr std::string_view GAME_COUNT_KEY = "GameCount";
    // The game runs this much faster while the base tutorial runs.
    static constexpr float TUTORIAL_TIME_SCALE = 1.5f;

    engine::WeakRef<WorkerView> firstWorker;
    engine::WeakRef<TruckView> firstTruck;
    engine::WeakRef<ForkliftView> firstForklift;

    // Moves on to the next step when the current step is `_state` (sending its completion
    // event and entering the next step); any other step ignores the call.
    static void NextBaseTutorial(BaseTutorialState _state);

    // The id of the next tutorial to play (1 = base tutorial).
    int TutorialID() const { return m_tutorialID; }
    // Sets and saves the id, mirrors it in CurTutorial and sends TutorialChange.
    void SetTutorialID(int value);
    // Launches so far, the current one included.
    int GameCount() const { return m_gameCount; }
    // Sets and saves the launch counter.
    void SetGameCount(int value);

    // Start-up: reads the id, counts this launch, skips the base tutorial for a returning
    // player or one who already has cash, and listens to cash changes.
    void Init();
    // The battle start: decides whether the base tutorial runs now.
    void StartBattle();
    // Starts the base tutorial at Welcome when it is pending; otherwise sets the step None.
    void CheckTutorial();
    // The tutorial `curType` is done: the id moves past it and the next one is checked.
    void NextTutorial(int curType);
    // Entering a step: what the camera follows and which hint shows.
    void CheckState();
    // Each frame the speed-up button is held: the step's actor keeps its tap speed-up.
    void SpeedUp();
    // Cash changed: outside the base tutorial the step is checked again.
    void GoldChange(Payload& payload);
    // Stops listening to cash changes.
    void Clear();

private:
    // The step after UpgradeOffice: the guide gives way to the HUD at normal speed.
    void FinishBaseTutorial();
    // Follows `target` (none stops following) at `size`.
    static void Follow(engine::GameObject* target, float size);
    // Shows the guide window's next hint.
    static void NextHint();

    // 0 (no tutorial known) until Init has read the store.
    int m_tutorialID = 0;
    int m_gameCount = 0;
    bool m_listening = false;
};

}  // namespace winery

WINERY_ENUM_NAMES(winery::TutorialType, {winery::TutorialType::Null, "Null"},
                  {winery::TutorialType::BaseTutorial, "BaseTutorial"});
WINERY_ENUM_NAMES(winery::BaseTutorialState, {winery::BaseTutorialState::None, "None"},
                  {winery::BaseTutorialState::Welcome, "Welcome"},
                  {winery::BaseTutorialState::WorkerGather, "WorkerGather"},
                  {winery::BaseTutorialState::UpgradeGrape, "UpgradeGrape"},
                  {winery::BaseTutorialState::WorkerDesc, "WorkerDesc"},
                  {winery::BaseTutorialState::LoadingTruck, "LoadingTruck"},
                  {winery::BaseTutorialState::TruckTransport, "TruckTransport"},
                  {winery::BaseTutorialState::TruckUnload, "TruckUnload"},
                  {winery::BaseTutorialState::UpgradeMachine, "UpgradeMachine"},
                  {winery::BaseTutorialState::Product, "Product"}, {winery::BaseTutorialState::Forklift, "Forklift"},
                  {winery::BaseTutorialState::UpgradeOffice, "UpgradeOffice"});
