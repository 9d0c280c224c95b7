// The upgrade window of the office's wine price and truck stats (office group 0); opened by a tap on the office: the one upgrade window form
// for the office stat family; closing it during the tutorial's step shows the guide's next hint. OfficeUpgradeView is its row.
#pragma once

#include "economy/BaseUpgradeWindow.h"
#include "model/OfficeData.h"

namespace winery {

class OfficeGroup;

class OfficeUpgradeWindow : public BaseUpgradeWindow<OfficeUpgradeWindow, OfficeStats> {
public:
    static constexpr TutorialClose TUTORIAL_CLOSE = TutorialClose::NextHint;

    // The owner shown; bound on every refresh.
    OfficeGroup* m_group = nullptr;

    // Finds the owner and returns its stats (nullptr while it does not exist).
    const OfficeData::Dic* BindOwner();
};

using OfficeUpgradeView = UpgradeRow<OfficeUpgradeWindow>;

}  // namespace winery
