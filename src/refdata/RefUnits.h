// One number-unit suffix per row: key 0 is the suffix for a factor of 1000, key 1 for
// 1000 squared, and so on, without gaps. Read by the amount formatting (AcNumMgr).
#pragma once

#include <string>
#include <string_view>

#include "refdata/RefBase.h"

namespace winery {

class RefUnits : public RefBase {
public:
    int UnitsID = 0;
    std::string Part;

    // Every loaded row under its UnitsID, in file order; filled by the table loaders.
    static RefTable<int, RefUnits> cacheMap;

    // The record with key `id`, or nullptr (logged as an error).
    static const RefUnits* GetRef(int id);

    // The key column of this table.
    std::string_view GetFirstKeyName() const override { return "UnitsID"; }
    // Reads the columns of one row, in declaration order.
    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace winery
