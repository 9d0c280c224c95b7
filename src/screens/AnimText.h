// A text label that counts to a new whole number over a short time instead of jumping;
// small changes and the first change after it is shown jump. Templates carry it where a
// number should roll (reward amounts, counters).
#pragma once

#include <string>

#include "engine/widgets/Graphic.h"

namespace winery {

class AnimText : public engine::Text {
public:
    std::string headStr;
    float animTime = 0.5f;
    float curAnimTime = 0.0f;
    int targetValue = 0;
    int curValue = 0;
    int lastValue = 0;
    bool skipAnim = true;
    int skipNumLimit = 3;

    // Sets the prefix written before the number.
    void SetHeadStr(std::string text) { headStr = std::move(text); }
    // Sets the length of a count, in seconds.
    void SetAnimTime(float time) { animTime = time; }
    // Jumps to `t` (a small change or the first after showing) or starts counting to it.
    void SetTarget(int t);
    // Writes the prefix and the shown value into the label.
    void Texthandle();

    void Reflect(engine::Reflector& r) override;

protected:
    void Update() override;
    void OnDisable() override;
};

}  // namespace winery
