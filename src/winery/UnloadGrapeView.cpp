/*
 * Supplies the grape-specific parts of a line item: its pooled object, its speed, its place on the
 * grape line and the effect on arrival.
 */
#include "winery/UnloadGrapeView.h"

#include "core/ObjectPool.h"
#include "core/ToolMgr.h"
#include "engine/scene/GameObject.h"
#include "winery/MachineGroup.h"
#include "winery/MachineGroupView.h"

namespace winery {

void UnloadGrapeView::Use(float secondsAgo) {
    // The object is fetched from the pool on first use and kept for later trips.
    if (!go) go = ObjectPool::Instance().Get("Grape", "GrapeItem", false);
    SetOut(secondsAgo);
    if (go) go->transform().SetEulerAngles({0, static_cast<float>(ToolMgr::Range(0, 360)), 0});
}

void UnloadGrapeView::Refresh() {
    const MachineGroup* g = groupView ? groupView->m_group : nullptr;
    if (!g) return;
    const MachineData* productSpeed = g->GetData(MachineDataType::ProductSpeed);
    const float bonus = productSpeed ? static_cast<float>(productSpeed->GetValue()) : 0.0f;
    // Boost and bonus multiply: a bonus of 0.5 gives 1.5 x baseSpeed, and the boost scales that
    // result again.
    speed = (g->machineSpeedUp ? MachineGroup::MACHINE_BOOST : 1.0f) * baseSpeed * (1 + bonus);
}

engine::Vec3 UnloadGrapeView::PositionAt(float t) const {
    return groupView->GetGrapePos(t);
}

void UnloadGrapeView::Arrive(float secondsAgo) {
    groupView->ShowGrapeEffect(secondsAgo);
}

}  // namespace winery
