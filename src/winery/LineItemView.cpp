#include "winery/LineItemView.h"

#include "engine/platform/App.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace winery {

void LineItemView::SetOut() {
    canUse = false;
    curTime = 0;
    Refresh();
    if (!go) return;
    go->SetActive(true);
    if (engine::App::Drawing()) go->transform().SetPosition(PositionAt(0));
}

void LineItemView::m_Update() {
    if (canUse) return;
    curTime += engine::Time::DeltaTime() * speed;
    // Where the item is matters only to the picture: the timer alone says when it arrives.
    // A travelling item is placed again on every frame, so the first frame drawn places it.
    if (go && engine::App::Drawing()) go->transform().SetPosition(PositionAt(curTime / maxTime));
    if (curTime < maxTime) return;
    curTime = 0;
    if (go) go->SetActive(false);
    canUse = true;
    Arrive();
}

}  // namespace winery
