// The double-revenue offer the HUD's button opens: shows the banked time and its share of
// the thirty-minute maximum, banks two more minutes per rewarded video and stays open so the
// player can watch again; rewrites its countdown every frame once it has been open a second.
#pragma once

#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "ui/BaseWindowWrapper.h"

namespace winery {

class DoubleRVWindow : public BaseWindowWrapper<DoubleRVWindow> {
public:
    engine::Button* btnClose = nullptr;
    engine::Button* btnAD = nullptr;
    engine::Image* imgTimeFill = nullptr;
    engine::Text* txtTime = nullptr;
    float curTime = 0;
    float maxTime = 1;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

protected:
    void Update() override;

private:
    void RefreshTime();
    void OnCloseClick();
    void OnADClick();
    void SuccessAD();
};

}  // namespace winery
