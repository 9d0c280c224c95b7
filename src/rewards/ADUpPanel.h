// The HUD's boost panel on "Root/AD_Up": one ADUpView per boost found under "Content/",
// and the aircraft button that shows while a helicopter has landed. BattleWindow attaches
// it and forwards InitCtrl, InitMsg and ClearMsg; it advances its countdowns every frame.
#pragma once

#include <map>
#include <memory>

#include "core/Payload.h"
#include "engine/scene/Component.h"
#include "engine/widgets/Button.h"
#include "rewards/ADUpView.h"

namespace winery {

class ADUpPanel : public engine::Component {
public:
    std::map<ADUpType, std::unique_ptr<ADUpView>> viewDic;
    engine::Button* btnAircraft = nullptr;

    // Builds the views and hides the aircraft button; once, from the HUD's InitCtrl.
    void InitCtrl();
    // Registers the aircraft button and the three bus handlers; on every HUD open.
    void InitMsg();
    // Removes what InitMsg added; on every HUD close.
    void ClearMsg();
    void OnPreOpen() {}
    void OnOpen() {}

    // Bus handler [ADUpType]: refreshes that boost's view.
    void ADUpStateChange(Payload& payload);
    // Bus handler: a helicopter has landed.
    void ShowAircraftBtn(Payload& payload);
    // Bus handler: the aircraft offer ended.
    void HideAircraft(Payload& payload);

protected:
    void Update() override;

private:
    void OnAircraftClick();
    bool m_built = false;
};

}  // namespace winery
