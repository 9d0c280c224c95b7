#include "economy/GrapeUpgradeWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "vineyard/GrapeField.h"
#include "vineyard/GrapeMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(GrapeUpgradeWindow);

const GrapeData::Dic* GrapeUpgradeWindow::BindOwner() {
    grapeField = GrapeMgr::Instance()->GetGrapeField(0);
    return grapeField ? &grapeField->dataDic : nullptr;
}

}  // namespace winery
