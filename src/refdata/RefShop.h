// One shop item per row: how it unlocks, the threshold or task id, and its text (a
// format with one placeholder). Read by the shop.
#pragma once

#include <string>
#include <string_view>

#include "refdata/UnLockType.h"
#include "refdata/RefRecord.h"

namespace winery {

class RefShop : public RefRecord<RefShop> {
public:
    int ItemId = 0;
    winery::UnLockType UnLockType = winery::UnLockType{};
    int Param = 0;
    std::string Desc;

    // The key column of this table.
    std::string_view GetFirstKeyName() const override { return "ItemId"; }
    // Reads the columns of one row, in declaration order.
    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace winery
