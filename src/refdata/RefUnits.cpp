#include "refdata/RefUnits.h"

#include "core/StaticReset.h"

namespace winery {

RefTable<int, RefUnits> RefUnits::cacheMap;

namespace {
const bool g_cacheReset = RegisterStaticReset([] { RefUnits::cacheMap.Clear(); });
}  // namespace

const RefUnits* RefUnits::GetRef(int id) {
    if (const auto* found = cacheMap.Find(id)) return found->get();
    engine::Log::Error("error RefUnits key:" + std::to_string(id));
    return nullptr;
}

void RefUnits::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    UnitsID = GetInt("UnitsID");
    Part = GetString("Part");
}

}  // namespace winery
