// One upgradable stat of a machine group per row: its stat type, maximum level, icon and label.
// Read by the machine group's stats and the machine upgrade window.
#pragma once

#include <string>
#include <string_view>

#include "refdata/MachineDataType.h"
#include "refdata/RefRecord.h"

namespace winery {

class RefMachine : public RefRecord<RefMachine> {
public:
    int Index = 0;
    winery::MachineDataType MachineDataType = winery::MachineDataType{};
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
