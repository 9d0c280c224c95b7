/*
 * Holds the office stats and derives the truck records from them. The constructor reads the stats
 * first because RefreshData takes the truck count from them.
 */
#include "winery/OfficeGroup.h"

#include "core/Send.h"
#include "core/StringFormat.h"
#include "refdata/RefOffice.h"

namespace winery {

OfficeGroup::OfficeGroup(int _groupID) : groupID(_groupID) {
    OfficeData::ReadTable(dataDic, TRUCK_DATA_KEY, groupID, this);
    RefreshData();
}

OfficeData* OfficeGroup::GetData(OfficeDataType type) const {
    const auto it = dataDic.find(type);
    return it == dataDic.end() ? nullptr : it->second.get();
}

void OfficeGroup::RefreshData() {
    const OfficeData* count = GetData(OfficeDataType::TruckCount);
    const int n = count ? static_cast<int>(count->GetValue()) : 0;
    for (int i = 0; i < n; ++i) {
        // With 2 records and a count of 3, passes 0 and 1 refresh, and pass 2 appends record 2 and
        // refreshes it. A lower count removes nothing.
        if (i >= static_cast<int>(infoList.size()))
            infoList.push_back(std::make_unique<TruckInfo>(this, static_cast<int>(infoList.size())));
        infoList[static_cast<std::size_t>(i)]->RefreshData();
    }
}

void OfficeGroup::ADUpUse(ADUpType type, bool use) {
    if (type == ADUpType::TruckUp) truckSpeedUp = use;
    // Sent after the flag is set, so listeners reading it see the new value.
    Send::SendMsg(SendType::TruckUpgrade);
}

double OfficeGroup::WinePrice() const {
    const OfficeData* price = GetData(OfficeDataType::WinePrice);
    return price ? price->GetValue() : 0.0;
}

}  // namespace winery
