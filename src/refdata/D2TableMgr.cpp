/*
 * Cuts design-table text into lines and tab-separated cells and builds a table of named cells,
 * each row stored under its first cell. LoadTable works out a name for messages and hands the text
 * to LoadTableByText, which takes column names from one line and rows from later ones. Rejected
 * rows are logged and skipped, but missing column names end the parse. Trim settles what counts as
 * white space for both the cells and ParseIntCell, and no state is kept between calls.
 */
#include "refdata/D2TableMgr.h"

#include <cctype>
#include <charconv>
#include <cstdint>
#include <optional>
#include <vector>

namespace winery {

namespace {

// Length of the white-space character that starts `t`, 0 if it starts with none.
std::size_t LeadingSpace(std::string_view t) {
    if (t.empty()) return 0;
    const auto c0 = static_cast<unsigned char>(t[0]);
    if (c0 == ' ' || (c0 >= '\t' && c0 <= '\r')) return 1;
    if (t.size() >= 2 && c0 == 0xC2) {
        const auto c1 = static_cast<unsigned char>(t[1]);
        if (c1 == 0x85 || c1 == 0xA0) return 2;  // NEL, no-break space
    }
    if (t.size() >= 3) {
        const auto c1 = static_cast<unsigned char>(t[1]);
        const auto c2 = static_cast<unsigned char>(t[2]);
        if (c0 == 0xE1 && c1 == 0x9A && c2 == 0x80) return 3;  // ogham space
        // The third byte picks out U+2000 to U+200A, the line and paragraph separators and the
        // narrow no-break space.
        if (c0 == 0xE2 && c1 == 0x80 && (c2 <= 0x8A || c2 == 0xA8 || c2 == 0xA9 || c2 == 0xAF)) return 3;
        if (c0 == 0xE2 && c1 == 0x81 && c2 == 0x9F) return 3;  // medium mathematical space
        if (c0 == 0xE3 && c1 == 0x80 && c2 == 0x80) return 3;  // ideographic space
    }
    return 0;
}

// Length of the white-space character that ends `t`, 0 if it ends with none.
std::size_t TrailingSpace(std::string_view t) {
    if (t.empty()) return 0;
    const auto last = static_cast<unsigned char>(t.back());
    if (last == ' ' || (last >= '\t' && last <= '\r')) return 1;
    // Exactly two bytes are tested and a length of 2 is required, so an ASCII space followed by a
    // letter, which gives 1, is not taken for a trailing space.
    if (t.size() >= 2 && LeadingSpace(t.substr(t.size() - 2)) == 2) return 2;
    if (t.size() >= 3 && LeadingSpace(t.substr(t.size() - 3)) == 3) return 3;
    return 0;
}

// Splits at `sep`, keeping empty pieces.
std::vector<std::string_view> SplitKeepEmpty(std::string_view text, char sep) {
    // The pieces are views into `text`, which must outlive them. There is at least one piece even
    // for empty text, and "a", tab, tab, "b" gives three, so columns keep their positions.
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// Message of a rejected duplicate row key, as the dictionary reports it.
std::string DuplicateKeyMessage(std::string_view key) {
    return "An item with the same key has already been added. Key: " + std::string(key);
}

}  // namespace

std::string_view D2TableMgr::Trim(std::string_view text) {
    while (const std::size_t n = LeadingSpace(text)) text.remove_prefix(n);
    while (const std::size_t n = TrailingSpace(text)) text.remove_suffix(n);
    return text;
}

std::optional<int> D2TableMgr::ParseIntCell(std::string_view text) {
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // from_chars accepts a minus sign itself, so without the digit test "--5" would lose one sign
    // here and still parse, giving 5.
    if (text.empty() || !std::isdigit(static_cast<unsigned char>(text.front()))) return std::nullopt;
    // The magnitude is wider than 32 bits so that "-2147483648" can be read before its sign is
    // applied, while "2147483648" fails the range test below.
    long long magnitude = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    // The whole text must be consumed: "12a" and "1.5" give nothing rather than 12 and 1.
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    const long long value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
    return static_cast<int>(value);
}

std::string D2TableMgr::ShortName(std::string_view className) {
    std::string name(className.size() > 3 ? className.substr(3) : std::string_view());
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

ParsedTable D2TableMgr::LoadTable(const TextAsset* tableText, int fieldLine, int contentLine) {
    if (!tableText) return {};
    const std::string_view path = tableText->path;
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return LoadTableByText(name, tableText->text, fieldLine, contentLine);
}

ParsedTable D2TableMgr::LoadTableByText(std::string_view tableName, std::string_view tableText, int fieldLine,
                                        int contentLine) {
    ParsedTable table;
    std::optional<std::vector<std::string>> fieldNames;
    int n = 0;
    std::size_t start = 0;
    // A text ending in a newline yields one last empty piece, which is dropped. Without a final
    // newline, `start` becomes size + 1 and ends the loop.
    while (start <= tableText.size()) {
        std::size_t end = tableText.find('\n', start);
        if (end == std::string_view::npos) end = tableText.size();
        const std::string_view line = tableText.substr(start, end - start);
        start = end + 1;
        // Empty pieces are dropped before counting; lines of white space are counted.
        if (line.empty()) continue;
        // With fieldLine 2 and contentLine 3, as BaseRefDataMgr passes, the first non-empty line
        // is ignored, the second names the columns and rows start at the third.
        ++n;
        if (Trim(line).empty()) continue;
        if (n == fieldLine) {
            fieldNames.emplace();
            // Trimming also removes the '\r' that a Windows line ending leaves on the last name,
            // which would otherwise make that column impossible to find.
            for (const std::string_view piece : SplitKeepEmpty(line, '\t')) fieldNames->emplace_back(Trim(piece));
            continue;
        }
        if (n < contentLine) continue;
        if (!fieldNames) {
            engine::Log::Error(
                Format("ParseTable fieldCnt null(fieldLine: {0}), name: {1}", fieldLine, std::string(tableName)));
            return table;
        }
        const std::vector<std::string_view> cells = SplitKeepEmpty(line, '\t');
        // A line without a tab is rejected unless the table has a single column.
        if (cells.size() < 2 && cells.size() < fieldNames->size()) {
            engine::Log::Error(Format("这是一个空行,表:{0} , 行:{1}", std::string(tableName), n));
            continue;
        }
        TableRow row;
        // Short rows are padded with empty cells, so each named column exists in the row; cells
        // beyond the last name are ignored.
        for (std::size_t i = 0; i < fieldNames->size(); ++i)
            row[(*fieldNames)[i]] = i < cells.size() ? std::string(Trim(cells[i])) : std::string();
        // The key stays untrimmed, so "1" and "1 " are separate rows here although their stored
        // cells are equal.
        const std::string key(cells[0]);
        if (table.Contains(key)) {
            engine::Log::Error(DuplicateKeyMessage(key) + " " + std::string(tableName) + " : 键:" + key +
                               " , 行:" + std::to_string(n));
            continue;
        }
        table.TryAdd(key, std::move(row));
    }
    return table;
}

}  // namespace winery
