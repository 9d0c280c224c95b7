/*
 * Looks grape field 0 up afresh at each bind and hands out a pointer into that field, null when
 * manager or field is absent.
 */
#include "economy/GrapeUpgradeWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "vineyard/GrapeField.h"
#include "vineyard/GrapeMgr.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(GrapeUpgradeWindow);

const GrapeData::Dic* GrapeUpgradeWindow::BindOwner() {
    const GrapeMgr* fields = GrapeMgr::Existing();
    grapeField = fields ? fields->GetGrapeField(0) : nullptr;
    return grapeField ? &grapeField->dataDic : nullptr;
}

}  // namespace winery
