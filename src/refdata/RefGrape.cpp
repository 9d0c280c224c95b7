/*
 * Fills a grape record from one row; the base call must come first because the readers use the row
 * it sets.
 */
#include "refdata/RefGrape.h"

namespace winery {

void RefGrape::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    GrapeDataType = GetEnum<winery::GrapeDataType>("GrapeDataType");
    BaseCost = GetInt("BaseCost");
    DefaultLv = GetInt("DefaultLv");
    MaxLv = GetInt("MaxLv");
    IconStr = GetString("IconStr");
    Desc = GetString("Desc");
}

}  // namespace winery
