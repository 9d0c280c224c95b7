/*
 * Shows the bank held by DoubleRVMgr and offers a video to extend it. RefreshTime draws the
 * countdown, the bar and the button state from the manager; it runs on opening, from Update and
 * after a reward. A click goes through AdManager, whose callback SuccessAD adds the time and
 * redraws. The window keeps no banked time itself, only the button's original label and sprite,
 * which it needs to undo the full-bank look.
 */
#include "rewards/DoubleRVWindow.h"

#include <cmath>

#include "core/EnumNames.h"
#include "core/StringFormat.h"
#include "core/TimeMgr.h"
#include "core/Util.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"
#include "rewards/AdManager.h"
#include "rewards/DoubleRVMgr.h"
#include "sdk/Analytics.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(DoubleRVWindow);

void DoubleRVWindow::InitCtrl() {
    btnClose = Util::GetChildControl<engine::Button>(this, "Root/bg/Btn_closed");
    btnAD = Util::GetChildControl<engine::Button>(this, "Root/bg/Btn_ADS");
    imgTimeFill = Util::GetChildControl<engine::Image>(this, "Root/bg/Double/Outline/imgFill");
    txtTime = Util::GetChildControl<engine::Text>(this, "Root/bg/Double/Outline/Text");
    txtAD = Util::GetChildControl<engine::Text>(this, "Root/bg/Btn_ADS/Text");
    // Read before the first RefreshTime, which overwrites this label while the bank is full.
    if (txtAD) adLabel = txtAD->GetText();
    // Keeps only the part after the last slash, the form SetSprite is given below. Without a
    // slash, rfind returns npos, npos + 1 wraps to 0 and the whole name is kept.
    if (btnAD)
        if (auto* image = btnAD->gameObject()->GetComponent<engine::Image>())
            adSprite = image->sprite.substr(image->sprite.rfind('/') + 1);
}

void DoubleRVWindow::OnPreOpen() {
    curTime = 0;
    // Draws at once, since Update waits until maxTime has passed before its first refresh.
    RefreshTime();
}

void DoubleRVWindow::OnOpen() {
    sdk::Analytics::DesignEvent(Format("ad_{0}_BtnDisplay", EnumName(ADType::DoubleRV)));
}

void DoubleRVWindow::InitMsg() {
    if (btnClose) btnClose->AddListener(engine::ClickCallback(this, &DoubleRVWindow::OnCloseClick));
    if (btnAD) btnAD->AddListener(engine::ClickCallback(this, &DoubleRVWindow::OnADClick));
}

void DoubleRVWindow::ClearMsg() {
    if (btnClose) btnClose->RemoveListener(engine::ClickCallback(this, &DoubleRVWindow::OnCloseClick));
    if (btnAD) btnAD->RemoveListener(engine::ClickCallback(this, &DoubleRVWindow::OnADClick));
}

void DoubleRVWindow::Update() {
    if (!hasOpen) return;
    curTime += engine::Time::DeltaTime();
    if (curTime >= maxTime) RefreshTime();
}

void DoubleRVWindow::RefreshTime() {
    DoubleRVMgr& mgr = DoubleRVMgr::Instance();
    // This call also corrects and saves the end moment after a clock change, so the values below
    // are read from a bank already in range. With 900 s banked, progress is 0.5 and seconds is
    // 900.
    const float progress = mgr.GetTimeProgress();
    const float seconds = progress * static_cast<float>(mgr.maxRvTime);
    // Rounded to the millisecond as a time span; the text shows whole seconds of it.
    const double span = std::round(static_cast<double>(seconds) * 1000.0) / 1000.0;
    if (txtTime) txtTime->SetText(TimeMgr::GetCountdownText(span));
    if (imgTimeFill) imgTimeFill->SetFillAmount(progress);
    // A full bank takes no more time: the video button greys out and shows what is banked.
    const bool full = mgr.IsFull();
    // The two flags are equal exactly when the button is out of date, so the sprite is swapped
    // only on a change. The limit is 60 s of room: 1741 s banked counts as full, 1740 s does not.
    if (btnAD && (btnAD->interactable == full)) {
        btnAD->interactable = !full;
        if (auto* image = btnAD->gameObject()->GetComponent<engine::Image>())
            Util::SetSprite(image, full ? "Btn_grey" : adSprite, "UI");
    }
    if (txtAD) txtAD->SetText(full ? "Full " + TimeMgr::GetCountdownText(span) : adLabel);
}

void DoubleRVWindow::OnCloseClick() {
    WindowMgr::Instance().CloseWindow<DoubleRVWindow>();
}

void DoubleRVWindow::OnADClick() {
    // Asks the bank again at the click, because the button's look is only as recent as the last
    // refresh.
    if (DoubleRVMgr::Instance().IsFull()) return;
    // The promised text is written out here, not derived from perAddTime (120 s); the two have to
    // change together.
    AdManager::Instance().ShowRewardAD(
        ADType::DoubleRV, [this] { SuccessAD(); }, "Double revenue +02:00");
}

void DoubleRVWindow::SuccessAD() {
    // Banked whether or not the window is still open when the video ends.
    DoubleRVMgr::Instance().AddTime();
    // Redraws right away, so a video that fills the bank greys the button: 1700 s plus 120 s is
    // capped at 1800 s.
    RefreshTime();
}

}  // namespace winery
