/*
 * Keeps the HUD's vintage label and new-vintage button in step with VintageMgr and NewVintage by
 * polling. Create instantiates the prefab and has InitCtrl find the parts; after that Update calls
 * Refresh each time REFRESH_TIME has passed, and OnEnable does so at once. A click on the button
 * opens the window where the new vintage is confirmed.
 */
#include "screens/VintageHud.h"

#include <cmath>

#include "core/LocalAssetMgr.h"
#include "core/Util.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "model/VintageMgr.h"
#include "screens/NewVintage.h"
#include "ui/WindowMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(VintageHud);

VintageHud* VintageHud::Create(engine::GameObject* root) {
    if (!root) return nullptr;
    const auto prefab = LocalAssetMgr::Instance().Load_UIPrefab("VintageHud");
    if (!prefab) return nullptr;
    engine::GameObject* go = prefab->Instantiate(&root->transform());
    if (!go) return nullptr;
    go->SetName("Vintage");
    go->SetLayer(root->Layer());
    auto* hud = Util::AddMissingComponent<VintageHud>(go);
    hud->InitCtrl();
    return hud;
}

std::string VintageHud::PercentText(double bonus) {
    // The small addition makes up for binary rounding: 0.29 * 100 comes out just under 29 and
    // would floor to 28. A negative, infinite or NaN bonus gives "+0 %", which also keeps the
    // integer cast below away from non-finite values.
    const double percent = std::isfinite(bonus) && bonus > 0 ? std::floor(bonus * 100.0 + 1e-9) : 0.0;
    return "+" + std::to_string(static_cast<long long>(percent)) + " %";
}

std::string VintageHud::LabelText(int vintage, double bonus) {
    return "Vintage " + std::to_string(vintage) + " \u00B7 " + PercentText(bonus);
}

void VintageHud::InitCtrl() {
    label = Util::GetChildControl<engine::GameObject>(this, "Label");
    txtLabel = Util::GetChildControl<engine::Text>(this, "Label/Text");
    btnNewVintage = Util::GetChildControl<engine::Button>(this, "btnNewVintage");
    if (btnNewVintage) {
        // Clearing first keeps a repeated InitCtrl from binding the click twice.
        btnNewVintage->RemoveAllListeners();
        btnNewVintage->AddListener(engine::ClickCallback(this, &VintageHud::OnNewVintageClick));
    }
    Refresh();
}

void VintageHud::OnEnable() {
    m_curTime = 0;
    Refresh();
}

void VintageHud::Update() {
    // Unscaled time keeps the polling going while game time is slowed or stopped.
    m_curTime += engine::Time::UnscaledDeltaTime();
    if (m_curTime < REFRESH_TIME) return;
    m_curTime = 0;
    Refresh();
}

void VintageHud::Refresh() {
    if (!VintageMgr::HasInstance()) return;
    const VintageMgr& vintage = VintageMgr::Instance();
    // A player who never takes a new vintage sees nothing of it but the offer.
    const bool showLabel = vintage.Vintage() > 1;
    if (label && label->ActiveSelf() != showLabel) label->SetActive(showLabel);
    if (showLabel && txtLabel) txtLabel->SetText(LabelText(vintage.Vintage(), vintage.Bonus()));
    const bool offer = NewVintage::Offer() != VintageOffer::None;
    if (btnNewVintage && btnNewVintage->gameObject()->ActiveSelf() != offer)
        btnNewVintage->gameObject()->SetActive(offer);
}

void VintageHud::OnNewVintageClick() {
    // The button can lag the offer by up to half a second, so the offer is asked for again before
    // the window opens.
    if (NewVintage::Offer() == VintageOffer::None) return;
    WindowMgr::Instance().OpenWindow("VintageWindow");
}

}  // namespace winery
