/*
 * Looks machine group 0 up afresh at each bind and returns the address of its own stats, not a
 * copy.
 */
#include "economy/MachineUpgradeWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "winery/MachineGroup.h"
#include "winery/MachineMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(MachineUpgradeWindow);

const MachineData::Dic* MachineUpgradeWindow::BindOwner() {
    m_group = MachineMgr::Instance().GetMachineGroup(0);
    return m_group ? &m_group->dataDic : nullptr;
}

}  // namespace winery
