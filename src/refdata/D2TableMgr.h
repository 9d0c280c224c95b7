// The design-table parser: turns a tab-separated table text into rows of named text cells
// (LoadTable / LoadTableByText), then rows into typed records stored under their key
// column (LoadByTable). Forgiving: bad lines and rows are logged and skipped. Called by
// the table loaders (BaseRefDataMgr) and by tests.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/EnumNames.h"
#include "core/LocalAssetMgr.h"
#include "core/StringFormat.h"
#include "engine/log/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "refdata/OrderedMap.h"

namespace winery {

// One parsed row: field name to trimmed cell text.
using TableRow = std::map<std::string, std::string, std::less<>>;
// A parsed table: rows under their first cell (untrimmed), in file order.
using ParsedTable = OrderedMap<std::string, TableRow>;
// A typed table: records under their key, in file order; owns its records.
template <class K, class T>
using RefTable = OrderedMap<K, std::unique_ptr<T>>;

// A row that cannot become a record (for example its enumeration column is missing).
class TableRowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class D2TableMgr {
public:
    // Parses a text resource; an empty table when there is none. The table is named after
    // the resource's file name in messages.
    static ParsedTable LoadTable(const TextAsset* tableText, int fieldLine, int contentLine);
    // Parses `tableText`; `tableName` only appears in messages.
    static ParsedTable LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                       int contentLine);

    // Makes one record of class T per row of `tableInfo` and stores it in `_table`; logs
    // "LoadTable:<name> end !!! cnt:n". Always true.
    template <class K, class T>
    static bool LoadByTable(RefTable<K, T>& _table, const ParsedTable& tableInfo);
    // Reads one row into a new record and stores it under its key (replacing an equal key).
    // Throws TableRowError when the row cannot be read.
    template <class K, class T>
    static void LoadGenericLineBySelf(RefTable<K, T>& _table, const TableRow& _value, int _line);

    // The table name of a record class: its class name without the first three letters, in
    // lower case ("RefGrape" gives "grape").
    static std::string ShortName(std::string_view className);
    // The table name of record class T.
    template <class T>
    static std::string ShortNameOf() {
        return ShortName(engine::ComponentRegistry::ShortTypeName(typeid(T)));
    }
    // `text` without white space (ASCII and the Unicode spaces) at both ends.
    static std::string_view Trim(std::string_view text);
    // A decimal 32-bit integer cell (blanks and a sign allowed); nothing if it does not parse.
    static std::optional<int> ParseIntCell(std::string_view text);
};

template <class K, class T>
bool D2TableMgr::LoadByTable(RefTable<K, T>& _table, const ParsedTable& tableInfo) {
    const std::string shortName = ShortNameOf<T>();
    int counter = 3;
    for (const auto& [key, row] : tableInfo) {
        try {
            LoadGenericLineBySelf(_table, row, counter);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
            engine::Log::Error(
                Format("{0}表第{1}行解析错误 字段填写错误或是枚举不存在或是存在空行", shortName, counter));
        }
        ++counter;
    }
    engine::Log::Info(Format("LoadTable:<{0}> end !!! cnt:{1}", shortName, _table.Count()));
    return true;
}

template <class K, class T>
void D2TableMgr::LoadGenericLineBySelf(RefTable<K, T>& _table, const TableRow& _value, int _line) {
    auto record = std::make_unique<T>();
    const std::string_view keyName = record->GetFirstKeyName();
    const auto cell = _value.find(keyName);
    K key{};
    if constexpr (std::is_same_v<K, std::string>) {
        if (cell != _value.end()) key = cell->second;
    } else if constexpr (std::is_enum_v<K>) {
        const std::string_view text = cell != _value.end() ? std::string_view(cell->second) : std::string_view();
        const auto parsed = EnumFromName<K>(text, true);
        if (!parsed)
            throw TableRowError(
                Format("Key {0} of {1} is not a name of its enumeration", std::string(text), std::string(keyName)));
        key = *parsed;
    } else {
        static_assert(std::is_integral_v<K>, "table keys are integers, texts or enumerations");
        if (cell != _value.end()) key = static_cast<K>(ParseIntCell(cell->second).value_or(0));
    }
    // The record reads through one shared row slot; it must be emptied even when reading fails.
    struct ClearGuard {
        T& r;
        ~ClearGuard() { r.ClearData(); }
    } guard{*record};
    record->LoadByLine(_value, _line);
    // A reload overwrites the stored record in place, so records handed out stay valid.
    if (std::unique_ptr<T>* existing = _table.Find(key)) {
        **existing = std::move(*record);
        return;
    }
    _table.Set(std::move(key), std::move(record));
}

}  // namespace winery
