/*
 * Gives record classes typed access to the row being parsed. LoadByLine points a slot shared by
 * all records at the row, the readers look cells up through it by column name, and ClearData
 * empties it afterwards. A reader called outside that span logs a bad cell and returns its
 * default.
 */
#include "refdata/RefBase.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "core/StaticReset.h"

namespace winery {

namespace {
// The slot is static, so clearing it through a temporary record clears it for all records.
const bool g_lineValueReset = RegisterStaticReset([] { RefBase().ClearData(); });

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

void RefBase::LoadByLine(const TableRow& _value, int _line) {
    // Only the address is kept, so the row must stay alive until ClearData.
    lineValue = &_value;
    line = _line;
}

void RefBase::ClearData() {
    lineValue = nullptr;
}

void RefBase::LogBadCell(std::string_view key, std::string_view text) const {
    engine::Log::Error(Format("表\"{0}\"：第{1}行第{2}列数据填写错误: {3}",
                              engine::ComponentRegistry::ShortTypeName(typeid(*this)), line, std::string(key),
                              std::string(text)));
}

const std::string* RefBase::Cell(std::string_view key) const {
    if (lineValue) {
        const auto it = lineValue->find(key);
        if (it != lineValue->end()) return &it->second;
    }
    LogBadCell(key, "");
    return nullptr;
}

int RefBase::GetInt(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) return 0;
    // Text such as "1.5" or a number beyond 32 bits becomes 0 without a log entry.
    return D2TableMgr::ParseIntCell(*cell).value_or(0);
}

float RefBase::GetFloat(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (!cell) return 0;
    const auto value = ParseDouble(*cell);
    if (!value) return 0;
    // Beyond the float range the cell does not hold a usable number.
    if (std::fabs(*value) > static_cast<double>(std::numeric_limits<float>::max())) return 0;
    return static_cast<float>(*value);
}

bool RefBase::GetBool(std::string_view key) const {
    const std::string* cell = Cell(key);
    // An empty cell is a silent false, whereas "1" is logged below and also gives false.
    if (!cell || cell->empty()) return false;
    const std::string_view text = D2TableMgr::Trim(*cell);
    if (EqualsIgnoreCase(text, "true")) return true;
    if (!EqualsIgnoreCase(text, "false")) LogBadCell(key, *cell);
    return false;
}

std::string RefBase::GetString(std::string_view key) const {
    const std::string* cell = Cell(key);
    return cell ? *cell : std::string();
}

}  // namespace winery
