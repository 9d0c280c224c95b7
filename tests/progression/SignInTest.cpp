// The daily sign-in, with its table loaded through the developer menu: one claim per local
// date, missed dates lose nothing, a clock set back claims nothing, and a stored date that
// does not read as one counts as never signed.
#include <gtest/gtest.h>

#include "core/LocalSave.h"
#include "model/CurrencyMgr.h"
#include "progression/ProgressionWorld.h"
#include "progression/SignMgr.h"
#include "progression/SignWindow.h"
#include "screens/DevMenu.h"
#include "ui/UIRootTwoD.h"
#include "ui/WindowMgr.h"

namespace winery::test {
namespace {

// Drives the sign-in singleton through a controllable clock and the local save, then checks day
// states, stored values, gold, messages and log lines. The fixture loads the table after
// initialising the managers, and the tests move the clock and call Restart to derive the states
// afresh from what was saved. Expected states are built by Row and compared whole with States. The
// last test makes the same claim through the window's buttons instead of calling TrySign.
constexpr double DAY = 86400;

class SignInTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        UIRootTwoD::Create();
        CurrencyMgr::Instance().Init();
        SignMgr::Instance().Init();  // start-up: no table yet
        DevMenu::Enable();
        std::string error;
        // A fatal failure here keeps the test body from running, so the tests may index days 1 to
        // 7 without checking the list again. The load alone has to fill the list, as Init is not
        // called again after it.
        ASSERT_TRUE(DevMenu::Load("sign", error)) << error;
        ASSERT_EQ(SignMgr::Instance().signInfoList.size(), 7u);
    }
    // The states of days 1 to 7.
    std::vector<SignState> States() {
        // Copies the states as they stand and recalculates nothing, so a test can tell stale
        // states from refreshed ones.
        std::vector<SignState> s;
        for (const SignInfo& info : SignMgr::Instance().signInfoList) s.push_back(info.signState);
        return s;
    }
    // A later start of the game.
    void Restart() { SignMgr::Instance().Init(); }
    // Builds the expected row: the first signedDays entries are Signed, the next is CanSign if
    // canSign is set, the rest stay SignLock. Row(2, true) gives two Signed, one CanSign and four
    // SignLock. The check against 7 keeps a full row from writing past the end.
    static std::vector<SignState> Row(int signedDays, bool canSign) {
        std::vector<SignState> s(7, SignState::SignLock);
        for (int i = 0; i < signedDays; ++i) s[static_cast<std::size_t>(i)] = SignState::Signed;
        if (canSign && signedDays < 7) s[static_cast<std::size_t>(signedDays)] = SignState::CanSign;
        return s;
    }
};

TEST_F(SignInTest, FirstClaimPaysStoresAndAnnouncesInOrder) {
    SignMgr& sign = SignMgr::Instance();
    // With no stored date the interval is 1, the same as for a claim made yesterday, which is what
    // opens day 1.
    EXPECT_EQ(sign.dayInterval, 1);
    EXPECT_EQ(States(), Row(0, true));
    CurrencyMgr::Instance().SetGold(5);

    // Created after SetUp, so it hears only what the claim sends, and the comparison below also
    // fixes the order: the task counter first, then the signed day.
    MsgRecorder bus({SendType::TaskValueChange, SendType::SignDayChange});
    sign.TrySign(1);
    EXPECT_EQ(bus.heard,
              (std::vector<BusMsg>{{SendType::TaskValueChange, "SignInDay"}, {SendType::SignDayChange, "1"}}));
    EXPECT_EQ(LocalSave::GetInt("SignInDay", 0), 1);
    // The date is stored as midnight, not the time of the claim. A later time of day would shorten
    // the interval: in the date cases below, 2/28 at midnight gives 1 day but 2/28 at 3:00 PM
    // gives 0.
    EXPECT_EQ(LocalSave::GetString("LastSignedTime", ""), "3/1/2026 12:00:00 AM");
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 105);
    EXPECT_EQ(sign.dayInterval, 0);
    EXPECT_EQ(States(), Row(1, false));
    EXPECT_FALSE(sign.HasCanSign());

    // Later the same date: still nothing; a claim on a day that is not claimable does nothing.
    Clock().Shift(11 * 3600);
    // Day 2 is still locked, so the message count stays at 2 and the gold at 105.
    sign.TrySign(2);
    EXPECT_EQ(bus.heard.size(), 2u);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 105);
    EXPECT_FALSE(sign.HasCanSign());
}

TEST_F(SignInTest, NextDateOffersTheNextDayAndMissedDatesLoseNothing) {
    SignMgr& sign = SignMgr::Instance();
    sign.TrySign(1);
    Clock().Shift(DAY);
    Restart();
    EXPECT_EQ(States(), Row(1, true));

    Clock().Shift(5 * DAY);
    Restart();
    // One day plus five puts the clock on March 7th, six days after the claim. The interval only
    // decides whether a claim is open; which day is offered follows the number of claims made.
    EXPECT_EQ(sign.dayInterval, 6);
    EXPECT_EQ(States(), Row(1, true)) << "still day 2, not day 7";
    const double before = CurrencyMgr::Instance().Gold();
    sign.TrySign(2);
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), before + 200);
    EXPECT_EQ(States(), Row(2, false));
}

TEST_F(SignInTest, LocalMidnightDecidesTheDateAndRefreshSeesIt) {
    // 23:30 local time on March 1st.
    Clock().SetLocalOffset(11 * 3600 + 1800);
    // The states must be derived again because the local offset has changed since SetUp.
    Restart();
    SignMgr& sign = SignMgr::Instance();
    sign.TrySign(1);
    EXPECT_EQ(LocalSave::GetString("LastSignedTime", ""), "3/1/2026 12:00:00 AM");
    Clock().Shift(3600);  // 00:30 on March 2nd
    // This check has to come before HasCanSign, which refreshes the states as a side effect.
    EXPECT_EQ(States(), Row(1, false)) << "the running game keeps its derived states";
    EXPECT_TRUE(sign.HasCanSign());
    EXPECT_EQ(States(), Row(1, true));
}

TEST_F(SignInTest, ClockSetBackMakesNothingClaimable) {
    SignMgr& sign = SignMgr::Instance();
    sign.TrySign(1);
    Clock().Shift(-3 * DAY);
    Restart();
    // The claim date ahead counts as a claim made today: locked for the rest of today only.
    EXPECT_EQ(sign.dayInterval, 0);
    // The clock now reads February 26th, and the restart has replaced the stored March 1st with
    // that date.
    EXPECT_EQ(LocalSave::GetString("LastSignedTime", ""), SignMgr::TodayText());
    EXPECT_EQ(States(), Row(1, false));
    sign.TrySign(2);
    EXPECT_EQ(LocalSave::GetInt("SignInDay", 0), 1);
    // Back on the day of the claim, still nothing; the day after it, the next day.
    Clock().Shift(3 * DAY);
    EXPECT_FALSE(sign.HasCanSign());
    Clock().Shift(DAY);
    EXPECT_TRUE(sign.HasCanSign());
}

TEST_F(SignInTest, StoredDateThatIsNoDateCountsAsNeverSigned) {
    // Covers a month and a day out of range, an hour that does not fit the 12-hour form, a missing
    // AM or PM, trailing text and a number too large for an int.
    const std::vector<std::string> bad = {"garbage",
                                          "",
                                          "13/1/2026 12:00:00 AM",
                                          "2/30/2026 12:00:00 AM",
                                          "3/1/2026 13:00:00 PM",
                                          "3/1/2026 12:00:00",
                                          "3/1/2026 12:00:00 AMX",
                                          "99999999999/1/2026 12:00:00 AM"};
    // Two claims are on record, so Row(2, true) below shows that an unreadable date resets only
    // the interval and leaves the count of claimed days alone.
    LocalSave::SetInt("SignInDay", 2);
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        LocalSave::SetString("LastSignedTime", text);
        Restart();
        EXPECT_EQ(SignMgr::Instance().dayInterval, 1);
        EXPECT_EQ(States(), Row(2, true));
    }
    // Exactly one warning for each bad text, and none from anything else in the test.
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Warning).size(), bad.size());
}

TEST_F(SignInTest, StoredDatesReadAsDatesAndTimes) {
    // Whole days are counted, so 2/27 at 11:59:59 PM gives 1, not 2. From 12/25/2025 it is 7 days
    // to January 1st, 31 for January and 28 for February, 66 in all.
    const std::vector<std::pair<std::string, int>> cases = {{"2/28/2026 12:00:00 AM", 1},  {"2/28/2026 3:00:00 PM", 0},
                                                            {"2/28/2026 12:30:00 PM", 0},  {"2/27/2026 11:59:59 PM", 1},
                                                            {"3/1/2026 12:00:00 AM", 0},   {"3/2/2026 12:00:00 AM", 0},
                                                            {"12/25/2025 12:00:00 AM", 66}};
    for (const auto& [text, days] : cases) {
        SCOPED_TRACE(text);
        LocalSave::SetString("LastSignedTime", text);
        Restart();
        EXPECT_EQ(SignMgr::Instance().dayInterval, days);
    }
    // Only the date ahead of today is reported (and counted as today).
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Warning).size(), 1u);
}

TEST_F(SignInTest, UnknownDayIsReportedAndChangesNothing) {
    SignMgr::Instance().TrySign(99);
    EXPECT_EQ(Logs().Texts(engine::LogLevel::Error), std::vector<std::string>{"signInfo is null:99"});
    // The keys must be absent, not merely zero: an unknown day returns before anything is saved.
    EXPECT_FALSE(LocalSave::HasKey("SignInDay"));
    EXPECT_FALSE(LocalSave::HasKey("LastSignedTime"));
}

TEST_F(SignInTest, AllDaysClaimedLeavesNothingToClaim) {
    for (int day = 1; day <= 7; ++day) {
        SignMgr::Instance().TrySign(day);
        // The clock also moves on after day 7, so the final checks run on a fresh date and show
        // that no eighth claim opens.
        Clock().Shift(DAY);
        Restart();
    }
    EXPECT_EQ(States(), Row(7, false));
    EXPECT_FALSE(SignMgr::Instance().HasCanSign());
    // Gold starts at 0, so the total of 18800 also shows that no reward was paid twice or left
    // out.
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100 + 200 + 500 + 1000 + 2000 + 5000 + 10000);
}

TEST_F(SignInTest, WindowShowsEachDayAndClaimsFromItsButton) {
    WindowMgr::Instance().OpenWindow<SignWindow>();
    Advance(0.5);
    SignWindow* window = SignWindow::Instance();
    ASSERT_EQ(window->signProxyList.size(), 7u);
    SignItemView& first = *window->signProxyList[0];
    SignItemView& second = *window->signProxyList[1];
    ASSERT_NE(first.btnCanGet, nullptr);
    EXPECT_EQ(first.txtDay->GetText(), "Day 1");
    EXPECT_EQ(first.txtReward->GetText(), "100");
    EXPECT_TRUE(first.btnCanGet->gameObject()->ActiveSelf());
    EXPECT_FALSE(first.imgGet->gameObject()->ActiveSelf());
    EXPECT_TRUE(second.btnLock->gameObject()->ActiveSelf());
    EXPECT_FALSE(second.btnCanGet->gameObject()->ActiveSelf());

    ASSERT_TRUE(first.btnCanGet->Click());
    EXPECT_EQ(CurrencyMgr::Instance().Gold(), 100);
    // The open window has to follow the claim by itself; it is neither reopened nor advanced in
    // between.
    EXPECT_TRUE(first.imgGet->gameObject()->ActiveSelf());
    EXPECT_FALSE(first.btnCanGet->gameObject()->ActiveSelf());
    EXPECT_TRUE(second.btnLock->gameObject()->ActiveSelf());
    // The locked button does accept the click, so it is the unchanged count of 1 that shows
    // nothing was claimed.
    ASSERT_TRUE(second.btnLock->Click());
    EXPECT_EQ(LocalSave::GetInt("SignInDay", 0), 1);
}

}  // namespace
}  // namespace winery::test
