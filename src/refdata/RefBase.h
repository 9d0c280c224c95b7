// The base of every design-table record: reads one parsed row by column name with
// forgiving typed readers that log bad cells and fall back to defaults. The parser
// (D2TableMgr) drives it; the record classes (RefGrape, RefUnits, ...) derive from it.
#pragma once

#include <string>
#include <string_view>

#include "core/EnumNames.h"
#include "core/StringFormat.h"
#include "engine/log/Log.h"
#include "refdata/D2TableMgr.h"

namespace winery {

class RefBase {
public:
    RefBase() = default;
    RefBase(const RefBase&) = default;
    RefBase& operator=(const RefBase&) = default;
    RefBase(RefBase&&) = default;
    RefBase& operator=(RefBase&&) = default;
    virtual ~RefBase() = default;

    // Name of the key column of the record class.
    virtual std::string_view GetFirstKeyName() const { return "refbase"; }
    // Points the shared row slot at `_value` and remembers the line; the record classes then
    // read their columns in declaration order.
    virtual void LoadByLine(const TableRow& _value, int _line);
    // Empties the shared row slot once a row has been read.
    void ClearData();

protected:
    // The row being read; one slot shared by all records, so rows are read one at a time.
    static inline const TableRow* lineValue = nullptr;
    int line = 0;

    // Integer cell: 0 when empty or not a number; a missing column is logged.
    int GetInt(std::string_view key) const;
    // Decimal number cell with "." as the point: 0 when empty or not a number.
    float GetFloat(std::string_view key) const;
    // True or False in any letter case; false otherwise (logged unless empty).
    bool GetBool(std::string_view key) const;
    // Text cell; empty when the column is missing (logged).
    std::string GetString(std::string_view key) const;
    // Enumeration cell by name (any letter case) or by number; value 0 when empty or unknown
    // (logged). A missing column rejects the whole row with TableRowError.
    template <class E>
    E GetEnum(std::string_view key) const;

private:
    // The cell of column `key`, or nullptr when the row has no such column (logged).
    const std::string* Cell(std::string_view key) const;
    void LogBadCell(std::string_view key, std::string_view text) const;
};

template <class E>
E RefBase::GetEnum(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell)
        throw TableRowError(Format("Column {0} is missing, no {1} value to read", std::string(key),
                                   engine::ComponentRegistry::ShortTypeName(typeid(E))));
    if (cell->empty()) return static_cast<E>(0);
    if (const auto byName = EnumFromName<E>(*cell, true)) return *byName;
    if (const auto number = D2TableMgr::ParseIntCell(*cell)) {
        const auto value = static_cast<E>(*number);
        if (EnumDefined(value)) return value;
    }
    engine::Log::Error(Format("字段名{0}:填写错误 {1}枚举不存在{2}这个值, 将返回一个默认值", std::string(key),
                              engine::ComponentRegistry::ShortTypeName(typeid(E)), *cell));
    return static_cast<E>(0);
}

}  // namespace winery
