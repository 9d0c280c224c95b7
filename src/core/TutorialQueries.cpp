/*
 * Holds the shared tutorial state and answers questions by comparing the current step, while
 * requests to advance go to the installed handlers. Nothing here moves the step on; only the reset
 * writes it.
 */
#include "core/TutorialQueries.h"

#include "core/StaticReset.h"

namespace winery {

TutorialType TutorialQueries::CurTutorial = TutorialType::Null;
BaseTutorialState TutorialQueries::baseTutorialState = BaseTutorialState::Welcome;

namespace {
// The step and hint handlers stay installed across this reset.
const bool g_tutorialStateReset = RegisterStaticReset([] {
    TutorialQueries::CurTutorial = TutorialType::Null;
    TutorialQueries::baseTutorialState = BaseTutorialState::Welcome;
});
}  // namespace

bool TutorialQueries::InBaseTutorial() {
    return CurTutorial == TutorialType::BaseTutorial;
}

// The step alone decides, without a look at CurTutorial: at the initial Welcome, CantMove(true) is
// true and CantMove(false) is false even when no tutorial runs.
bool TutorialQueries::CantMove(bool checkDesc) {
    switch (baseTutorialState) {
        case BaseTutorialState::UpgradeGrape:
        case BaseTutorialState::UpgradeMachine:
        case BaseTutorialState::UpgradeOffice:
            return true;
        case BaseTutorialState::Welcome:
        case BaseTutorialState::WorkerDesc:
            return checkDesc;
        default:
            return false;
    }
}

bool TutorialQueries::CanAddSpeed() {
    return baseTutorialState == BaseTutorialState::WorkerGather ||
           baseTutorialState == BaseTutorialState::TruckTransport || baseTutorialState == BaseTutorialState::Forklift;
}

void TutorialQueries::NextBaseTutorial(BaseTutorialState _state) {
    if (s_step) s_step(_state);
}

void TutorialQueries::NextHint() {
    if (s_hint) s_hint();
}

}  // namespace winery
