/*
 * Pins down how amounts become short texts: plain digits below a threshold, then a number scaled
 * by thousands with a unit taken from the units table. The fixture loads a small table into the
 * shared RefUnits cache before each test, and two tests replace it with a gapped table and with
 * the shipped one. Log checks tell a unit that is simply beyond the table, which is silent, from a
 * missing row inside it, which is an error.
 */
#include "core/AcNumMgr.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/LocalAssetMgr.h"
#include "refdata/D2TableMgr.h"
#include "refdata/RefUnits.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

// A units table with four rows: K, M, B, T.
class AcNumMgrTest : public test::WorldTest {
protected:
    void SetUp() override {
        test::WorldTest::SetUp();
        // Step n takes its unit from the row with key n - 1, and the step must be below the row
        // count, so these four rows serve steps 1 to 3.
        D2TableMgr::LoadByTable(RefUnits::cacheMap, D2TableMgr::LoadTableByText(
                                                        "units", "d\nUnitsID\tPart\n0\tK\n1\tM\n2\tB\n3\tT\n", 2, 3));
        // Starts the log empty so that the error checks see just what the test itself caused.
        Logs().Clear();
    }
};

struct AmountCase {
    double num;
    bool getFloat;
    std::string text;
};

TEST_F(AcNumMgrTest, AmountsWithFourUnits) {
    // The step is chosen before rounding, so 999.6 gives 1000 without a unit and 999999 gives
    // 1000K, not 1M. Halves round away from zero, judged by the decimal digits: the doubles
    // nearest 1.005 and 12.35 lie slightly below the half, yet 1.01K and 12.4 are expected.
    // Negative amounts are never scaled, and a result of zero carries no minus sign.
    const std::vector<AmountCase> cases = {
        {0, false, "0"},
        {999, false, "999"},
        {999.6, false, "1000"},
        {0.5, false, "1"},
        {2.5, false, "3"},
        {-2.5, false, "-3"},
        {-0.4, false, "0"},
        {1000, false, "1K"},
        {1500, false, "1.5K"},
        {1005, false, "1.01K"},
        {1234567, false, "1.23M"},
        {999999, false, "1000K"},
        {5e9, false, "5B"},
        {5e12, false, "5"},  // step 4 is not below the row count
        {5e15, false, "5"},
        {-5000, false, "-5000"},
        {12.34, true, "12.3"},
        {12.35, true, "12.4"},
        {7, true, "7.0"},
        {1500, true, "1.5K"},
        {std::numeric_limits<double>::infinity(), false, "∞"},
        {-std::numeric_limits<double>::infinity(), false, "-∞"},
        {std::numeric_limits<double>::quiet_NaN(), false, "0"},
    };
    for (const AmountCase& c : cases) EXPECT_EQ(AcNumMgr::ACNum(c.num, c.getFloat, 3), c.text) << c.num;
    // Amounts past the last usable step lose their unit without an error, since the row count is
    // checked before the lookup.
    EXPECT_TRUE(Logs().Texts(engine::LogLevel::Error).empty());
}

TEST_F(AcNumMgrTest, OtherThresholdsAndRounding) {
    // The last argument is the power of ten from which scaling starts: 123456 is below 10^6 and
    // stays whole, while 1234567 is divided by 1000 once, which already brings it under the
    // threshold.
    EXPECT_EQ(AcNumMgr::ACNum(123456, false, 6), "123456");
    EXPECT_EQ(AcNumMgr::ACNum(1234567, false, 6), "1234.57K");
    EXPECT_EQ(AcNumMgr::ACNum(5, false, 0), ".01K");  // below 1 after dividing: no leading zero
    EXPECT_EQ(AcNumMgr::ACNum(1e20, false, 400), "100000000000000000000");

    // Same steps as ACNum but no decimals: 1500 becomes 1.5 and rounds up to 2K.
    EXPECT_EQ(AcNumMgr::ACNumToRound(999.5, 3), "1000");
    EXPECT_EQ(AcNumMgr::ACNumToRound(1500, 3), "2K");
    EXPECT_EQ(AcNumMgr::ACNumToRound(1234567, 3), "1M");
    EXPECT_EQ(AcNumMgr::ACNumToRound(-1234567, 3), "-1234567");
}

TEST_F(AcNumMgrTest, UnitsAndSuffixes) {
    const std::vector<std::pair<int, std::string>> units = {{-1, ""}, {0, ""}, {1, "K"}, {3, "B"}, {4, ""}, {99, ""}};
    for (const auto& [step, text] : units) EXPECT_EQ(AcNumMgr::GetUnit(step), text) << step;

    // The bounds are strict here, unlike in ACNum: exactly 1000 has no unit yet and exactly 1e6
    // still has K, where ACNum writes 1000 as 1K.
    const std::vector<std::pair<double, std::string>> suffixes = {
        {1000, ""},
        {1001, "K"},
        {999999, "K"},
        {1e6, "K"},
        {1000001, "M"},
        {2e9, "B"},
        {-5e9, ""},
        {std::numeric_limits<double>::infinity(), ""},
        {std::numeric_limits<double>::quiet_NaN(), ""},
    };
    for (const auto& [num, text] : suffixes) EXPECT_EQ(AcNumMgr::GetNumToUnit(num), text) << num;
}

TEST_F(AcNumMgrTest, UnitTableWithAGapLogsTheMissingKey) {
    // Drops the fixture's rows first, so that its M cannot answer for key 1.
    RefUnits::cacheMap.Clear();
    D2TableMgr::LoadByTable(RefUnits::cacheMap,
                            D2TableMgr::LoadTableByText("units", "d\nUnitsID\tPart\n0\tK\n2\tB\n5\tX\n", 2, 3));
    // Step 2 is below the count of three rows, so key 1 is looked up, found missing and logged;
    // the number is still written, without a unit.
    EXPECT_EQ(AcNumMgr::ACNum(2e6, false, 3), "2");
    EXPECT_TRUE(Logs().Contains("error RefUnits key:1"));
}

TEST_F(AcNumMgrTest, ShippedUnitsCoverTheWholeDoubleRange) {
    RefUnits::cacheMap.Clear();
    LocalAssetMgr::Instance().Load_RefData("units", [](const TextAsset* asset) {
        D2TableMgr::LoadByTable(RefUnits::cacheMap, D2TableMgr::LoadTable(asset, 2, 3));
    });
    EXPECT_EQ(AcNumMgr::ACNum(1e15, false, 3), "1aa");
    EXPECT_EQ(AcNumMgr::ACNum(2.5e18, false, 3), "2.5ab");
    // 1e306 is step 102, hence key 101. With aa at key 4, dt is 97 places on: 3 * 26 + 19.
    EXPECT_EQ(AcNumMgr::ACNum(1e306, false, 3), "1dt");
    EXPECT_EQ(AcNumMgr::ACNum(1.7e308, false, 3), "170dt");
    EXPECT_EQ(AcNumMgr::ACNum(DBL_MAX, false, 3), "179.77dt");
    // Just below 10^306 the amount rounds up to 1000 of the step below, like 999999 gives 1000K.
    EXPECT_EQ(AcNumMgr::ACNum(std::nextafter(1e306, 0.0), false, 3), "1000ds");
    EXPECT_EQ(AcNumMgr::GetNumToUnit(1.7e308), "dt");
    EXPECT_TRUE(Logs().Texts(engine::LogLevel::Error).empty());
}

TEST_F(AcNumMgrTest, PercentAndDecimalPatterns) {
    // The float product widens to slightly more than 0.05, and rounding to a whole percentage must
    // hide that excess.
    EXPECT_EQ(NumberText::Percent(static_cast<double>(1 * 0.05f)), "5%");
    EXPECT_EQ(NumberText::Percent(static_cast<double>(3 * 0.05f)), "15%");
    EXPECT_EQ(NumberText::Percent(0.005), "1%");
    // This pattern writes neither a leading zero nor trailing ones, so zero itself comes out as an
    // empty text.
    EXPECT_EQ(NumberText::UpToTwoDecimals(0.5), ".5");
    EXPECT_EQ(NumberText::UpToTwoDecimals(0), "");
    EXPECT_EQ(NumberText::UpToTwoDecimals(2.999), "3");
    EXPECT_EQ(NumberText::OneDecimal(-0.04), "0.0");
    EXPECT_EQ(NumberText::Whole(1e21), "1000000000000000000000");
}

}  // namespace
}  // namespace winery
