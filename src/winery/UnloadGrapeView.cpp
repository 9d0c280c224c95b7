#include "winery/UnloadGrapeView.h"

#include "core/ObjectPool.h"
#include "core/ToolMgr.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "winery/MachineGroup.h"
#include "winery/MachineGroupView.h"

namespace winery {

void UnloadGrapeView::Use() {
    if (!go) go = ObjectPool::Instance().Get("Grape", "GrapeItem", false);
    canUse = false;
    curTime = 0;
    Refresh();
    if (!go) return;
    go->SetActive(true);
    go->transform().SetEulerAngles({0, static_cast<float>(ToolMgr::Range(0, 360)), 0});
    go->transform().SetPosition(groupView->GetGrapePos(0));
}

void UnloadGrapeView::Refresh() {
    const MachineGroup* g = groupView ? groupView->m_group : nullptr;
    if (!g) return;
    const MachineData* productSpeed = g->GetData(MachineDataType::ProductSpeed);
    const float bonus = productSpeed ? static_cast<float>(productSpeed->GetValue()) : 0.0f;
    speed = (g->machineSpeedUp ? 2.0f : 1.0f) * baseSpeed * (1 + bonus);
}

void UnloadGrapeView::m_Update() {
    if (canUse) return;
    curTime += engine::Time::DeltaTime() * speed;
    if (go) go->transform().SetPosition(groupView->GetGrapePos(curTime / maxTime));
    if (curTime < maxTime) return;
    curTime = 0;
    if (go) go->SetActive(false);
    canUse = true;
    groupView->ShowGrapeEffect();
}

}  // namespace winery
