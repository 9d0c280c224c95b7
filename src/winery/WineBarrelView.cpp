#include "winery/WineBarrelView.h"

#include "core/ObjectPool.h"
#include "core/Util.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "winery/MachineGroup.h"
#include "winery/MachineGroupView.h"

namespace winery {

void WineBarrelView::Use(int station) {
    if (!go) {
        go = ObjectPool::Instance().Get("Wine", "Wine", false);
        trails = Util::GetChildControl<engine::GameObject>(go, "Trails");
        if (trails) trails->SetActive(false);
    }
    stationID = station;
    canUse = false;
    curTime = 0;
    Refresh();
    if (!go) return;
    go->SetActive(true);
    go->transform().SetPosition(groupView->GetWinePos(stationID, 0));
}

void WineBarrelView::Refresh() {
    const bool boosted = groupView && groupView->m_group && groupView->m_group->machineSpeedUp;
    speed = baseSpeed * (boosted ? 2.0f : 1.0f);
    if (trails && trails->ActiveSelf() != boosted) trails->SetActive(boosted);
}

void WineBarrelView::m_Update() {
    if (canUse) return;
    curTime += engine::Time::DeltaTime() * speed;
    if (go) go->transform().SetPosition(groupView->GetWinePos(stationID, curTime / maxTime));
    if (curTime < maxTime) return;
    curTime = 0;
    if (go) go->SetActive(false);
    canUse = true;
    groupView->AddWine(stationID);
}

}  // namespace winery
