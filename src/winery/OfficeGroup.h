// The office model: the four office stats (wine price, truck count, speed and load), one
// truck record per truck and the truck ad-boost flag. OfficeMgr makes group 0 at start-up;
// sales read its wine price, the truck controller its records, the office window its stats.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "model/OfficeData.h"
#include "model/StatOwner.h"
#include "refdata/OfficeDataType.h"
#include "winery/ADUpType.h"
#include "winery/TruckInfo.h"

namespace winery {

class OfficeGroup : public StatOwner {
public:
    static constexpr const char* TRUCK_DATA_KEY = "{0}_TruckData_{1}";

    // Makes the stats from the office table (first row of each type wins) and the trucks.
    explicit OfficeGroup(int _groupID);
    OfficeGroup(const OfficeGroup&) = delete;
    OfficeGroup& operator=(const OfficeGroup&) = delete;

    // The stat of `type`, or nullptr when the office has none.
    OfficeData* GetData(OfficeDataType type) const;
    // Adds truck records up to the TruckCount value and refreshes each; runs after every level-up.
    void RefreshData() override;
    // A boost started or ended: TruckUp sets the truck boost; every type then sends TruckUpgrade.
    void ADUpUse(ADUpType type, bool use);
    // The WinePrice value: cash paid per barrel sold (0 without that stat).
    double WinePrice() const;

    int groupID = 0;
    std::vector<std::unique_ptr<TruckInfo>> infoList;
    bool truckSpeedUp = false;
    OfficeData::Dic dataDic;
};

}  // namespace winery
