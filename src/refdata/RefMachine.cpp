/*
 * Fills a machine record from one row, after the base call has set it.
 */
#include "refdata/RefMachine.h"

namespace winery {

void RefMachine::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    // A missing type column throws here, so the row is not stored.
    MachineDataType = GetEnum<winery::MachineDataType>("MachineDataType");
    BaseCost = GetInt("BaseCost");
    DefaultLv = GetInt("DefaultLv");
    MaxLv = GetInt("MaxLv");
    IconStr = GetString("IconStr");
    Desc = GetString("Desc");
}

}  // namespace winery
