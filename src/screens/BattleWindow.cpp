/*
 * Drives the HUD through which the player sees cash and income and touches the scene. InitCtrl
 * finds or builds the controls, and InitMsg then connects their events, so a control absent by
 * then gets no listener. Balance messages lead through GoldChange to ShowGold, while income,
 * banked time and new sales are polled every frame in Update. Sale labels come from a pool of
 * copies of one hidden template. Pointer input is not interpreted here but passed on as messages.
 */
#include "screens/BattleWindow.h"

#include <algorithm>
#include <cmath>

#include "core/AcNumMgr.h"
#include "core/Send.h"
#include "core/TimeMgr.h"
#include "core/Util.h"
#include "engine/platform/Screen.h"
#include "engine/resources/ObjectTemplate.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/widgets/OpacityGroup.h"
#include "engine/widgets/UIRect.h"
#include "engine/widgets/UIRoot.h"
#include "model/CurrencyMgr.h"
#include "model/CurrencyType.h"
#include "rewards/ADUpPanel.h"
#include "rewards/DoubleRVMgr.h"
#include "rewards/GainCoinCtrl.h"
#include "screens/CameraCtrl.h"
#include "screens/PressPointer.h"
#include "screens/VintageHud.h"
#include "ui/HintLabel.h"
#include "winery/MachineGroup.h"
#include "winery/MachineMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(BattleWindow);

void BattleWindow::InitCtrl() {
    etCtrl = Util::GetChildControl<engine::EventTrigger>(this, "Root/etCtrl");
    rootTr = Util::GetChildControl<engine::GameObject>(this, "Root");
    imgMoney = Util::GetChildControl<engine::Image>(this, "Root/Money/Icon");
    txtMoney = Util::GetChildControl<engine::Text>(this, "Root/Money/Text");
    txtIncome = Util::GetChildControl<engine::Text>(this, "Root/Income/Text");
    salePopup = Util::GetChildControl<engine::GameObject>(this, "Root/SalePopup");
    // The template stays hidden for good: ShowSalePopup shows copies of it, never the template
    // itself.
    if (salePopup) salePopup->SetActive(false);
    adUpPanelRoot = Util::GetChildControl<engine::GameObject>(this, "Root/AD_Up");
    btnDoubleRV = Util::GetChildControl<engine::Button>(this, "Root/btnDoubleRV");
    doubleRVTime = Util::GetChildControl<engine::GameObject>(this, "Root/btnDoubleRV/Time");
    txtDoubleRVTime = Util::GetChildControl<engine::Text>(this, "Root/btnDoubleRV/Time/Text");
    // The null checks keep a second InitCtrl from adding another button or pointer to the same
    // root.
    if (rootTr && !btnSettings) MakeSettingsButton();
    if (rootTr && !pressPointer) pressPointer = PressPointer::Create(rootTr);
    if (adUpPanelRoot) {
        // Read before LayOut can move the panel, so it holds the portrait height to return to
        // after landscape.
        m_offersPortraitY = adUpPanelRoot->transform().LocalPosition().y;
        adUpPanel = Util::AddMissingComponent<ADUpPanel>(adUpPanelRoot);
        adUpPanel->InitCtrl();
    }
    // The vintage's label and its offer, on the HUD's root behind nothing of the above.
    VintageHud::Create(rootTr);
}

// Builds the button in code under rootTr. Its click is connected in InitMsg, so this has to run
// first.
void BattleWindow::MakeSettingsButton() {
    engine::GameObject* go = engine::GameObject::Create("btnSettings", &rootTr->transform());
    auto* rect = go->AddComponent<engine::UIRect>();
    // Anchor and pivot share the top-left corner, so the offset is measured from there: the button
    // spans 40 to 180 units across and 60 to 200 units down.
    rect->anchorMin = rect->anchorMax = {0, 1};
    rect->pivot = {0, 1};
    rect->sizeDelta = {140, 140};
    rect->SetAnchoredPosition({40, -60});
    auto* image = go->AddComponent<engine::Image>();
    Util::SetSprite(image, "Btn_grey", "UI");
    btnSettings = go->AddComponent<engine::Button>();
    PlateText(*go, 96, engine::Color{0.16f, 0.16f, 0.2f, 1.0f})->SetText("\u2699");
}

void BattleWindow::OnSettingsClick() {
    WindowMgr::Instance().OpenWindow("SettingWindow");
}

// Cheap enough to run every frame, which is how a turned screen is noticed while the window is
// open. The position is written only when the height differs, and x and z are kept.
void BattleWindow::LayOut() {
    if (!adUpPanelRoot) return;
    const bool landscape = engine::Screen::Width() > engine::Screen::Height();
    const engine::Vec3 p = adUpPanelRoot->transform().LocalPosition();
    const float y = landscape ? LANDSCAPE_OFFERS_Y : m_offersPortraitY;
    if (p.y != y) adUpPanelRoot->transform().SetLocalPosition({p.x, y, p.z});
}

// Update does nothing until hasOpen is set, so everything is brought up to date here for the first
// frame shown.
void BattleWindow::OnPreOpen() {
    LayOut();
    Refresh();
    RefreshDoubleRV();
    RefreshIncome();
}

void BattleWindow::Update() {
    if (!hasOpen) return;
    LayOut();
    RefreshDoubleRV();
    RefreshIncome();
    if (!MachineMgr::HasInstance()) return;
    const MachineGroup* group = MachineMgr::Instance().GetMachineGroup(0);
    if (!group) return;
    // Sales made while the window was closed are not replayed.
    if (m_salesSeen >= 0 && group->saleCount > m_salesSeen) ShowSalePopup(group->lastSaleGain, group->lastSalePos);
    // -1 means no count has been taken yet, so the first pass only records a baseline: at 40 sales
    // it stores 40, and the 41st brings a label. Several sales between two frames give one label,
    // with the gain and place of the last.
    m_salesSeen = group->saleCount;
}

void BattleWindow::ShowSalePopup(double gain, engine::Vec3 at) {
    CameraCtrl* cam = CameraCtrl::Existing();
    if (!salePopup || !cam || !cam->m_camera) return;
    engine::GameObject* popup = nullptr;
    // An inactive copy has finished its rise and is free. A new one is made only when all are in
    // flight, so the pool grows to the largest number of labels seen at once.
    for (engine::GameObject* p : salePopups)
        if (!p->ActiveSelf()) popup = p;
    if (!popup) {
        popup = engine::Instantiate(*salePopup, salePopup->transform().Parent());
        salePopups.push_back(popup);
    }
    if (auto* text = Util::GetChildControl<engine::Text>(popup, "Text"))
        text->SetText("+$" + AcNumMgr::ACNum(gain, false, CASH_UNIT_COUNT));
    auto* group = popup->GetComponent<engine::OpacityGroup>();
    if (group) group->alpha = 1.0f;
    // Placed in canvas units from the screen's lower-left corner, a little above the sale.
    const engine::Vec3 seen = cam->m_camera->WorldToScreenPoint(at + engine::Vec3{0, 1.0f, 0});
    // Pixels per canvas unit, kept above zero for the divisions: at a scale of 2, pixel 600
    // becomes 300 units.
    const float scale = std::max(1e-3f, engine::CanvasScale());
    engine::Vec2 start{seen.x / scale, seen.y / scale};
    auto* rect = popup->GetComponent<engine::UIRect>();
    if (rect) rect->SetAnchoredPosition(start);
    popup->SetActive(true);
    // A sale at the train is often seen just under the cash: where the label's column meets
    // the income plate below the cash, its whole rise stays under that plate so both read.
    if (rect && txtIncome) {
        // The plate is the text's parent, or the text itself when it has none.
        engine::GameObject* plate = txtIncome->gameObject();
        if (plate->transform().Parent()) plate = plate->transform().Parent()->gameObject();
        if (plate->ActiveInHierarchy()) {
            // Both rectangles are in pixels with y growing upward, so the rise and the gap, given
            // in canvas units, are multiplied by the scale. The label is measured after its text
            // and position are set.
            const engine::ScreenRect under = engine::UISystem::ScreenRectOf(plate);
            const engine::ScreenRect label = engine::UISystem::ScreenRectOf(popup);
            const bool sameColumn = label.Min().x < under.Max().x && label.Max().x > under.Min().x;
            const float topAtEnd = label.Max().y + SALE_POPUP_RISE * scale;
            const float ceiling = under.Min().y - SALE_POPUP_GAP * scale;
            if (sameColumn && topAtEnd > ceiling) {
                // At scale 2, a label top at 1000 would end at 1320. With the plate's lower edge
                // at 1300 the ceiling is 1284, so the start drops 36 pixels, or 18 units.
                start.y -= (topAtEnd - ceiling) / scale;
                rect->SetAnchoredPosition(start);
            }
        }
    }
    // Ends any tween still tied to this copy, so two never move the same label.
    engine::Tweens::KillAll(popup);
    engine::Tweens::Float(
        0.0f, 1.0f, SALE_POPUP_TIME,
        [popup, rect, group, start](float t) {
            if (rect) rect->SetAnchoredPosition({start.x, start.y + SALE_POPUP_RISE * t});
            // Opaque for the first 60% of the time, then a straight fade: t = 0.8 gives 0.5 and t
            // = 1 gives 0.
            if (group) group->alpha = t < 0.6f ? 1.0f : 1.0f - (t - 0.6f) / 0.4f;
            // Hiding the copy is also what returns it to the pool.
            if (t >= 1.0f) popup->SetActive(false);
        },
        popup);
}

void BattleWindow::RefreshIncome() {
    if (!txtIncome || !MachineMgr::HasInstance()) return;
    const MachineGroup* group = MachineMgr::Instance().GetMachineGroup(0);
    // What sales pay per second now: the plain figure, doubled while double revenue runs.
    const bool doubled = DoubleRVMgr::HasInstance() && DoubleRVMgr::Instance().inUse;
    // Without a machine group the rate is 0. The decimal below is chosen after doubling: 4.5
    // doubled is 9 and keeps its tenth, 6 doubled is 12 and does not.
    const double rate = (group ? group->GetSecondIncome() : 0.0) * (doubled ? 2.0 : 1.0);
    if (rate == m_shownIncome) return;
    m_shownIncome = rate;
    // A tenth of a unit below 10 a second: the first sales of a game pay less than one a second.
    const std::string text = "+" + AcNumMgr::ACNum(rate, rate > 0 && rate < 10, CASH_UNIT_COUNT) + "/s";
    // Different rates can format to the same string, and then the text is left alone.
    if (txtIncome->GetText() != text) txtIncome->SetText(text);
}

void BattleWindow::RefreshDoubleRV() {
    if (!doubleRVTime || !DoubleRVMgr::HasInstance()) return;
    DoubleRVMgr& mgr = DoubleRVMgr::Instance();
    // Time counts as banked only while the boost is in use; otherwise 0 hides the label.
    const std::int64_t banked = mgr.inUse ? mgr.BankedSeconds() : 0;
    if (doubleRVTime->ActiveSelf() != (banked > 0)) doubleRVTime->SetActive(banked > 0);
    // Called every frame, but the string is built only when the whole number of seconds changes.
    if (banked > 0 && txtDoubleRVTime && banked != m_shownBanked) {
        m_shownBanked = banked;
        const std::string text = TimeMgr::GetCountdownText(static_cast<double>(banked));
        if (txtDoubleRVTime->GetText() != text) txtDoubleRVTime->SetText(text);
    }
}

void BattleWindow::InitMsg() {
    if (adUpPanel) adUpPanel->InitMsg();
    Util::AddListener(etCtrl, engine::PointerEventKind::Drag, engine::PointerCallback(this, &BattleWindow::OnDrag));
    Util::AddListener(etCtrl, engine::PointerEventKind::PointerUp,
                      engine::PointerCallback(this, &BattleWindow::OnPointUp));
    Util::AddListener(etCtrl, engine::PointerEventKind::PointerDown,
                      engine::PointerCallback(this, &BattleWindow::OnPointDown));
    if (btnDoubleRV) btnDoubleRV->AddListener(engine::ClickCallback(this, &BattleWindow::OnDoubleRVClick));
    if (btnSettings) btnSettings->AddListener(engine::ClickCallback(this, &BattleWindow::OnSettingsClick));
    Send::RegisterMsg(SendType::GoldChange, BroadcastCallBack(this, &BattleWindow::GoldChange));
    Send::RegisterMsg(SendType::ShowFlyCoin, BroadcastCallBack(this, &BattleWindow::ShowFlyCoin));
}

// Mirrors InitMsg entry by entry with the same object and method pairs. A listener added there
// needs its removal here.
void BattleWindow::ClearMsg() {
    if (adUpPanel) adUpPanel->ClearMsg();
    Util::RemoveListener(etCtrl, engine::PointerEventKind::Drag, engine::PointerCallback(this, &BattleWindow::OnDrag));
    Util::RemoveListener(etCtrl, engine::PointerEventKind::PointerUp,
                         engine::PointerCallback(this, &BattleWindow::OnPointUp));
    Util::RemoveListener(etCtrl, engine::PointerEventKind::PointerDown,
                         engine::PointerCallback(this, &BattleWindow::OnPointDown));
    if (btnDoubleRV) btnDoubleRV->RemoveListener(engine::ClickCallback(this, &BattleWindow::OnDoubleRVClick));
    if (btnSettings) btnSettings->RemoveListener(engine::ClickCallback(this, &BattleWindow::OnSettingsClick));
    Send::UnregisterMsg(SendType::GoldChange, BroadcastCallBack(this, &BattleWindow::GoldChange));
    Send::UnregisterMsg(SendType::ShowFlyCoin, BroadcastCallBack(this, &BattleWindow::ShowFlyCoin));
}

void BattleWindow::Refresh() {
    // A tick still running would overwrite the balance with its next step.
    m_tick.Kill();
    ShowGold(CurrencyMgr::Instance().Gold());
}

// Keeps shownGold in step with the text, since GoldChange compares against it and starts from it.
void BattleWindow::ShowGold(double value) {
    shownGold = value;
    if (txtMoney) txtMoney->SetText(AcNumMgr::ACNum(value, false, CASH_UNIT_COUNT));
}

void BattleWindow::GoldChange(Payload& payload) {
    (void)payload;
    const double gold = CurrencyMgr::Instance().Gold();
    // Compared with the shown figure, not the previous balance. If the counter stands at 150 on
    // its way to 200, a purchase leaving 170 still ticks up, while one leaving 120 jumps down.
    if (gold <= shownGold) {
        Refresh();
        return;
    }
    // Ticks up from wherever the counter is, mid-tick included.
    m_tick.Kill();
    const double from = shownGold;
    // Steps are floored to whole units, but the last one shows the exact balance: from 100 to 250,
    // the halfway step shows 175.
    m_tick = engine::Tweens::Float(
        0.0f, 1.0f, CASH_TICK_TIME,
        [this, from, gold](float t) { ShowGold(t >= 1.0f ? gold : std::floor(from + (gold - from) * t)); }, this);
    // Runs on real time, so a changed game time scale does not alter its length.
    m_tick.SetUnscaled();
}

engine::Vec3 BattleWindow::FlyCoinTarget(const Payload& payload) const {
    const auto type = payload.at(0).As<CurrencyType>();
    if (type == CurrencyType::Cash && imgMoney) return imgMoney->transform().Position();
    return {0, 0, 0};
}

// Only starts the flight; the counter itself moves through GoldChange.
void BattleWindow::ShowFlyCoin(Payload& payload) {
    const engine::Vec3 end = FlyCoinTarget(payload);
    const auto start = payload.at(1).As<engine::Vec3>();
    const int count = payload.at(2).As<int>();
    GainCoinCtrl::Instance()->ShowFlyEffect(0, start, end, count, "Icon_gold");
}

void BattleWindow::OnDoubleRVClick() {
    WindowMgr::Instance().OpenWindow("DoubleRVWindow");
}

// The three pointer handlers send the screen position as the payload's first entry, where
// CameraCtrl reads it. CameraCtrl also decides on release whether the gesture was a drag or a tap.
void BattleWindow::OnPointDown(const engine::PointerEventData& eventData) {
    Send::SendMsg(SendType::CtrlDown, {eventData.position});
}

void BattleWindow::OnDrag(const engine::PointerEventData& eventData) {
    Send::SendMsg(SendType::CtrlDrag, {eventData.position});
}

void BattleWindow::OnPointUp(const engine::PointerEventData& eventData) {
    Send::SendMsg(SendType::CtrlUp, {eventData.position});
}

}  // namespace winery
