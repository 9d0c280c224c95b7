// Shared set-up of the progression tests: design rows written straight into the record
// tables, and a recorder of the bus messages the tasks, shop and sign-in send.
#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/Send.h"
#include "progression/ShopItemState.h"
#include "refdata/TaskType.h"
#include "refdata/RefShop.h"
#include "refdata/RefSign.h"
#include "refdata/RefTask.h"
#include "support/WorldTest.h"

namespace winery::test {

inline void AddShopRow(int id, UnLockType type, int param, std::string desc = "Reach {0}") {
    auto row = std::make_unique<RefShop>();
    row->ItemId = id;
    row->UnLockType = type;
    row->Param = param;
    row->Desc = std::move(desc);
    RefShop::cacheMap.Set(id, std::move(row));
}

inline void AddTaskRow(int id, TaskType type, int condition) {
    auto row = std::make_unique<RefTask>();
    row->TaskId = id;
    row->TaskType = type;
    row->Condition = condition;
    RefTask::cacheMap.Set(id, std::move(row));
}

// One heard message: its type and its first payload element as text (enum names for enums).
struct BusMsg {
    SendType type;
    std::string first;
    bool operator==(const BusMsg&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const BusMsg& h) {
    return os << EnumName(h.type) << "[" << h.first << "]";
}

// Records the listed messages in the order they are sent.
class MsgRecorder {
public:
    explicit MsgRecorder(std::vector<SendType> types) {
        for (const SendType type : types)
            Send::RegisterMsg(type, BroadcastCallBack(this, "record" + EnumName(type), [this, type](Payload& p) {
                                  heard.push_back({type, p.empty() ? std::string() : Text(p[0])});
                              }));
    }
    std::vector<BusMsg> heard;

private:
    static std::string Text(const PayloadValue& v) {
        const auto& raw = v.Raw();
        if (const int* i = std::get_if<int>(&raw)) return std::to_string(*i);
        if (const double* d = std::get_if<double>(&raw)) return std::to_string(*d);
        if (const EnumArg* e = std::get_if<EnumArg>(&raw)) {
            if (e->type == typeid(TaskType)) return EnumName(static_cast<TaskType>(e->value));
            if (e->type == typeid(ShopItemState)) return EnumName(static_cast<ShopItemState>(e->value));
            return std::to_string(e->value);
        }
        return "?";
    }
};

}  // namespace winery::test
