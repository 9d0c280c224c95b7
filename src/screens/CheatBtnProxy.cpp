/*
 * Hooks a click handler to the button on its own object and, each frame while clickCount is above
 * zero, sums frame time and zeroes both counters once resetTime is reached.
 */
#include "screens/CheatBtnProxy.h"

#include "core/Util.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/time/Time.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(CheatBtnProxy);

void CheatBtnProxy::Awake() {
    btnClick = Util::AddMissingComponent<engine::Button>(gameObject());
    if (btnClick) btnClick->AddListener(engine::ClickCallback(this, &CheatBtnProxy::OnClick));
}

void CheatBtnProxy::Update() {
    if (clickCount <= 0) return;
    curTime += engine::Time::DeltaTime();
    if (curTime >= resetTime) {
        curTime = 0;
        clickCount = 0;
    }
}

}  // namespace winery
