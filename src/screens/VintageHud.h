// The new vintage on the HUD: under the cash, the vintage and its bonus ("Vintage 3 · +45 %",
// from the second vintage on), and under the double-revenue button the "New vintage" button,
// shown while NewVintage::Offer() says so, which opens VintageWindow. The HUD makes it from
// the prefab "ui/Prefab/VintageHud" under its root; it looks again twice a second while the
// HUD is open (the offer follows sales and purchases, both frequent).
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"

namespace winery {

class VintageHud : public engine::Component {
public:
    // Seconds between two looks at the offer and the bonus.
    static constexpr float REFRESH_TIME = 0.5f;

    // Makes the HUD's vintage parts from their prefab under `root`; nullptr without it.
    static VintageHud* Create(engine::GameObject* root);
    // "Vintage 3 · +45 %" for vintage 3 with a bonus of 0.45.
    static std::string LabelText(int vintage, double bonus);
    // "+45 %" for 0.45, whole percents rounded down.
    static std::string PercentText(double bonus);

    // Finds the parts and binds the button.
    void InitCtrl();
    // Shows the label and the button as the vintage and the offer are now.
    void Refresh();

    engine::GameObject* label = nullptr;
    engine::Text* txtLabel = nullptr;
    engine::Button* btnNewVintage = nullptr;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void OnNewVintageClick();
    float m_curTime = 0;
};

}  // namespace winery
