// The offline-earnings offer: shows the reward for the time away and pays it once when
// closed with its close button, or twice after a rewarded video, each time with a burst of
// flying coins. OfflineMgr opens it on the player's return.
//
// It shows the real time away ("Offline : hh:mm:ss") and, separately, the time that is paid
// ("Paid : hh:mm:ss", capped). A reward not yet collected is never replaced by a later,
// smaller one: a second return while it is open adds the new time away to it, up to the
// cap. A video watched to its end pays twice the reward in total, also when the window was
// closed (and the single reward collected) while the video played. The reward on offer is
// saved until it is collected ("OfflinePendingReward", "OfflinePendingTime",
// "OfflinePendingAway"), so a game killed, or a window closed by a state switch, offers it
// again on the next return instead of losing it unseen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "ui/BaseWindowWrapper.h"

namespace winery {

class OfflineWindow : public BaseWindowWrapper<OfflineWindow> {
public:
    // The save keys of the reward on offer.
    static constexpr std::string_view PENDING_REWARD = "OfflinePendingReward";
    static constexpr std::string_view PENDING_TIME = "OfflinePendingTime";
    static constexpr std::string_view PENDING_AWAY = "OfflinePendingAway";
    engine::Button* btnClose = nullptr;
    engine::Text* txtCount = nullptr;
    engine::Button* btnAD = nullptr;
    int diamondCost = 50;
    double reward = 0;
    engine::Text* txtTime = nullptr;
    // "Root/bg/Paid/Text": the capped time that is paid.
    engine::Text* txtPaid = nullptr;

    // Computes the reward for `_offlineTime` seconds away and opens the window if it is positive.
    void OpenWindow(std::int64_t _offlineTime) { OpenWindow(_offlineTime, _offlineTime); }
    // The same for `paidSeconds` paid of `awaySeconds` really away (shown apart).
    void OpenWindow(std::int64_t paidSeconds, std::int64_t awaySeconds);
    // The time-away label for `seconds`: "Offline : " then hours, minutes and seconds.
    static std::string OfflineTimeText(std::int64_t seconds);
    // The paid-time label: "Paid : " then hours, minutes and seconds, " (max)" at the cap.
    static std::string PaidTimeText(std::int64_t seconds, bool capped);
    // Opens the window again with a reward saved and not yet collected, if there is one;
    // OfflineMgr calls it on the player's return, before measuring the time away.
    void RestorePending();
    // Seconds paid for and really away of the reward on offer.
    std::int64_t PaidSeconds() const { return m_paidSeconds; }
    std::int64_t AwaySeconds() const { return m_awaySeconds; }

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void OnCloseClick();
    void OnADClick();
    void SuccessAD();
    void OnDiamondClick();
    void Collect(int mul);
    // Saves the reward on offer (or, with nothing on offer, clears the saved one).
    void SavePending() const;
    // How many times the shown reward has been paid (0 to 3); a payment pays only what a
    // larger multiple adds to that, so no offer is paid twice.
    int m_paidMul = 0;
    std::int64_t m_paidSeconds = 0;
    std::int64_t m_awaySeconds = 0;
};

}  // namespace winery
