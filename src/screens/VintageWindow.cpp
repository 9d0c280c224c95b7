/*
 * Confirms a new vintage by a press held for HOLD_TIME. OnPreOpen clears the hold and writes the
 * texts, InitMsg binds the pointer events, and OnHoldDown and OnHoldUp start and cancel the hold.
 * Update adds up the time while holding is set and calls NewVintage::Request once it is long
 * enough. Each change of heldTime goes through SetHeld, so the fill image follows it.
 */
#include "screens/VintageWindow.h"

#include <algorithm>

#include "core/Util.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "model/VintageMgr.h"
#include "screens/NewVintage.h"
#include "screens/VintageHud.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(VintageWindow);

void VintageWindow::InitCtrl() {
    btnClose = Util::GetChildControl<engine::Button>(this, "Root/bg/Btn_closed");
    txtNow = Util::GetChildControl<engine::Text>(this, "Root/bg/Bonus/Now");
    txtAfter = Util::GetChildControl<engine::Text>(this, "Root/bg/Bonus/After");
    btnHold = Util::GetChildControl<engine::EventTrigger>(this, "Root/bg/Btn_Hold");
    imgHoldFill = Util::GetChildControl<engine::Image>(this, "Root/bg/Btn_Hold/Fill");
    txtHold = Util::GetChildControl<engine::Text>(this, "Root/bg/Btn_Hold/Text");
}

void VintageWindow::OnPreOpen() {
    holding = false;
    SetHeld(0);
    Refresh();
}

void VintageWindow::Refresh() {
    const VintageMgr& vintage = VintageMgr::Instance();
    if (txtNow) txtNow->SetText("Now: " + VintageHud::LabelText(vintage.Vintage(), vintage.Bonus()));
    // BonusAfter pairs with the vintage number one higher, so this line previews the state after
    // confirming, in the same format as the current one.
    if (txtAfter) txtAfter->SetText("Next: " + VintageHud::LabelText(vintage.Vintage() + 1, vintage.BonusAfter()));
    if (txtHold) txtHold->SetText("Hold to start vintage " + std::to_string(vintage.Vintage() + 1));
}

void VintageWindow::InitMsg() {
    if (btnClose) btnClose->AddListener(engine::ClickCallback(this, &VintageWindow::OnCloseClick));
    Util::AddListener(btnHold, engine::PointerEventKind::PointerDown,
                      engine::PointerCallback(this, &VintageWindow::OnHoldDown));
    Util::AddListener(btnHold, engine::PointerEventKind::PointerUp,
                      engine::PointerCallback(this, &VintageWindow::OnHoldUp));
    // Sliding off the button cancels like a release, so a hold counts only while the pointer stays
    // on it.
    Util::AddListener(btnHold, engine::PointerEventKind::PointerExit,
                      engine::PointerCallback(this, &VintageWindow::OnHoldUp));
}

// Removes the same object and method pairs that InitMsg added; a listener added there needs its
// match here, or it would stay bound after the close.
void VintageWindow::ClearMsg() {
    if (btnClose) btnClose->RemoveListener(engine::ClickCallback(this, &VintageWindow::OnCloseClick));
    Util::RemoveListener(btnHold, engine::PointerEventKind::PointerDown,
                         engine::PointerCallback(this, &VintageWindow::OnHoldDown));
    Util::RemoveListener(btnHold, engine::PointerEventKind::PointerUp,
                         engine::PointerCallback(this, &VintageWindow::OnHoldUp));
    Util::RemoveListener(btnHold, engine::PointerEventKind::PointerExit,
                         engine::PointerCallback(this, &VintageWindow::OnHoldUp));
    // A hold cut short by the close starts from nothing next time.
    holding = false;
}

void VintageWindow::Update() {
    if (!hasOpen) return;
    if (NewVintage::Offer() == VintageOffer::None) {
        // The offer went away under the window (the tutorial, a state switch): nothing to confirm.
        holding = false;
        // Dropping the hold as well as the fill means that an offer coming back under a finger
        // still down needs a fresh press.
        SetHeld(0);
        return;
    }
    if (!holding) return;
    // Real time is counted, so the hold takes equally long whatever the game's time scale.
    SetHeld(heldTime + engine::Time::UnscaledDeltaTime());
    if (heldTime < HOLD_TIME) return;
    // Cleared before the request so that one press asks only once, even if the finger stays down.
    // The fill stays full until the release or the next reset.
    holding = false;
    NewVintage::Request();
}

void VintageWindow::SetHeld(float seconds) {
    heldTime = std::max(0.0f, seconds);
    // Only the fill is capped at 1; heldTime may overshoot HOLD_TIME by part of a frame.
    if (imgHoldFill) imgHoldFill->SetFillAmount(std::min(1.0f, heldTime / HOLD_TIME));
}

void VintageWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<VintageWindow>();
}

void VintageWindow::OnHoldDown(const engine::PointerEventData& eventData) {
    (void)eventData;
    holding = true;
    SetHeld(0);
}

void VintageWindow::OnHoldUp(const engine::PointerEventData& eventData) {
    (void)eventData;
    holding = false;
    SetHeld(0);
}

}  // namespace winery
