// The loading screen: open from the start of start-up; once it has shown for at least
// `limitTime` seconds and start-up has finished, it switches the game state to Battle,
// which closes it and opens play. Opened by the Loading game state.
//
// It shows the title art, a bar that fills over the shortest stay (held just short of full
// until start-up has finished) and one tip, chosen by the clock, for what is coming.
#pragma once

#include <string>
#include <vector>

#include "core/Payload.h"
#include "engine/widgets/Graphic.h"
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
    // The progress bar's fill and the tip line.
    engine::Image* imgFill = nullptr;
    engine::Text* txtTip = nullptr;

    // The tips the tip line picks from.
    static const std::vector<std::string>& Tips();
    // The bar's fill for `seconds` shown, start-up finished or not.
    static float Progress(float seconds, float limit, bool started);

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;
    // Scene-load progress; the bar follows the time shown instead.
    void OnLoadingProgress(Payload& payload);

protected:
    void Update() override;
};

}  // namespace winery
