#include "winery/LineItemView.h"

#include <algorithm>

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

void LineItemView::SetOut(float secondsAgo) {
    canUse = false;
    Refresh();
    curTime = std::max(0.0f, secondsAgo) * speed;
    m_start.Mark();
    if (!go) return;
    go->SetActive(true);
    if (Placed(go)) go->transform().SetPosition(PositionAt(std::min(1.0f, curTime / maxTime)));
}

void LineItemView::m_Update() {
    if (canUse) return;
    curTime += m_start.Delta(engine::Time::DeltaTime()) * speed;
    // The timer alone says when the item arrives. A travelling item is placed again on every
    // frame, so the first frame drawn (or followed) places it.
    if (go && Placed(go)) go->transform().SetPosition(PositionAt(curTime / maxTime));
    if (curTime < maxTime) return;
    const float arrivedAgo = speed > 0 ? (curTime - maxTime) / speed : 0.0f;
    curTime = 0;
    if (go) go->SetActive(false);
    canUse = true;
    Arrive(arrivedAgo);
}

}  // namespace winery
