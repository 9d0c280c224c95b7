#include "winery/LineItemView.h"

#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

namespace winery {

void LineItemView::SetOut() {
    canUse = false;
    curTime = 0;
    Refresh();
    if (!go) return;
    go->SetActive(true);
    go->transform().SetPosition(PositionAt(0));
}

void LineItemView::m_Update() {
    if (canUse) return;
    curTime += engine::Time::DeltaTime() * speed;
    if (go) go->transform().SetPosition(PositionAt(curTime / maxTime));
    if (curTime < maxTime) return;
    curTime = 0;
    if (go) go->SetActive(false);
    canUse = true;
    Arrive();
}

}  // namespace winery
