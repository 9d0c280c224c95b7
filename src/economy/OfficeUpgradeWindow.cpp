#include "economy/OfficeUpgradeWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "winery/OfficeGroup.h"
#include "winery/OfficeMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(OfficeUpgradeWindow);

const OfficeData::Dic* OfficeUpgradeWindow::BindOwner() {
    m_group = OfficeMgr::Instance()->GetOfficeGroup(0);
    return m_group ? &m_group->dataDic : nullptr;
}

}  // namespace winery
