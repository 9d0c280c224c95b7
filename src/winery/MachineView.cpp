/*
 * Switches the looks of one machine model by toggling child objects bound once in the constructor;
 * a missing trail or broken model turns its method into a no-op.
 */
#include "winery/MachineView.h"

#include "core/Util.h"
#include "engine/scene/GameObject.h"

namespace winery {

MachineView::MachineView(engine::GameObject* _go, MachineGroupView* _groupView) : go(_go), groupView(_groupView) {
    trWater = Util::GetChildControl<engine::Transform>(go, "Water");
    baseModel = Util::GetChildControl<engine::GameObject>(go, "M_2");
    badModel = Util::GetChildControl<engine::GameObject>(go, "M_Bad");
    machineTrail = Util::GetChildControl<engine::GameObject>(go, "T_1/Trail");
}

void MachineView::ShowTrail(bool show, float y) {
    if (!machineTrail) return;
    if (machineTrail->ActiveSelf() != show) machineTrail->SetActive(show);
    // Only the height changes; x and z are kept, and a hidden trail is moved too.
    engine::Vec3 p = machineTrail->transform().Position();
    p.y = y;
    machineTrail->transform().SetPosition(p);
}

void MachineView::ShowBadMachine(bool show) {
    // Without a broken model the intact one stays visible.
    if (!badModel) return;
    badModel->SetActive(show);
    if (baseModel) baseModel->SetActive(!show);
}

}  // namespace winery
