// Offline earnings: stamps the moment the player leaves (focus lost, quit) and, on return
// (focus regained, battle start), pays for the time away through OfflineWindow: half the
// income per second for each second, at most 300, shown from 60 seconds away. Launch calls
// Init and OnPause; nothing is stamped or paid while the base tutorial runs.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Singleton.h"

namespace winery {

class OfflineMgr : public Singleton<OfflineMgr> {
public:
    static constexpr std::string_view OFFLINE_DATE_KEY = "OfflineDate";

    bool hasInit = false;
    int maxOffTime = 300;
    int showWindowTime = 60;
    float rewardMul = 0.5f;

    // Reads the saved stamp; until then every leave and return is ignored.
    void Init();
    // The last stamp in Unix seconds; 0 when never stamped.
    std::int64_t OfflineDate() const { return m_offlineDate; }
    // Sets the stamp and saves it as decimal text.
    void SetOfflineDate(std::int64_t value);
    // Seconds since the stamp, at most maxOffTime; negative when the clock was set back.
    std::int64_t CountOffTime() const;
    // Leaving (`pause` true) stamps now; returning measures the time away, re-stamps and
    // offers the reward when at least showWindowTime seconds passed.
    void OnPause(bool pause);
    // The share of the income per second paid per second away.
    float GetOffTimeRewardMul() const { return rewardMul; }
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}

private:
    std::int64_t m_offlineDate = 0;
};

}  // namespace winery
