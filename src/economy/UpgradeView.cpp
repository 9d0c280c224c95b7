/*
 * Finds the parts of one upgrade row by child name and paints a stat's state onto them. Init
 * stores the pointers, and ShowStat later writes level, text, price, colours, bar and stars
 * through them, so Init has to run before anything can be shown. A click on the buy button goes to
 * the virtual OnUpgradeClick, which a derived row fills in.
 */
#include "economy/UpgradeView.h"

#include "core/AcNumMgr.h"
#include "core/ToolMgr.h"
#include "core/Util.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "engine/widgets/UIRect.h"
#include "ui/HintLabel.h"

namespace winery {

namespace {
// Where the price stands on the button beside its coin (canvas units from the centre).
constexpr float COST_OFFSET_X = 26.0f;
}  // namespace

engine::GameObject* MakeFullyUpgradedBanner(engine::GameObject* bg) {
    if (!bg) return nullptr;
    // An existing banner is reused, so calling this again for the same window adds no second one.
    if (engine::Transform* t = bg->transform().Find("FullyUpgraded")) return t->gameObject();
    engine::GameObject* banner = engine::GameObject::Create("FullyUpgraded", &bg->transform());
    auto* rect = banner->AddComponent<engine::UIRect>();
    // Along the sheet's foot, below the longest column of rows.
    rect->SetFixed({0.5f, 0.0f}, {760, 64});
    rect->SetAnchoredPosition({0, 42});
    auto* plate = banner->AddComponent<engine::Image>();
    plate->color = ToolMgr::HexToColor("#2E7D32");
    plate->raycastTarget = false;
    PlateText(*banner, 46, engine::Color::White())->SetText("Fully upgraded");
    banner->SetActive(false);
    return banner;
}

UpgradeView::~UpgradeView() = default;

void UpgradeView::Init(engine::GameObject* row) {
    // Stored before the null check, so a null row also clears `go` and turns Pulse into a no-op.
    go = row;
    if (!row) return;
    imgIcon = Util::GetChildControl<engine::Image>(row, "Icon");
    txtLv = Util::GetChildControl<engine::Text>(row, "txtLv");
    txtDesc = Util::GetChildControl<engine::Text>(row, "txtDesc");
    btnUpgrade = Util::GetChildControl<engine::Button>(row, "Btn_upgrade");
    imgUpgradeBtn = Util::GetChildControl<engine::Image>(row, "Btn_upgrade");
    txtCost = Util::GetChildControl<engine::Text>(row, "Btn_upgrade/gold");
    imgFill = Util::GetChildControl<engine::Image>(row, "Slider/imgFill");
    coin = Util::GetChildControl<engine::GameObject>(row, "Btn_upgrade/coin");
    // Emptied first, so binding again does not keep the stars of an earlier row.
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
    // `shown` is at least 1 and at most `max` here, so `per` is never 0. With 5 stars and max 25,
    // `per` is 5 and level 12 fills 12 / 5 = 2 stars.
    const int per = max / shown;
    const int filled = static_cast<int>(static_cast<double>(lv) / per);
    for (int i = 0; i < s; ++i) {
        engine::GameObject* star = starList[static_cast<std::size_t>(i)];
        star->SetActive(i < shown);
        if (star->transform().ChildCount() > 0) star->transform().GetChild(0)->gameObject()->SetActive(i < filled);
    }
}

void UpgradeView::Pulse() {
    if (!go) return;
    engine::Transform& t = go->transform();
    // Ends a pulse still running, which would otherwise fight the new one over the scale.
    engine::Tweens::KillAll(go);
    t.SetLocalScale({PULSE_SCALE, PULSE_SCALE, 1});
    engine::Tweens::Scale(t, engine::Vec3{1, 1, 1}, PULSE_TIME).SetUnscaled();
}

void UpgradeView::ShowStat(int lv, int max, bool canBuy, bool atMax, const std::string& desc, UpgradeDescArg arg,
                           double value, double cost, bool isFree) {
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
    this->atMax = atMax;
    // The maximum wins over `canBuy`, so a full stat gets the grey button even when `canBuy` is
    // true.
    const bool buyable = canBuy && !atMax;
    // At the maximum the button says only "Max", and a level given away only "Free": no
    // coin, and the word centred.
    const bool word = atMax || isFree;
    // True only when the coin's state is wrong for the new content, so the text moves only on a
    // switch: to x 0 for a word, to 26 beside the coin.
    if (coin && coin->ActiveSelf() == word) {
        coin->SetActive(!word);
        if (txtCost) {
            const engine::Vec3 p = txtCost->transform().LocalPosition();
            txtCost->transform().SetLocalPosition({word ? 0.0f : COST_OFFSET_X, p.y, p.z});
        }
    }
    if (imgUpgradeBtn) imgUpgradeBtn->color = ToolMgr::HexToColor(buyable ? CAN_BUY_COLOR : CANNOT_BUY_COLOR);
    if (txtCost) {
        // The maximum is tested before the free level, so a full stat reads "Max" even when
        // `isFree` is set.
        txtCost->SetText(atMax ? "Max" : isFree ? "Free" : AcNumMgr::ACNum(cost, false, 3));
        txtCost->color = ToolMgr::HexToColor(buyable ? CAN_BUY_TEXT_COLOR : CANNOT_BUY_TEXT_COLOR);
    }
    // Level 3 of 12 fills 0.25; the test keeps a stat without levels from dividing by zero.
    if (imgFill) imgFill->fillAmount = max > 0 ? static_cast<float>(lv) / static_cast<float>(max) : 0.0f;
    ShowStar(lv, max);
}

}  // namespace winery
