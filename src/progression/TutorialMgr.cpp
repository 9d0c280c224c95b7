#include "progression/TutorialMgr.h"

#include "core/StaticReset.h"

namespace winery {

TutorialType TutorialMgr::CurTutorial = TutorialType::Null;
BaseTutorialState TutorialMgr::baseTutorialState = BaseTutorialState::None;

namespace {
const bool g_tutorialReset = RegisterStaticReset([] {
    TutorialMgr::CurTutorial = TutorialType::Null;
    TutorialMgr::baseTutorialState = BaseTutorialState::None;
});
}  // namespace

bool TutorialMgr::InBaseTutorial() {
    return CurTutorial == TutorialType::BaseTutorial;
}

bool TutorialMgr::CantMove(bool checkDesc) {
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

bool TutorialMgr::CanAddSpeed() {
    return baseTutorialState == BaseTutorialState::WorkerGather ||
           baseTutorialState == BaseTutorialState::TruckTransport || baseTutorialState == BaseTutorialState::Forklift;
}

void TutorialMgr::NextBaseTutorial(BaseTutorialState state) {
    if (!InBaseTutorial() || baseTutorialState != state) return;
    baseTutorialState = static_cast<BaseTutorialState>(static_cast<int>(state) + 1);
}

}  // namespace winery
