/*
 * Checks time stamps and date text against a clock that the tests set themselves, and countdown
 * text from plain spans of seconds. Two countdown functions are compared, and they differ on hours
 * and on zero.
 */
#include "core/TimeMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ToolMgr.h"
#include "support/WorldTest.h"

namespace winery {
namespace {

class TimeMgrTest : public test::WorldTest {};

TEST_F(TimeMgrTest, StampsRoundHalfToEven) {
    const std::vector<std::tuple<double, std::int64_t, std::int64_t>> cases = {
        // clock, seconds, milliseconds
        {1.5, 2, 1500},
        {2.5, 2, 2500},
        {2.4999, 2, 2500},
        {3.5, 4, 3500},
        {test::TEST_CLOCK_START, 1772366400, 1772366400000},
        {1772366400.75, 1772366401, 1772366400750},
    };
    // Each unit is rounded from the clock itself: 2.4999 is 2499.9 milliseconds and becomes 2500,
    // while its seconds become 2.
    for (const auto& [clock, seconds, millis] : cases) {
        Clock().Set(clock);
        EXPECT_EQ(TimeMgr::GetTimeStamp(true), seconds) << clock;
        EXPECT_EQ(TimeMgr::GetTimeStamp(false), millis) << clock;
    }
}

TEST_F(TimeMgrTest, StampFollowsTheFrames) {
    const std::int64_t before = TimeMgr::GetTimeStamp(true);
    Advance(10);
    EXPECT_EQ(TimeMgr::GetTimeStamp(true), before + 10);
}

TEST_F(TimeMgrTest, LocalDateInTheGeneralFormat) {
    Clock().Set(test::TEST_CLOCK_START);  // 2026-03-01 12:00:00 UTC
    EXPECT_EQ(TimeMgr::GetTimeDesc(), "3/1/2026 12:00:00 PM");
    // The offset comes to -12:54:53, so noon turns into 23:05:07 of the day before, 28 February.
    Clock().SetLocalOffset(-13 * 3600 + 5 * 60 + 7);
    EXPECT_EQ(TimeMgr::GetTimeDesc(), "2/28/2026 11:05:07 PM");
    Clock().SetLocalOffset(-12 * 3600);
    EXPECT_EQ(TimeMgr::GetTimeDesc(), "3/1/2026 12:00:00 AM");
}

TEST_F(TimeMgrTest, CountdownTexts) {
    const std::vector<std::pair<double, std::string>> spans = {
        {0, "00:00"}, {65.7, "01:05"}, {599, "09:59"}, {3725, "02:05"}, {-3, "00:00"},
    };
    // Whole hours are dropped: 3725 seconds are 1 h 2 min 5 s and show as 02:05.
    for (const auto& [s, text] : spans) EXPECT_EQ(TimeMgr::GetCountdownText(s), text) << s;

    struct Case {
        float second;
        bool containZero;
        std::string text;
    };
    const std::vector<Case> descs = {
        {0, false, "--:--"},  {0, true, "00:00"},    {9.9f, false, "00:09"}, {65.7f, false, "01:05"},
        {599, true, "09:59"}, {600, false, "10:00"}, {3725, false, "62:05"}, {-5, true, "00:00"},
    };
    // Here minutes run past 59, so 3725 seconds show as 62:05. The flag chooses between 00:00 and
    // dashes for zero.
    for (const Case& c : descs) EXPECT_EQ(ToolMgr::GetTimeDesc(c.second, c.containZero), c.text) << c.second;
}

}  // namespace
}  // namespace winery
