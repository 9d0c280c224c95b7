// The daily sign-in: one calendar day per sign-in table row. The next day of the calendar
// can be claimed once per local calendar date; missed dates lose nothing, and each claim
// pays the day's reward as cash. The number of days claimed is the SignInDay task counter.
// Start-up calls SignMgr::Init after the tasks; SignWindow lists the days.
//
// Decisions: the last claim date is kept as en-US date-and-time text ("12/25/2026 12:00:00
// AM"). A stored text that does not read as such a date is treated like no claim at all
// (yesterday's midnight, so the next day is claimable), with a warning in the log.
// A claim date ahead of today (clock set back, or a claim made with the clock ahead) counts
// as a claim made today, so it locks the rest of today at most. The local day of the last
// claim is also kept as seconds ("LastSignedStamp") and never moved back: no day is
// claimable until the clock has passed it, unless it lies more than CLAIM_HOLD_DAYS ahead
// (a clock that was wrong when the claim was made).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EnumNames.h"
#include "core/Singleton.h"
#include "refdata/RefSign.h"

namespace winery {

enum class SignState { CanSign = 0, Signed = 1, SignLock = 2 };

}  // namespace winery

WINERY_ENUM_NAMES(winery::SignState, {winery::SignState::CanSign, "CanSign"}, {winery::SignState::Signed, "Signed"},
                  {winery::SignState::SignLock, "SignLock"});

namespace winery {

class SignInfo {
public:
    // A copy of the row: reloading the table replaces its records.
    RefSign refSign;
    SignState signState = SignState::SignLock;

    // Keeps the row and derives the day's state.
    explicit SignInfo(const RefSign& row);
    // Claimed up to the stored count; the next day claimable once the date has moved on.
    void Refresh();
};

class SignMgr : public Singleton<SignMgr> {
public:
    static constexpr std::string_view LAST_SIGNED_TIME = "LastSignedTime";
    // Save key of the local midnight of the last claim's day, in seconds.
    static constexpr std::string_view LAST_SIGNED_STAMP = "LastSignedStamp";
    // Days ahead of today up to which the last claim's day still holds sign-in back.
    static constexpr long long CLAIM_HOLD_DAYS = 7;

    // One entry per loaded sign-in row, in table order.
    std::vector<SignInfo> signInfoList;
    // Whole days from the last claim date to today's local midnight.
    int dayInterval = 0;

    // Reads the day distance from the clock, then builds the list.
    void Init();
    void Clear() {}

    // Days claimed so far (stored under "SignInDay").
    int SignDay() const;
    // Stores the count, then sends TaskValueChange [SignInDay] and SignDayChange [count].
    void SetSignDay(int value);
    // The stored last claim date, or yesterday's midnight when none is stored.
    std::string LastSignedTime() const;
    // Stores the last claim date text.
    void SetLastSignedTime(std::string_view value);

    // Rebuilds the list from the loaded sign-in table.
    void InitList();
    // Recomputes the day distance and re-derives every day.
    void RefreshList();
    // Refreshes, then whether any day is claimable.
    bool HasCanSign();
    // The first day with that number, or nullptr.
    SignInfo* GetSignInfo(int day);
    // Claims the day if it is claimable: counts it, stores today, pays its reward.
    void TrySign(int day);

    // Today's local date at midnight as en-US text ("3/1/2026 12:00:00 AM").
    static std::string TodayText();
    // Reads en-US date-and-time text as seconds since 1970 on the local calendar; nothing
    // when the text is not such a date.
    static std::optional<long long> ParseDateTime(std::string_view text);

private:
    void ComputeDayInterval();
};

}  // namespace winery
