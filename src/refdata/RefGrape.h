// One upgradable stat of a grape field per row: its stat type, maximum level, icon and label.
// Read by the grape field's stats and the grape upgrade window.
#pragma once

#include <string>
#include <string_view>

#include "refdata/GrapeDataType.h"
#include "refdata/RefRecord.h"

namespace winery {

class RefGrape : public RefRecord<RefGrape> {
public:
    int Index = 0;
    winery::GrapeDataType GrapeDataType = winery::GrapeDataType{};
    int BaseCost = 0;
    int DefaultLv = 0;
    int MaxLv = 0;
    std::string IconStr;
    std::string Desc;

    // The key column of this table.
    std::string_view GetFirstKeyName() const override { return "Index"; }
    // Reads the columns of one row, in declaration order.
    void LoadByLine(const TableRow& _value, int _line) override;
};

}  // namespace winery
