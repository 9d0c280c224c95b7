// The loading screen: open from the start of start-up; once it has shown for at least
// `limitTime` seconds and start-up has finished, it switches the game state to Battle,
// which closes it and opens play. Opened by the Loading game state.
#pragma once

#include "core/Payload.h"
#include "ui/BaseWindowWrapper.h"

namespace winery {

class LoadingWindow : public BaseWindowWrapper<LoadingWindow> {
public:
    // Seconds since the window opened (frame time).
    float curTime = 0;
    // The shortest time the loading screen stays.
    float limitTime = 3;
    // The hand-over to play has happened.
    bool complete = false;
    // Set together with `complete`.
    bool outTime = false;

    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    // Scene-load progress; the screen shows no bar.
    void OnLoadingProgress(Payload& payload);

protected:
    void Update() override;
};

}  // namespace winery
