#include "refdata/RefTask.h"

#include "core/StaticReset.h"

namespace winery {

RefTable<int, RefTask> RefTask::cacheMap;

namespace {
const bool g_cacheReset = RegisterStaticReset([] { RefTask::cacheMap.Clear(); });
}  // namespace

const RefTask* RefTask::GetRef(int id) {
    if (const auto* found = cacheMap.Find(id)) return found->get();
    engine::Log::Error("error RefTask key:" + std::to_string(id));
    return nullptr;
}

void RefTask::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    TaskId = GetInt("TaskId");
    TaskType = GetEnum<winery::TaskType>("TaskType");
    Condition = GetInt("Condition");
}

}  // namespace winery
