// One shop item per row: how it unlocks, the threshold or task id, and its text (a
// format with one placeholder). Read by the shop.
#pragma once

#include <string>
#include <string_view>

#include "progression/UnLockType.h"
#include "refdata/RefBase.h"

namespace winery {

class RefShop : public RefBase {
public:
    int ItemId = 0;
    winery::UnLockType UnLockType = winery::UnLockType{};
    int Param = 0;
    std::string Desc;

    // Every loaded row under its ItemId, in file order; filled by the table loaders.
    static RefTable<int, RefShop> cacheMap;

    // The record with key `id`, or nullptr (logged as an error).
    static const RefShop* GetRef(int id);

    // The key column of this table.
    std::string_view GetFirstKeyName() const override { return "ItemId"; }
    // Reads the columns of one row, in declaration order.
    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace winery
