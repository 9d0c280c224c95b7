#include "refdata/RefOffice.h"

#include "core/StaticReset.h"

namespace winery {

RefTable<int, RefOffice> RefOffice::cacheMap;

namespace {
const bool g_cacheReset = RegisterStaticReset([] { RefOffice::cacheMap.Clear(); });
}  // namespace

const RefOffice* RefOffice::GetRef(int id) {
    if (const auto* found = cacheMap.Find(id)) return found->get();
    engine::Log::Error("error RefOffice key:" + std::to_string(id));
    return nullptr;
}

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
