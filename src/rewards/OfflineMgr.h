// Offline earnings: stamps the moment the player leaves (focus lost, quit) and, on return
// (focus regained, battle start), pays for the time away through OfflineWindow: half the
// income per second for each second, at most 300, shown from 60 seconds away. Launch calls
// Init, m_Update and OnPause; nothing is stamped or paid while the base tutorial runs.
//
// While the player plays, the stamp is also written every STAMP_INTERVAL seconds and on
// every change of cash, so a game that is killed or crashes (no focus or quit hook runs)
// is paid at most those few seconds on its next start, not for the time spent playing.
// The time away is clamped to 0 … maxOffTime: a clock set back pays nothing. A damaged
// stamp (not a number, negative, absurdly far ahead) counts as never stamped.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Payload.h"
#include "core/Singleton.h"

namespace winery {

class OfflineMgr : public Singleton<OfflineMgr> {
public:
    static constexpr std::string_view OFFLINE_DATE_KEY = "OfflineDate";
    // Seconds of play between two stamps.
    static constexpr float STAMP_INTERVAL = 5.0f;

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
    // Seconds since the stamp that are paid: 0 to maxOffTime.
    std::int64_t CountOffTime() const;
    // Seconds since the stamp as the clock tells them, never negative; 0 when never stamped.
    std::int64_t CountAwayTime() const;
    // Leaving (`pause` true) stamps now; returning measures the time away, re-stamps and
    // offers the reward when at least showWindowTime seconds passed.
    void OnPause(bool pause);
    // Per battle frame: re-stamps every STAMP_INTERVAL seconds of play.
    void m_Update();
    // Whether the player is in play (returned and not left since), so stamps are kept fresh.
    bool Playing() const { return m_playing; }
    // The share of the income per second paid per second away.
    float GetOffTimeRewardMul() const { return rewardMul; }
    void Clear() {}
    void InitMsg() {}
    void ClearMsg() {}

private:
    // Re-stamps now while in play (outside the base tutorial).
    void StampWhilePlaying();
    void OnGoldChange(Payload& payload);

    std::int64_t m_offlineDate = 0;
    bool m_playing = false;
    float m_sinceStamp = 0;
};

}  // namespace winery
