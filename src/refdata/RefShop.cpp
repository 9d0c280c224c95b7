#include "refdata/RefShop.h"

#include "core/StaticReset.h"

namespace winery {

RefTable<int, RefShop> RefShop::cacheMap;

namespace {
const bool g_cacheReset = RegisterStaticReset([] { RefShop::cacheMap.Clear(); });
}  // namespace

const RefShop* RefShop::GetRef(int id) {
    if (const auto* found = cacheMap.Find(id)) return found->get();
    engine::Log::Error("error RefShop key:" + std::to_string(id));
    return nullptr;
}

void RefShop::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    ItemId = GetInt("ItemId");
    UnLockType = GetEnum<winery::UnLockType>("UnLockType");
    Param = GetInt("Param");
    Desc = GetString("Desc");
}

}  // namespace winery
