// The base tutorial's queries: whether it runs, whether the current step freezes the
// actors, whether it offers the speed-up button, and its current step. Workers, trucks,
// machines, the stats and the upgrade windows ask them. The tutorial's data model, Init
// and guide window are not built yet: the tutorial type starts as Null and the step as
// None, so every query answers "the tutorial is not running".
#pragma once

#include "core/EnumNames.h"
#include "core/Singleton.h"

namespace winery {

enum class TutorialType { Null = 0, BaseTutorial = 1 };

enum class BaseTutorialState {
    None = 0,
    Welcome = 1,
    WorkerGather = 2,
    UpgradeGrape = 3,
    WorkerDesc = 4,
    LoadingTruck = 5,
    TruckTransport = 6,
    TruckUnload = 7,
    UpgradeMachine = 8,
    Product = 9,
    Forklift = 10,
    UpgradeOffice = 11,
};

class TutorialMgr : public Singleton<TutorialMgr> {
public:
    // The running tutorial; Null until a tutorial starts.
    static TutorialType CurTutorial;
    // The current step of the base tutorial.
    static BaseTutorialState baseTutorialState;

    // True while the base tutorial runs.
    static bool InBaseTutorial();
    // True when the current step stands the actors still (upgrade steps; with `checkDesc`
    // also the reading steps Welcome and WorkerDesc).
    static bool CantMove(bool checkDesc);
    // True in the steps that offer the speed-up button.
    static bool CanAddSpeed();
    // Moves on to the next step when the current step is `state`; otherwise nothing.
    static void NextBaseTutorial(BaseTutorialState state);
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
