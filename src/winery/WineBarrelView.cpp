/*
 * Supplies the barrel-specific parts of a line item; stationID selects both the line it follows
 * and the station that gains it.
 */
#include "winery/WineBarrelView.h"

#include "core/ObjectPool.h"
#include "core/Util.h"
#include "engine/scene/GameObject.h"
#include "winery/MachineGroup.h"
#include "winery/MachineGroupView.h"

namespace winery {

void WineBarrelView::Use(int station, float secondsAgo) {
    if (!go) {
        go = ObjectPool::Instance().Get("Wine", "Wine", false);
        trails = Util::GetChildControl<engine::GameObject>(go, "Trails");
        // Trails start hidden on a newly fetched object; Refresh shows them while the machine is
        // boosted.
        if (trails) trails->SetActive(false);
    }
    stationID = station;
    SetOut(secondsAgo);
}

void WineBarrelView::Refresh() {
    const bool boosted = groupView && groupView->m_group && groupView->m_group->machineSpeedUp;
    speed = baseSpeed * (boosted ? MachineGroup::MACHINE_BOOST : 1.0f);
    // The current state is compared first, so SetActive is called only when the boost changes.
    if (trails && trails->ActiveSelf() != boosted) trails->SetActive(boosted);
}

engine::Vec3 WineBarrelView::PositionAt(float t) const {
    return groupView->GetWinePos(stationID, t);
}

void WineBarrelView::Arrive(float /*secondsAgo*/) {
    groupView->AddWine(stationID);
}

}  // namespace winery
