// The double-revenue offer the HUD's button opens: shows the banked time and its share of
// the thirty-minute maximum, banks two more minutes per rewarded video and stays open so the
// player can watch again; rewrites its countdown every frame once it has been open a second.
// With the bank full the video button is greyed out and shows the time banked.
#pragma once

#include <string>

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
    // The video button's label ("Root/bg/Btn_ADS/Text").
    engine::Text* txtAD = nullptr;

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
    // The label and sprite name of the video button as the template has them.
    std::string adLabel;
    std::string adSprite;
};

}  // namespace winery
