// One task per row: the counter it watches and the value to reach. Read by the tasks
// and by the shop's task-unlocked items.
#pragma once

#include <string>
#include <string_view>

#include "refdata/TaskType.h"
#include "refdata/RefRecord.h"

namespace winery {

class RefTask : public RefRecord<RefTask> {
public:
    int TaskId = 0;
    winery::TaskType TaskType = winery::TaskType{};
    int Condition = 0;

    // The key column of this table.
    std::string_view GetFirstKeyName() const override { return "TaskId"; }
    // Reads the columns of one row, in declaration order.
    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace winery
