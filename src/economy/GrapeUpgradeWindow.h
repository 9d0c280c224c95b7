// The upgrade window of the vineyard's worker stats (grape field 0): one row per stat with its level, description,
// bar, stars and buy button; opened by a tap on the vineyard. GrapeUpgradeView is its row.
#pragma once

#include "economy/BaseUpgradeWindow.h"
#include "model/GrapeData.h"

namespace winery {

class GrapeField;

// One stat's row in GrapeUpgradeWindow.
class GrapeUpgradeView : public UpgradeView {
public:
    // Binds the row object (see UpgradeView::Init).
    void Init(engine::GameObject* row) override;
    // Buys the next level: free during the tutorial's step, otherwise when the cash covers it.
    void OnUpgradeClick() override;
    // Shows the stat's level, description, colour, price, bar and stars.
    void Refresh() override;
    // Binds the row to `stat`, shows it and sets its icon.
    void SetData(GrapeData* stat);

    GrapeData* data = nullptr;
};

class GrapeUpgradeWindow : public BaseUpgradeWindow<GrapeUpgradeWindow> {
public:
    GrapeField* grapeField = nullptr;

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
