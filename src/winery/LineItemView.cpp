#include "winery/LineItemView.h"

#include "core/CameraFocus.h"
#include "engine/platform/App.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace winery {

namespace {

// Where an item is matters to the picture, and to the camera when it follows the item (the
// guide shows the first grape and barrel on their way, and taps aim through that camera).
bool Placed(const engine::GameObject* go) {
    if (engine::App::Drawing()) return true;
    const CameraFocus* focus = CameraFocus::Current();
    return focus && focus->FollowedTarget() == go;
}

}  // namespace

void LineItemView::SetOut() {
    canUse = false;
    curTime = 0;
    Refresh();
    if (!go) return;
    go->SetActive(true);
    if (Placed(go)) go->transform().SetPosition(PositionAt(0));
}

void LineItemView::m_Update() {
    if (canUse) return;
    curTime += engine::Time::DeltaTime() * speed;
    // The timer alone says when the item arrives. A travelling item is placed again on every
    // frame, so the first frame drawn (or followed) places it.
    if (go && Placed(go)) go->transform().SetPosition(PositionAt(curTime / maxTime));
    if (curTime < maxTime) return;
    curTime = 0;
    if (go) go->SetActive(false);
    canUse = true;
    Arrive();
}

}  // namespace winery
