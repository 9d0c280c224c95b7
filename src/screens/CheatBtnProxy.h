// A tap counter meant to open the cheat panel after a quick series of taps on its button.
// It counts nothing: its click handler is empty, so the reset step never runs. Kept for
// scenes that place it; the developer menu is how the cheat panel is reached.
#pragma once

#include "engine/scene/Component.h"
#include "engine/widgets/Button.h"

namespace winery {

class CheatBtnProxy : public engine::Component {
public:
    engine::Button* btnClick = nullptr;
    int clickCount = 0;
    int maxCount = 5;
    float curTime = 0;
    float resetTime = 1.5f;

    // The button's click: does nothing.
    void OnClick() {}

protected:
    void Awake() override;
    void Update() override;
};

}  // namespace winery
