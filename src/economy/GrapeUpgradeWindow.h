// The upgrade window of the vineyard's worker stats (grape field 0); opened by a tap on the vineyard: the one upgrade window form
// for the grape stat family; closing it during the tutorial's step shows the guide's next hint. GrapeUpgradeView is its row.
#pragma once

#include "economy/BaseUpgradeWindow.h"
#include "model/GrapeData.h"

namespace winery {

class GrapeField;

class GrapeUpgradeWindow : public BaseUpgradeWindow<GrapeUpgradeWindow, GrapeStats> {
public:
    static constexpr TutorialClose TUTORIAL_CLOSE = TutorialClose::NextHint;

    // The owner shown; bound on every refresh.
    GrapeField* grapeField = nullptr;

    // Finds the owner and returns its stats (nullptr while it does not exist).
    const GrapeData::Dic* BindOwner();
};

using GrapeUpgradeView = UpgradeRow<GrapeUpgradeWindow>;

}  // namespace winery
