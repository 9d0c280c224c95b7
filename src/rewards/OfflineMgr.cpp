#include "rewards/OfflineMgr.h"

#include <algorithm>
#include <string>

#include "core/LocalSave.h"
#include "core/StringFormat.h"
#include "core/TimeMgr.h"
#include "engine/log/Log.h"
#include "core/TutorialQueries.h"
#include "rewards/OfflineWindow.h"

namespace winery {

void OfflineMgr::Init() {
    m_offlineDate = ParseInt64(LocalSave::GetString(OFFLINE_DATE_KEY, "0")).value_or(0);
    // A stamp before 1970 can only come from a damaged save: read as never stamped, so it
    // pays nothing (and the time away below cannot overflow).
    if (m_offlineDate < 0) m_offlineDate = 0;
    hasInit = true;
}

void OfflineMgr::SetOfflineDate(std::int64_t value) {
    m_offlineDate = value;
    LocalSave::SetString(OFFLINE_DATE_KEY, std::to_string(value));
}

std::int64_t OfflineMgr::CountOffTime() const {
    const std::int64_t now = TimeMgr::GetTimeStamp(true);
    const std::int64_t away = m_offlineDate == 0 ? 0 : now - m_offlineDate;
    return std::min<std::int64_t>(away, maxOffTime);
}

void OfflineMgr::OnPause(bool pause) {
    if (!hasInit || TutorialQueries::InBaseTutorial()) return;
    if (pause) {
        SetOfflineDate(TimeMgr::GetTimeStamp(true));
        return;
    }
    const std::int64_t offTime = CountOffTime();
    engine::Log::Info("OffTime :" + std::to_string(offTime));
    SetOfflineDate(TimeMgr::GetTimeStamp(true));
    if (offTime >= showWindowTime) {
        if (OfflineWindow* window = OfflineWindow::Instance()) window->OpenWindow(offTime);
    }
}

}  // namespace winery
