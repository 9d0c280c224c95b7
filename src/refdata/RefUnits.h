// One number-unit suffix per row: key 0 is the suffix for a factor of 1000, key 1 for
// 1000 squared, and so on, without gaps. Read by the amount formatting (AcNumMgr).
#pragma once

#include <string>
#include <string_view>

#include "refdata/RefRecord.h"

namespace winery {

class RefUnits : public RefRecord<RefUnits> {
public:
    int UnitsID = 0;
    std::string Part;

    // The key column of this table.
    std::string_view GetFirstKeyName() const override { return "UnitsID"; }
    // Reads the columns of one row, in declaration order.
    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace winery
