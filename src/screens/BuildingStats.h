// The upgradable stats of a building, found by the building's tap tag: "Grape" is the grape
// field, "Machine" the machine group and "Office" the office group (the first of each). For
// the views that speak about a building as a whole (its name plate's badge, its level-up
// celebration).
#pragma once

#include <string_view>

#include "vineyard/GrapeField.h"
#include "vineyard/GrapeMgr.h"
#include "winery/MachineGroup.h"
#include "winery/MachineMgr.h"
#include "winery/OfficeGroup.h"
#include "winery/OfficeMgr.h"

namespace winery {

// Calls `visit` with the building's stats (its map of stat type to stat) and answers what it
// answers; `otherwise` when the tag is none of the three or the building is not built yet.
template <class Result, class Visit>
Result VisitBuildingStats(std::string_view tag, Result otherwise, Visit&& visit) {
    if (tag == "Grape") {
        const GrapeMgr* mgr = GrapeMgr::Existing();
        const GrapeField* field = mgr ? mgr->GetGrapeField(0) : nullptr;
        return field ? visit(field->dataDic) : otherwise;
    }
    if (tag == "Machine") {
        const MachineGroup* group = MachineMgr::HasInstance() ? MachineMgr::Instance().GetMachineGroup(0) : nullptr;
        return group ? visit(group->dataDic) : otherwise;
    }
    if (tag == "Office") {
        const OfficeMgr* mgr = OfficeMgr::Existing();
        const OfficeGroup* group = mgr ? mgr->GetOfficeGroup(0) : nullptr;
        return group ? visit(group->dataDic) : otherwise;
    }
    return otherwise;
}

}  // namespace winery
