// The HUD of play: the cash counter, the ad-boost panel, the double-revenue button, the
// coin flights to the cash icon, and the full-screen touch area behind the controls that
// turns pointer input into the camera's CtrlDown / CtrlDrag / CtrlUp messages. Opened by
// the Battle game state (outside the base tutorial). While double revenue runs, the
// double-revenue button shows the time banked (mm:ss) under it, rewritten every frame.
//
// Feedback: a rise of the balance ticks the counter up to it over CASH_TICK_TIME (a fall,
// a purchase, shows at once, and so does the balance when the window opens); under the
// cash, the income per second sales paid over the last minutes (the figure rewards pay from); and every sale of barrels
// at the train sends a "+$N" label rising and fading from the point of sale.
#pragma once

#include <vector>

#include "core/Payload.h"
#include "engine/tween/Tween.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/EventTrigger.h"
#include "engine/widgets/Graphic.h"
#include "ui/BaseWindowWrapper.h"

namespace winery {

class ADUpPanel;

class BattleWindow : public BaseWindowWrapper<BattleWindow> {
public:
    // Whole-number digits the cash text shows before it switches to a unit suffix.
    static constexpr int CASH_UNIT_COUNT = 3;
    // Seconds the counter takes to tick up to a higher balance.
    static constexpr float CASH_TICK_TIME = 0.6f;
    // Seconds a sale's label rises and fades, and how far it rises (canvas units).
    static constexpr float SALE_POPUP_TIME = 1.4f;
    static constexpr float SALE_POPUP_RISE = 160.0f;
    static constexpr float SALE_POPUP_GAP = 8.0f;  // canvas units kept clear under the income plate

    engine::EventTrigger* etCtrl = nullptr;
    engine::GameObject* rootTr = nullptr;
    engine::Image* imgMoney = nullptr;
    engine::Text* txtMoney = nullptr;
    // Under the cash: the income per second sales paid over the last minutes (GetSecondIncome).
    engine::Text* txtIncome = nullptr;
    // The object "Root/AD_Up" that carries the ad-boost panel.
    engine::GameObject* adUpPanelRoot = nullptr;
    // The ad-boost panel on adUpPanelRoot.
    ADUpPanel* adUpPanel = nullptr;
    engine::Button* btnDoubleRV = nullptr;
    // The banked-time label under the double-revenue button ("Root/btnDoubleRV/Time").
    engine::GameObject* doubleRVTime = nullptr;
    engine::Text* txtDoubleRVTime = nullptr;
    // The hidden template of a sale's rising label ("Root/SalePopup") and its copies.
    engine::GameObject* salePopup = nullptr;
    std::vector<engine::GameObject*> salePopups;
    // The balance the counter shows now (mid-tick it trails the real one).
    double shownGold = 0;

    void InitCtrl() override;
    void OnPreOpen() override;
    void InitMsg() override;
    void ClearMsg() override;

    // Shows the cash balance in the short unit format.
    void Refresh();
    // The cash balance changed.
    void GoldChange(Payload& payload);
    // A reward was collected: [CurrencyType type, Vec3 start, int count] coins fly to the counter.
    void ShowFlyCoin(Payload& payload);
    // The world point a coin flight of `payload` ends at (the cash icon for cash).
    engine::Vec3 FlyCoinTarget(const Payload& payload) const;
    // Opens the double-revenue offer.
    void OnDoubleRVClick();
    void OnPointDown(const engine::PointerEventData& eventData);
    void OnDrag(const engine::PointerEventData& eventData);
    void OnPointUp(const engine::PointerEventData& eventData);
    // Shows or hides the banked double-revenue time.
    void RefreshDoubleRV();
    // Shows the measured income under the cash.
    void RefreshIncome();
    // Sends a "+$N" label for a sale of `gain` up from the world point `at`.
    void ShowSalePopup(double gain, engine::Vec3 at);

protected:
    void Update() override;

private:
    void ShowGold(double value);
    engine::TweenHandle m_tick;
    long long m_salesSeen = -1;
};

}  // namespace winery
