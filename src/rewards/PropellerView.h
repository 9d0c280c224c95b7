// One rotor of the reward helicopter: the blade model spins while the rotor runs, and half
// a second after starting the fast-rotor model takes over. HelicopterProxy owns two.
#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"

namespace winery {

class PropellerView {
public:
    PropellerView(engine::GameObject* _baseModel, engine::GameObject* _runModel)
        : baseModel(_baseModel), runModel(_runModel) {}
    ~PropellerView();
    PropellerView(const PropellerView&) = delete;
    PropellerView& operator=(const PropellerView&) = delete;

    engine::GameObject* baseModel = nullptr;
    engine::GameObject* runModel = nullptr;
    bool run = true;
    engine::RoutineHandle coDelay;

    // Starts or stops the rotor; nothing when it is already in that state.
    void Run(bool _run);

private:
    engine::Routine DelayShowRun();
    void StopDelay();
};

}  // namespace winery
