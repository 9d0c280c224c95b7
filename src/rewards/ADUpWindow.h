// The boost offer opened from the HUD's boost panel: promises double working speed for the
// chosen crew; a rewarded video starts the boost, closing declines it (the offer comes back
// 30 s later).
#pragma once

#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "core/ADType.h"
#include "rewards/ADUpInfo.h"
#include "ui/BaseWindowWrapper.h"

namespace winery {

class ADUpWindow : public BaseWindowWrapper<ADUpWindow> {
public:
    engine::Button* btnClose = nullptr;
    engine::Button* btnAD = nullptr;
    engine::Image* imgIcon = nullptr;
    engine::Text* txtTitle = nullptr;
    engine::Text* txtDesc = nullptr;
    ADUpInfo* adUpInfo = nullptr;
    ADType adType = ADType::None;

    // Opens the offer for `_info` (nothing for none).
    void OpenWindow(ADUpInfo* _info);

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

private:
    void Refresh();
    void OnCloseClick();
    void OnADClick();
    void SuccessAD();
};

}  // namespace winery
