// The tutorial as every layer below it sees it: the running tutorial and the base tutorial's
// step, the questions asked of them (may actors move, may a step be sped up), and the three
// things a lower layer may ask of the tutorial side: report a step's trigger and advance the
// guide's hint. This class owns the state; the tutorial (progression) installs the step
// handler and the guide window the hint handler; until then the requests do nothing.
// TutorialMgr derives from this class, so TutorialMgr::InBaseTutorial() and
// TutorialMgr::baseTutorialState name the same state.
#pragma once

namespace winery {

// Tutorial ids count upwards; 2 and above mean no tutorial is left.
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

class TutorialQueries {
public:
    // Camera sizes: following an actor, looking at an upgradable part, and after the end.
    // A followed actor is seen with its surroundings (the worker with its vines and the
    // truck it fills, the truck on its road) rather than filling the screen; an upgradable
    // part is seen whole with its neighbours; the end shows the whole chain.
    static constexpr float FOLLOW_SIZE = 3.0f;
    static constexpr float UPGRADE_SIZE = 4.5f;
    static constexpr float END_SIZE = 10.5f;
    // The running tutorial; Null until the tutorial's Init has run.
    static TutorialType CurTutorial;
    // The current step of the base tutorial; Welcome until the first battle start.
    static BaseTutorialState baseTutorialState;

    // True while the base tutorial runs.
    static bool InBaseTutorial();
    // True when the current step stands the actors still (upgrade steps; with `checkDesc`
    // also the reading steps Welcome and WorkerDesc).
    static bool CantMove(bool checkDesc);
    // True in the steps that offer the speed-up button.
    static bool CanAddSpeed();

    // A step's trigger happened: the tutorial moves on when `_state` is its current step.
    static void NextBaseTutorial(BaseTutorialState _state);
    // The guide window shows its next hint (when it is open).
    static void NextHint();

    // Installed once, by the tutorial and by the guide window.
    using StepHandler = void (*)(BaseTutorialState);
    using HintHandler = void (*)();
    static void SetStepHandler(StepHandler handler) { s_step = handler; }
    static void SetHintHandler(HintHandler handler) { s_hint = handler; }

private:
    static inline StepHandler s_step = nullptr;
    static inline HintHandler s_hint = nullptr;
};

}  // namespace winery
