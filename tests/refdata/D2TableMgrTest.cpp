/*
 * Feeds short tab-separated texts to the table parser and compares the rows, keys and error
 * messages that come back. Most tests go through one fixture helper that fixes the table name and
 * line positions, so the line numbers in the messages can be worked out from the text. Errors are
 * read from the log that the fixture keeps, which is why a test running several texts has to clear
 * it between them.
 */
#include "refdata/D2TableMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "refdata/RefGrape.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

using engine::LogLevel;

// Collects the keys in the table's own iteration order, so comparing with a vector checks the
// order of rows as well as their presence.
std::vector<std::string> Keys(const ParsedTable& table) {
    std::vector<std::string> keys;
    for (const auto& [key, row] : table) keys.push_back(key);
    return keys;
}

class D2TableMgrTest : public test::WorldTest {
protected:
    ParsedTable Parse(const std::string& text) { return D2TableMgr::LoadTableByText("t", text, 2, 3); }
};

struct ParseCase {
    const char* name;
    std::string text;
    std::vector<std::string> keys;
    std::vector<std::string> errors;
};

TEST_F(D2TableMgrTest, LinesRowsAndTheirMessages) {
    const std::vector<ParseCase> cases = {
        {"plain", "desc\nIndex\tMaxLv\n1\t5\n2\t6\n", {"1", "2"}, {}},
        {"crlf rows", "desc\r\nIndex\tMaxLv\r\n1\t5\r\n2\t6\r\n", {"1", "2"}, {}},
        {"empty text", "", {}, {}},
        {"only line breaks", "\n\n\n", {}, {}},
        {"one cell in a two-field table", "d\nIndex\tMaxLv\n5\n6\t1\n", {"6"}, {"这是一个空行,表:t , 行:3"}},
        {"one cell in a one-field table", "d\nIndex\n5\n", {"5"}, {}},
        {"one cell keeps its CR", "d\r\nIndex\r\n5\r\n", {"5\r"}, {}},
        {"blank lines do not count", "d\nIndex\tMaxLv\n\n\n5\n", {}, {"这是一个空行,表:t , 行:3"}},
        {"white-space lines count", "d\nIndex\tMaxLv\n \n\t\n5\n", {}, {"这是一个空行,表:t , 行:5"}},
        {"CR-only lines count", "d\r\nIndex\tMaxLv\r\n\r\n5\r\n", {}, {"这是一个空行,表:t , 行:4"}},
        {"field line of white space", "d\n\t\n1\t2\n", {}, {"ParseTable fieldCnt null(fieldLine: 2), name: t"}},
        {"duplicate key",
         "d\nIndex\tMaxLv\n3\t1\n3\t2\n",
         {"3"},
         {"An item with the same key has already been added. Key: 3 t : 键:3 , 行:4"}},
        {"keys are not trimmed", "d\nIndex\tMaxLv\n 3\t1\n3\t2\n", {" 3", "3"}, {}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The error list is compared whole, so messages left by the previous case would fail this
        // one.
        Logs().Clear();
        const ParsedTable table = Parse(c.text);
        EXPECT_EQ(Keys(table), c.keys);
        EXPECT_EQ(Logs().Texts(LogLevel::Error), c.errors);
    }
}

TEST_F(D2TableMgrTest, CellsAreTrimmedPaddedAndCutToTheFields) {
    const ParsedTable table = Parse(
        "d\n Index \tMaxLv\tDesc\r\n"
        "1\t 5 \t a b\u3000\r\n"  // ideographic space counts as white space
        "2\t7\r\n"
        "3\t8\tx\textra\tmore\n");
    ASSERT_EQ(table.Count(), 3u);
    const TableRow& r1 = *table.Find("1");
    EXPECT_EQ(r1.at("Index"), "1");
    EXPECT_EQ(r1.at("MaxLv"), "5");
    EXPECT_EQ(r1.at("Desc"), "a b");
    // Row 2 has two cells for three fields; the missing one must exist as an empty string, or at()
    // would throw.
    const TableRow& r2 = *table.Find("2");
    EXPECT_EQ(r2.at("Desc"), "");
    const TableRow& r3 = *table.Find("3");
    EXPECT_EQ(r3.size(), 3u);
    EXPECT_EQ(r3.at("Desc"), "x");
}

TEST_F(D2TableMgrTest, LaterOfTwoEqualFieldNamesWins) {
    const ParsedTable table = Parse("d\nIndex\tA\tA\n1\tfirst\tsecond\n");
    EXPECT_EQ(table.Find("1")->at("A"), "second");
}

TEST_F(D2TableMgrTest, MissingResourceGivesAnEmptyTableAndNamesComeFromTheFile) {
    EXPECT_TRUE(D2TableMgr::LoadTable(nullptr, 2, 3).Empty());
    // A white-space field line forces an error that carries the table name, which shows
    // "refdata/grape" cut down to "grape".
    const TextAsset asset{"refdata/grape", "d\n\t\n5\n"};
    D2TableMgr::LoadTable(&asset, 2, 3);
    EXPECT_EQ(Logs().Texts(LogLevel::Error),
              (std::vector<std::string>{"ParseTable fieldCnt null(fieldLine: 2), name: grape"}));
}

TEST_F(D2TableMgrTest, ShortNamesAndIntegerCells) {
    EXPECT_EQ(D2TableMgr::ShortName("RefGrape"), "grape");
    EXPECT_EQ(D2TableMgr::ShortNameOf<RefGrape>(), "grape");
    EXPECT_EQ(D2TableMgr::ShortName("Ref"), "");

    // The whole trimmed cell must be an integer that fits 32 bits: 2147483647 passes and one more
    // gives nullopt. The lowest value is written as a subtraction because 2147483648 is no int
    // literal.
    const std::vector<std::pair<std::string, std::optional<int>>> cells = {
        {"42", 42},
        {" -7 ", -7},
        {"+3", 3},
        {"03", 3},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.5", std::nullopt},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483648", -2147483647 - 1},
        {"- 1", std::nullopt},
    };
    for (const auto& [text, expected] : cells) EXPECT_EQ(D2TableMgr::ParseIntCell(text), expected) << text;
}

}  // namespace
}  // namespace winery
