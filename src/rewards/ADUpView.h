// One boost's offer button and countdown on the HUD's boost panel: shows the button while
// the boost is offered (reporting its display once per showing), the countdown while it
// runs, and opens the boost window when tapped. Made and advanced by ADUpPanel.
#pragma once

#include "engine/scene/GameObject.h"
#include "engine/widgets/Button.h"
#include "engine/widgets/Graphic.h"
#include "rewards/ADUpInfo.h"

namespace winery {

class ADUpView {
public:
    // Looks up the button's and countdown's parts under `_go` and `_timeGo` (may be null) and hides both.
    ADUpView(ADUpType _type, engine::GameObject* _go, engine::GameObject* _timeGo);
    ~ADUpView();
    ADUpView(const ADUpView&) = delete;
    ADUpView& operator=(const ADUpView&) = delete;

    ADUpType type;
    engine::GameObject* go = nullptr;
    engine::Image* imgBG = nullptr;
    engine::Image* imgIcon = nullptr;
    engine::Button* button = nullptr;
    ADUpInfo* info = nullptr;
    engine::GameObject* timeGo = nullptr;
    engine::Image* imgTimeIcon = nullptr;
    engine::Text* txtTime = nullptr;
    float curTime = 0;
    float refreshTime = 1;

    // Shows the button or the countdown for the boost's current state.
    void Refresh();
    // Per frame: rewrites the running countdown once a second.
    void m_Update();
    // The button: opens the boost window for this boost.
    void OnClick();
    void SetData(ADUpInfo* _info) { info = _info; }

private:
    void WriteTime();
    // The button's own lifetime: the panel's objects may be destroyed before the view.
    engine::WeakRef<engine::Button> m_button;
};

}  // namespace winery
