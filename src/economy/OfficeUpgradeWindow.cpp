/*
 * Finds office group 0 again at each bind, so the stored pointer turns null when the manager or
 * the group is missing.
 */
#include "economy/OfficeUpgradeWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "winery/OfficeGroup.h"
#include "winery/OfficeMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(OfficeUpgradeWindow);

const OfficeData::Dic* OfficeUpgradeWindow::BindOwner() {
    const OfficeMgr* offices = OfficeMgr::Existing();
    m_group = offices ? offices->GetOfficeGroup(0) : nullptr;
    return m_group ? &m_group->dataDic : nullptr;
}

}  // namespace winery
