#include "winery/TruckInfo.h"

#include <algorithm>

#include "core/LocalSave.h"
#include "core/StringFormat.h"
#include "core/TutorialQueries.h"
#include "winery/OfficeGroup.h"

namespace winery {

namespace {
double OfficeValue(const OfficeGroup* group, OfficeDataType type) {
    const OfficeData* data = group ? group->GetData(type) : nullptr;
    return data ? data->GetValue() : 0.0;
}
}  // namespace

TruckInfo::TruckInfo(OfficeGroup* _group, int _truckID) : group(_group), truckID(_truckID) {
    baseSpeed = 0.5f;
    m_key = Format(CUR_TRUCK_GRAPE_COUNT_KEY, group ? group->groupID : 0, truckID);
    RefreshData();
    // Loads are filled up to capacity at most and capacity only grows: a load outside
    // 0 … capacity comes from a damaged save, and its arithmetic would overflow.
    m_curTruckGrapeCount = LocalSave::GetBoundedInt(m_key, 0, 0, maxCount);
}

void TruckInfo::RefreshData() {
    speed = baseSpeed * (static_cast<float>(OfficeValue(group, OfficeDataType::TruckSpeed)) + 1.0f);
    // A bought capacity level must reach the trucks already on the road, not only new ones.
    maxCount = static_cast<int>(OfficeValue(group, OfficeDataType::TruckCapacity));
}

void TruckInfo::AddGrape(int count) {
    SetCurTruckGrapeCount(m_curTruckGrapeCount + count);
}

void TruckInfo::ClearGrape() {
    SetCurTruckGrapeCount(0);
}

void TruckInfo::SetCurTruckGrapeCount(int value) {
    m_curTruckGrapeCount = value;
    if (!TutorialQueries::InBaseTutorial()) LocalSave::SetInt(m_key, m_curTruckGrapeCount);
}

}  // namespace winery
