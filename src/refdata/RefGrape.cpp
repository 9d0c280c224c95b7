#include "refdata/RefGrape.h"

#include "core/StaticReset.h"

namespace winery {

RefTable<int, RefGrape> RefGrape::cacheMap;

namespace {
const bool g_cacheReset = RegisterStaticReset([] { RefGrape::cacheMap.Clear(); });
}  // namespace

const RefGrape* RefGrape::GetRef(int id) {
    if (const auto* found = cacheMap.Find(id)) return found->get();
    engine::Log::Error("error RefGrape key:" + std::to_string(id));
    return nullptr;
}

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
