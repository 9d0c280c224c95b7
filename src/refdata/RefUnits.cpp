#include "refdata/RefUnits.h"

#include "core/AcNumMgr.h"

namespace winery {

namespace {
// The amount formatting (core) reads its suffixes from this table. The table's last row is
// not shown (a step as high as the row count has no suffix).
const bool g_unitSource = (AcNumMgr::SetUnitSource([](int index) -> const std::string* {
                               if (index < 0 || static_cast<std::size_t>(index) + 1 >= RefUnits::cacheMap.Count())
                                   return nullptr;
                               const RefUnits* unit = RefUnits::GetRef(index);
                               return unit ? &unit->Part : nullptr;
                           }),
                           true);
}  // namespace

void RefUnits::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
}

}  // namespace winery
