// The start-up component on the launch object: fixes the process settings when created,
// runs the stepped start-up sequence (design tables, then every manager's Init in a fixed
// order) on its first frame, and advances the battle models each frame while in Battle.
#pragma once

#include "core/Singleton.h"
#include "engine/routine/Routine.h"

namespace winery {

class Launch : public SingletonComponent<Launch> {
public:
    // False until the start-up sequence has initialised every manager.
    bool init = false;

    // The start-up sequence, as a stepped routine on CoDelegator.
    engine::Routine InitClient();
    // Initialises every manager in order, then sets `init`.
    void InitLogic();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override;
    void OnApplicationQuit() override;
};

}  // namespace winery
