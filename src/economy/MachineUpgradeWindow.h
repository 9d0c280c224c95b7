// The upgrade window of the press machine's stats (machine group 0): one row per stat with its level, description,
// bar, stars and buy button; opened by a tap on the machine. MachineUpgradeView is its row.
#pragma once

#include "economy/BaseUpgradeWindow.h"
#include "model/MachineData.h"

namespace winery {

class MachineGroup;

// One stat's row in MachineUpgradeWindow.
class MachineUpgradeView : public UpgradeView {
public:
    // Binds the row object (see UpgradeView::Init).
    void Init(engine::GameObject* row) override;
    // Buys the next level: free during the tutorial's step, otherwise when the cash covers it.
    void OnUpgradeClick() override;
    // Shows the stat's level, description, colour, price, bar and stars.
    void Refresh() override;
    // Binds the row to `stat`, shows it and sets its icon.
    void SetData(MachineData* stat);

    MachineData* data = nullptr;
};

class MachineUpgradeWindow : public BaseUpgradeWindow<MachineUpgradeWindow> {
public:
    MachineGroup* m_group = nullptr;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnPreClose() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnCloseClick() override;
    // Binds the rows to the owner's stats, then refreshes them all.
    void RefreshList() override;
    // Points the finger during this window's tutorial step.
    void RefreshTutorial() override;
    // The owner's stats changed.
    void OnOwnerUpgrade(Payload& payload);
};

}  // namespace winery
