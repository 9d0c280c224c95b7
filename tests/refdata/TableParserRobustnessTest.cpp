// Random and mutated texts through the parser and every record reader: nothing may crash,
// hang or leave the shared row slot set, whatever the bytes.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "refdata/D2TableMgr.h"
#include "refdata/RefGrape.h"
#include "refdata/RefMachine.h"
#include "refdata/RefOffice.h"
#include "refdata/RefShop.h"
#include "refdata/RefSign.h"
#include "refdata/RefTask.h"
#include "refdata/RefUnits.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

// Feeds generated text through one parse and then seven record readers. The fixture changes the
// log settings around each test, and the test builds its inputs and stops at the first one that
// fails an expectation.
class TableParserRobustnessTest : public test::WorldTest {
protected:
    void SetUp() override {
        test::WorldTest::SetUp();
        // Thousands of expected error lines would only flood the test output.
        engine::Log::Configure(static_cast<engine::LogLevel>(3), "");
    }
    // The log settings are changed through a static call, so they are put back here rather than
    // left to the fixture.
    void TearDown() override {
        engine::Log::Configure(engine::LogLevel::Warning, "");
        test::WorldTest::TearDown();
    }

    // One parsed table goes to all seven readers in turn, so each also meets columns meant for the
    // others. The closing bound ties the row count to the input size: empty text must give zero
    // rows.
    static void ParseEverywhere(const std::string& text) {
        const ParsedTable parsed = D2TableMgr::LoadTableByText("fuzz", text, 2, 3);
        D2TableMgr::LoadByTable(RefGrape::cacheMap, parsed);
        D2TableMgr::LoadByTable(RefMachine::cacheMap, parsed);
        D2TableMgr::LoadByTable(RefOffice::cacheMap, parsed);
        D2TableMgr::LoadByTable(RefShop::cacheMap, parsed);
        D2TableMgr::LoadByTable(RefSign::cacheMap, parsed);
        D2TableMgr::LoadByTable(RefTask::cacheMap, parsed);
        D2TableMgr::LoadByTable(RefUnits::cacheMap, parsed);
        EXPECT_LE(parsed.Count(), text.size());
    }
};

TEST_F(TableParserRobustnessTest, RandomBytesAndMutatedTablesNeverBreakTheLoader) {
    // The fixed seed makes every run produce the same inputs, so a reported input number can be
    // replayed.
    std::mt19937 rng(20260301);
    // Bytes drawn mostly from the characters that mean something to the parser.
    const std::string alphabet = "\t\n\r 0123456789-+aAbWorkerSpeedIndexGrapeDataTypeMaxLv\xE3\x80\x80\xC2\xA0";
    // A well-formed table to damage: a description line, thirteen column names and one row with
    // thirteen matching values.
    const std::string seed =
        "desc\nIndex\tGrapeDataType\tMachineDataType\tOfficeDataType\tUnLockType\tRewardType\tTaskType\tMaxLv\t"
        "ItemId\tDay\tTaskId\tUnitsID\tPart\n1\tWorkerSpeed\tMachineLv\tWinePrice\tGold\tCoin\tBestScore\t5\t1\t1\t1\t0"
        "\tK\n";
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        const int length = static_cast<int>(rng() % 200);
        if (i % 3 == 0) {
            for (int k = 0; k < length; ++k) text += static_cast<char>(rng() % 256);
        } else if (i % 3 == 1) {
            for (int k = 0; k < length; ++k) text += alphabet[rng() % alphabet.size()];
        } else {
            text = seed;
            // Makes one to ten edits: a length of 199 gives 1 + 9 = 10. The seed is far longer
            // than ten bytes, so erasing can't empty the text and the modulo below never divides
            // by zero.
            for (int k = 0; k < 1 + length / 20; ++k) {
                const std::size_t at = rng() % text.size();
                switch (rng() % 3) {
                    case 0:
                        text[at] = static_cast<char>(rng() % 256);
                        break;
                    case 1:
                        text.insert(at, 1, alphabet[rng() % alphabet.size()]);
                        break;
                    default:
                        text.erase(at, 1);
                        break;
                }
            }
        }
        ParseEverywhere(text);
        // Stops at the first failing input, since the expectation itself doesn't say which text
        // caused it.
        if (::testing::Test::HasFailure()) {
            ADD_FAILURE() << "input " << i;
            return;
        }
    }
}

}  // namespace
}  // namespace winery
