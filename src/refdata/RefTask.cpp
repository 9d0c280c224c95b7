/*
 * Fills one task record by column name; the base load, which takes the row, runs first.
 */
#include "refdata/RefTask.h"

namespace winery {

void RefTask::LoadByLine(const TableRow& _value, int _line) {
    RefBase::LoadByLine(_value, _line);
    TaskId = GetInt("TaskId");
    TaskType = GetEnum<winery::TaskType>("TaskType");
    Condition = GetInt("Condition");
}

}  // namespace winery
