#include "winery/StationInfo.h"

#include <algorithm>

#include "core/LocalSave.h"
#include "core/StringFormat.h"
#include "core/TutorialQueries.h"
#include "winery/MachineGroup.h"

namespace winery {

StationInfo::StationInfo(int index, MachineGroup* group) : stationID(index), m_group(group) {
    m_key = Format(CUR_WINE_COUNT_KEY, m_group ? m_group->groupID : 0, stationID);
    RefreshData();
    // A station is filled up to capacity at most and capacity only grows: a count outside
    // 0 … capacity comes from a damaged save.
    m_curWineCount = LocalSave::GetBoundedInt(m_key, 0, 0, maxCount);
}

void StationInfo::RefreshData() {
    const MachineData* capacity = m_group ? m_group->GetData(MachineDataType::StationCapacity) : nullptr;
    maxCount = capacity ? static_cast<int>(capacity->GetValue()) : 0;
}

void StationInfo::AddWine() {
    SetCurWineCount(m_curWineCount + 1);
}

void StationInfo::ReduceWine(int count) {
    SetCurWineCount(std::max(0, m_curWineCount - count));
}

void StationInfo::SetCurWineCount(int value) {
    m_curWineCount = value;
    if (!TutorialQueries::InBaseTutorial()) LocalSave::SetInt(m_key, m_curWineCount);
}

}  // namespace winery
