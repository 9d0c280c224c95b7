/*
 * Mirrors one boost's state in two HUD objects: the button is active only in Show, the countdown
 * only in InUse, and both are hidden in Ready. Refresh does the switching when told of a change,
 * and m_Update keeps the text current in between.
 */
#include "rewards/ADUpView.h"

#include "core/EnumNames.h"
#include "core/StringFormat.h"
#include "core/TimeMgr.h"
#include "core/Util.h"
#include "engine/time/Time.h"
#include "core/ADType.h"
#include "rewards/ADUpWindow.h"
#include "sdk/Analytics.h"

namespace winery {

ADUpView::ADUpView(ADUpType _type, engine::GameObject* _go, engine::GameObject* _timeGo)
    : type(_type), go(_go), timeGo(_timeGo) {
    imgBG = Util::GetChildControl<engine::Image>(go, "bg");
    imgIcon = Util::GetChildControl<engine::Image>(go, "Icon");
    button = go->GetComponent<engine::Button>();
    m_button = button;
    if (button) button->AddListener(engine::ClickCallback(this, &ADUpView::OnClick));
    go->SetActive(false);
    if (timeGo) {
        imgTimeIcon = Util::GetChildControl<engine::Image>(timeGo, "Icon");
        txtTime = Util::GetChildControl<engine::Text>(timeGo, "Time/Text");
        timeGo->SetActive(false);
    }
}

ADUpView::~ADUpView() {
    if (engine::Button* live = m_button.Get()) live->RemoveListener(engine::ClickCallback(this, &ADUpView::OnClick));
}

void ADUpView::Refresh() {
    if (!info) return;
    // Tested before SetActive below, so only the change from hidden to shown is reported. ADType
    // values lie one above the boost's: type 2 is reported as ADType 3, and higher types not at
    // all.
    if (!go->ActiveSelf() && info->state == ADUpState::Show && static_cast<int>(type) <= 2)
        sdk::Analytics::DesignEvent(
            Format("ad_{0}_BtnDisplay", EnumName(static_cast<ADType>(static_cast<int>(type) + 1))));
    go->SetActive(info->state == ADUpState::Show);
    if (timeGo) {
        // The text is written along with the switch, as m_Update could leave an old one standing
        // for up to refreshTime.
        timeGo->SetActive(info->state == ADUpState::InUse);
        WriteTime();
    }
}

void ADUpView::m_Update() {
    if (!timeGo || !timeGo->ActiveSelf()) return;
    curTime += engine::Time::DeltaTime();
    if (curTime >= refreshTime) {
        curTime = 0;
        WriteTime();
    }
}

void ADUpView::OnClick() {
    if (ADUpWindow* window = ADUpWindow::Instance()) window->OpenWindow(info);
}

void ADUpView::WriteTime() {
    // Whole seconds are cut, not rounded: 30.5 s into a 90 s boost leaves 59.5, shown as 59.
    if (txtTime && info) txtTime->SetText(TimeMgr::GetCountdownText(info->GetUseTimeSpan()));
}

}  // namespace winery
