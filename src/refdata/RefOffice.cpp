/*
 * Fills one office stat record from a table row. The getters take only column names, so the base
 * load receives the row first.
 */
#include "refdata/RefOffice.h"

namespace winery {

void RefOffice::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    OfficeDataType = GetEnum<winery::OfficeDataType>("OfficeDataType");
    BaseCost = GetInt("BaseCost");
    DefaultLv = GetInt("DefaultLv");
    MaxLv = GetInt("MaxLv");
    IconStr = GetString("IconStr");
    Desc = GetString("Desc");
}

}  // namespace winery
