#include "rewards/OfflineMgr.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "engine/log/Log.h"
#include "core/TutorialQueries.h"
#include "engine/time/Time.h"
#include "rewards/OfflineWindow.h"

namespace winery {

void OfflineMgr::Init() {
    m_offlineDate = TimeMgr::ReadStamp(OFFLINE_DATE_KEY).value_or(0);
    m_playing = false;
    m_sinceStamp = 0;
    if (!hasInit) Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, &OfflineMgr::OnGoldChange));
    hasInit = true;
}

void OfflineMgr::SetOfflineDate(std::int64_t value) {
    m_offlineDate = value;
    LocalSave::SetString(OFFLINE_DATE_KEY, std::to_string(value));
}

std::int64_t OfflineMgr::CountAwayTime() const {
    if (m_offlineDate == 0) return 0;
    return std::max<std::int64_t>(0, TimeMgr::GetTimeStamp(true) - m_offlineDate);
}

std::int64_t OfflineMgr::CountOffTime() const {
    return std::min<std::int64_t>(CountAwayTime(), maxOffTime);
}

void OfflineMgr::OnPause(bool pause) {
    if (!hasInit || TutorialQueries::InBaseTutorial()) return;
    if (pause) {
        m_playing = false;
        SetOfflineDate(TimeMgr::GetTimeStamp(true));
        return;
    }
    const std::int64_t away = CountAwayTime();
    const std::int64_t offTime = std::min<std::int64_t>(away, maxOffTime);
    engine::Log::Info("OffTime :" + std::to_string(offTime));
    SetOfflineDate(TimeMgr::GetTimeStamp(true));
    m_playing = true;
    m_sinceStamp = 0;
    OfflineWindow* window = OfflineWindow::Instance();
    // A reward left uncollected (the game was killed or the window closed unpaid) comes back
    // first; a new absence adds to it.
    if (window) window->RestorePending();
    // While a reward is on offer, any absence adds to it; otherwise a minute opens the offer.
    if (window && (offTime >= showWindowTime || (window->hasOpen && offTime > 0))) window->OpenWindow(offTime, away);
}

void OfflineMgr::m_Update() {
    if (!m_playing) return;
    m_sinceStamp += engine::Time::UnscaledDeltaTime();
    // A clock that jumps during play (either way) is stamped at once, so the jump is never
    // counted as time away by a game that is killed before the next stamp.
    const std::int64_t drift = TimeMgr::GetTimeStamp(true) - m_offlineDate - static_cast<std::int64_t>(m_sinceStamp);
    if (m_sinceStamp >= STAMP_INTERVAL || std::llabs(drift) > 2) StampWhilePlaying();
}

void OfflineMgr::StampWhilePlaying() {
    if (!hasInit || !m_playing || TutorialQueries::InBaseTutorial()) return;
    m_sinceStamp = 0;
    const std::int64_t now = TimeMgr::GetTimeStamp(true);
    if (now != m_offlineDate) SetOfflineDate(now);
}

void OfflineMgr::OnGoldChange(Payload& payload) {
    (void)payload;
    StampWhilePlaying();
}

}  // namespace winery
