// The offline-earnings offer: shows the reward for the time away and pays it once when
// closed with its close button, or twice after a rewarded video, each time with a burst of
// flying coins. OfflineMgr opens it on the player's return.
#pragma once

#include <cstdint>
#include <string>

#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "ui/BaseWindowWrapper.h"

namespace winery {

class OfflineWindow : public BaseWindowWrapper<OfflineWindow> {
public:
    engine::Button* btnClose = nullptr;
    engine::Text* txtCount = nullptr;
    engine::Button* btnAD = nullptr;
    int diamondCost = 50;
    double reward = 0;
    engine::Text* txtTime = nullptr;

    // Computes the reward for `_offlineTime` seconds away and opens the window if it is positive.
    void OpenWindow(std::int64_t _offlineTime);
    // The time-away label for `seconds`: "Offline : " then hours, minutes and seconds.
    static std::string OfflineTimeText(std::int64_t seconds);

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
    // Whether the shown reward has been paid; a second payment of one offer is refused.
    bool m_collected = false;
};

}  // namespace winery
