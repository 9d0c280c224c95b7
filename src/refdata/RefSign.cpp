#include "refdata/RefSign.h"

#include "core/StaticReset.h"

namespace winery {

RefTable<int, RefSign> RefSign::cacheMap;

namespace {
const bool g_cacheReset = RegisterStaticReset([] { RefSign::cacheMap.Clear(); });
}  // namespace

const RefSign* RefSign::GetRef(int id) {
    if (const auto* found = cacheMap.Find(id)) return found->get();
    engine::Log::Error("error RefSign key:" + std::to_string(id));
    return nullptr;
}

void RefSign::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Day = GetInt("Day");
    RewardType = GetEnum<winery::RewardType>("RewardType");
    RewardNum = GetInt("RewardNum");
}

}  // namespace winery
