/*
 * Fills one shop item's record by column name, once the base load has been given the row.
 */
#include "refdata/RefShop.h"

namespace winery {

void RefShop::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    ItemId = GetInt("ItemId");
    UnLockType = GetEnum<winery::UnLockType>("UnLockType");
    Param = GetInt("Param");
    Desc = GetString("Desc");
}

}  // namespace winery
