/*
 * Mirrors the ad service's current playback on screen and keeps no clock of its own. ShowVideo
 * stores the type and text and opens the window; from then on Update polls the service each frame,
 * closes the window when playback is gone, and otherwise keeps it on top and lets Refresh redraw
 * the countdown, bar and close button. The reward itself is not handled here.
 */
#include "rewards/AdVideoWindow.h"

#include <algorithm>
#include <cmath>

#include "core/Util.h"
#include "engine/scene/ComponentRegistry.h"
#include "sdk/AdService.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(AdVideoWindow);

// None, and a type without a case here, get the general text on the last line.
std::string AdVideoWindow::DefaultRewardText(ADType type) {
    switch (type) {
        case ADType::MachineUp:
            return "Machine speed X2 for 90 s";
        case ADType::TruckUp:
            return "Truck speed X2 for 90 s";
        case ADType::ForkliftUp:
            return "Forklift speed X2 for 90 s";
        case ADType::Offline:
            return "Offline earnings X2";
        case ADType::DoubleRV:
            return "Double revenue +02:00";
        case ADType::FlyCoin:
            return "Free Cash";
        case ADType::FixMachine:
            return "Machine repaired";
        case ADType::None:
            break;
    }
    return "A reward";
}

void AdVideoWindow::ShowVideo(ADType type, const std::string& reward) {
    adType = type;
    // Stored before the window opens, because OnPreOpen writes it into the label.
    rewardText = reward.empty() ? DefaultRewardText(type) : reward;
    WindowMgr::Instance().OpenWindow<AdVideoWindow>();
}

void AdVideoWindow::InitCtrl() {
    txtReward = Util::GetChildControl<engine::Text>(this, "Root/Picture/Reward");
    txtCountdown = Util::GetChildControl<engine::Text>(this, "Root/Countdown");
    txtNote = Util::GetChildControl<engine::Text>(this, "Root/Note");
    imgFill = Util::GetChildControl<engine::Image>(this, "Root/Picture/Bar/imgFill");
    btnClose = Util::GetChildControl<engine::Button>(this, "Root/btnClose");
}

void AdVideoWindow::OnPreOpen() {
    if (txtReward) txtReward->SetText(rewardText);
    Refresh();
}

void AdVideoWindow::InitMsg() {
    if (btnClose) btnClose->AddListener(engine::ClickCallback(this, &AdVideoWindow::OnCloseClick));
}

void AdVideoWindow::ClearMsg() {
    if (btnClose) btnClose->RemoveListener(engine::ClickCallback(this, &AdVideoWindow::OnCloseClick));
}

void AdVideoWindow::Update() {
    if (!hasOpen) return;
    // Covers every way a video can end, since the test is only whether the service still has a
    // playback.
    if (!sdk::AdService::Current()) {
        WindowMgr::Instance().CloseWindow<AdVideoWindow>();
        return;
    }
    // Windows opened during the video (a tip, a window a timer opens) stay below it.
    engine::Transform& t = transform();
    // Moves the window only when it is not already last: with 4 siblings, index 3 stays (3 + 1 =
    // 4) and index 2 is moved.
    if (t.Parent() && t.GetSiblingIndex() + 1 != static_cast<int>(t.Parent()->ChildCount())) t.SetAsLastSibling();
    Refresh();
}

// Without a playback this draws the finished state: zero seconds, a full bar and no close button.
// With 7.5 s left of 30 the countdown reads 8 and the bar stands at 1 - 7.5 / 30 = 0.75.
void AdVideoWindow::Refresh() {
    const auto playback = sdk::AdService::Current();
    const double left = playback ? std::max(0.0, playback->secondsLeft) : 0.0;
    const double length = playback ? playback->length : 0.0;
    const bool canClose = playback && playback->canClose;
    // Rounds up, so 0 appears only at the end. The small subtraction keeps a value such as
    // 12.0000001 at 12 instead of jumping to 13.
    if (txtCountdown) txtCountdown->SetText("Reward in " + std::to_string(static_cast<int>(std::ceil(left - 1e-6))));
    if (imgFill) imgFill->SetFillAmount(length > 0 ? static_cast<float>(1.0 - left / length) : 1.0f);
    if (btnClose && btnClose->gameObject()->ActiveSelf() != canClose) btnClose->gameObject()->SetActive(canClose);
    if (txtNote) txtNote->SetText(canClose ? "Closing now gives no reward" : "");
}

void AdVideoWindow::OnCloseClick() {
    // The service has the last word: if it refuses to close, the overlay stays up with the video.
    if (sdk::AdService::CloseEarly()) WindowMgr::Instance().CloseWindow<AdVideoWindow>();
}

}  // namespace winery
