#include "winery/TruckInfo.h"

#include "core/LocalSave.h"
#include "core/StringFormat.h"
#include "progression/TutorialMgr.h"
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
    m_curTruckGrapeCount = LocalSave::GetInt(m_key, 0);
    maxCount = static_cast<int>(OfficeValue(group, OfficeDataType::TruckCapacity));
    RefreshData();
}

void TruckInfo::RefreshData() {
    speed = baseSpeed * (static_cast<float>(OfficeValue(group, OfficeDataType::TruckSpeed)) + 1.0f);
}

void TruckInfo::AddGrape(int count) {
    SetCurTruckGrapeCount(m_curTruckGrapeCount + count);
}

void TruckInfo::ClearGrape() {
    SetCurTruckGrapeCount(0);
}

void TruckInfo::SetCurTruckGrapeCount(int value) {
    m_curTruckGrapeCount = value;
    if (!TutorialMgr::InBaseTutorial()) LocalSave::SetInt(m_key, m_curTruckGrapeCount);
}

}  // namespace winery
