#include "economy/UpgradeView.h"

#include "core/AcNumMgr.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"

namespace winery {

UpgradeView::~UpgradeView() = default;

void UpgradeView::Init(engine::GameObject* row) {
    go = row;
    if (!row) return;
    imgIcon = Util::GetChildControl<engine::Image>(row, "Icon");
    txtLv = Util::GetChildControl<engine::Text>(row, "txtLv");
    txtDesc = Util::GetChildControl<engine::Text>(row, "txtDesc");
    btnUpgrade = Util::GetChildControl<engine::Button>(row, "Btn_upgrade");
    imgUpgradeBtn = Util::GetChildControl<engine::Image>(row, "Btn_upgrade");
    txtCost = Util::GetChildControl<engine::Text>(row, "Btn_upgrade/gold");
    imgFill = Util::GetChildControl<engine::Image>(row, "Slider/imgFill");
    starList.clear();
    if (auto* root = Util::GetChildControl<engine::GameObject>(row, "StarRoot"))
        for (engine::Transform* star : root->transform().Children()) starList.push_back(star->gameObject());
    // The virtual is reached through the base thunk, so the row class's version runs.
    if (btnUpgrade) btnUpgrade->AddListener(engine::ClickCallback(this, &UpgradeView::OnUpgradeClick));
}

void UpgradeView::ShowStar(int lv, int max) {
    const int s = static_cast<int>(starList.size());
    if (s == 0) return;
    if (max <= 0) {
        for (engine::GameObject* star : starList) star->SetActive(false);
        return;
    }
    const int shown = std::min(s, max);
    const int per = max / shown;
    const int filled = static_cast<int>(static_cast<double>(lv) / per);
    for (int i = 0; i < s; ++i) {
        engine::GameObject* star = starList[static_cast<std::size_t>(i)];
        star->SetActive(i < shown);
        if (star->transform().ChildCount() > 0) star->transform().GetChild(0)->gameObject()->SetActive(i < filled);
    }
}

void UpgradeView::ShowStat(int lv, int max, bool canBuy, bool atMax, const std::string& desc, UpgradeDescArg arg,
                           double value, double cost) {
    Util::SetText(txtLv, "Level: {0}/{1}", lv, max);
    switch (arg) {
        case UpgradeDescArg::Whole:
            Util::SetText(txtDesc, desc, NumberText::Whole(value));
            break;
        case UpgradeDescArg::Percent:
            Util::SetText(txtDesc, desc, NumberText::Percent(value));
            break;
        case UpgradeDescArg::None:
            Util::SetText(txtDesc, desc, std::string());
            break;
    }
    const bool buyable = canBuy && !atMax;
    if (imgUpgradeBtn) imgUpgradeBtn->color = ToolMgr::HexToColor(buyable ? CAN_BUY_COLOR : CANNOT_BUY_COLOR);
    if (txtCost) {
        txtCost->SetText(atMax ? "Max" : AcNumMgr::ACNum(cost, false, 3));
        txtCost->color = ToolMgr::HexToColor(buyable ? CAN_BUY_TEXT_COLOR : CANNOT_BUY_TEXT_COLOR);
    }
    if (imgFill) imgFill->fillAmount = max > 0 ? static_cast<float>(lv) / static_cast<float>(max) : 0.0f;
    ShowStar(lv, max);
}

}  // namespace winery
