// The upgrade window of the press machine's stats (machine group 0); opened by a tap on the press house: the one upgrade window form
// for the machine stat family; closing it during the tutorial's step ends the step. MachineUpgradeView is its row.
#pragma once

#include "economy/BaseUpgradeWindow.h"
#include "model/MachineData.h"

namespace winery {

class MachineGroup;

class MachineUpgradeWindow : public BaseUpgradeWindow<MachineUpgradeWindow, MachineStats> {
public:
    static constexpr TutorialClose TUTORIAL_CLOSE = TutorialClose::NextStep;

    // The owner shown; bound on every refresh.
    MachineGroup* m_group = nullptr;

    // Finds the owner and returns its stats (nullptr while it does not exist).
    const MachineData::Dic* BindOwner();
};

using MachineUpgradeView = UpgradeRow<MachineUpgradeWindow>;

}  // namespace winery
