/*
 * SetTarget either writes the number at once or sets up a count that Update advances each frame,
 * with curAnimTime at or above animTime meaning that no count is running.
 */
#include "screens/AnimText.h"

#include <cstdlib>

#include "core/ToolMgr.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflector.h"
#include "engine/time/Time.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(AnimText);

void AnimText::Reflect(engine::Reflector& r) {
    engine::Text::Reflect(r);
    r.Field("headStr", headStr);
    r.Field("animTime", animTime);
    r.Field("skipNumLimit", skipNumLimit);
}

void AnimText::SetTarget(int t) {
    // The difference is taken in 64 bits so that values far apart cannot overflow.
    const long long diff = static_cast<long long>(curValue) - t;
    // Measured from the value on display: with a limit of 3, going from 10 to 13 jumps and from 10
    // to 14 counts.
    if (std::llabs(diff) <= skipNumLimit || skipAnim) {
        lastValue = curValue = targetValue = t;
        curAnimTime = animTime;
        skipAnim = false;
        Texthandle();
        return;
    }
    targetValue = t;
    // A new target during a count starts from the number now shown, so the label does not jump
    // back.
    lastValue = curValue;
    curAnimTime = 0;
}

void AnimText::Texthandle() {
    SetText(headStr + std::to_string(curValue));
}

void AnimText::Update() {
    if (curAnimTime >= animTime) return;
    curAnimTime += engine::Time::DeltaTime();
    curValue = curAnimTime >= animTime ? targetValue : ToolMgr::Lerp(lastValue, targetValue, curAnimTime / animTime);
    Texthandle();
}

void AnimText::OnDisable() {
    engine::Text::OnDisable();
    skipAnim = true;
}

}  // namespace winery
