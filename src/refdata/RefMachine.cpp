#include "refdata/RefMachine.h"

#include "core/StaticReset.h"

namespace winery {

RefTable<int, RefMachine> RefMachine::cacheMap;

namespace {
const bool g_cacheReset = RegisterStaticReset([] { RefMachine::cacheMap.Clear(); });
}  // namespace

const RefMachine* RefMachine::GetRef(int id) {
    if (const auto* found = cacheMap.Find(id)) return found->get();
    engine::Log::Error("error RefMachine key:" + std::to_string(id));
    return nullptr;
}

void RefMachine::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    Index = GetInt("Index");
    MachineDataType = GetEnum<winery::MachineDataType>("MachineDataType");
    BaseCost = GetInt("BaseCost");
    DefaultLv = GetInt("DefaultLv");
    MaxLv = GetInt("MaxLv");
    IconStr = GetString("IconStr");
    Desc = GetString("Desc");
}

}  // namespace winery
