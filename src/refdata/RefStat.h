// One upgradable stat per row of a building's stat table (grape, machine, office): its stat
// type, base cost, default and highest level, icon and label. The three tables share their
// columns but the stat-type column, which is named after its enum; RefGrape, RefMachine and
// RefOffice are this one row form, each naming its type column. Read by the stat models
// (StatData) and the upgrade windows.
#pragma once

#include <string>
#include <string_view>

#include "refdata/RefRecord.h"

namespace winery {

template <class Self, class Type>
class RefStat : public RefRecord<Self> {
public:
    using StatType = Type;

    int Index = 0;
    // The stat this row describes (column Self::TYPE_COLUMN, e.g. "GrapeDataType").
    Type DataType = Type{};
    // The price of level n is BaseCost x n.
    int BaseCost = 0;
    // The level a new save starts at.
    int DefaultLv = 0;
    int MaxLv = 0;
    std::string IconStr;
    std::string Desc;

    // The key column of this table.
    std::string_view GetFirstKeyName() const override { return "Index"; }
    // Reads the columns of one row, in declaration order.
    void LoadByLine(const TableRow& _value, int _line) override {
        RefBase::LoadByLine(_value, _line);
        Index = this->GetInt("Index");
        DataType = this->template GetEnum<Type>(Self::TYPE_COLUMN);
        BaseCost = this->GetInt("BaseCost");
        DefaultLv = this->GetInt("DefaultLv");
        MaxLv = this->GetInt("MaxLv");
        IconStr = this->GetString("IconStr");
        Desc = this->GetString("Desc");
    }
};

}  // namespace winery
