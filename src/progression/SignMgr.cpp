#include "progression/SignMgr.h"

#include <algorithm>
#include <charconv>
#include <chrono>

#include "core/LocalSave.h"
#include "core/Send.h"
#include "model/CurrencyMgr.h"
#include "core/TimeMgr.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"
#include "refdata/TaskType.h"

namespace winery {

namespace {
constexpr long long SECONDS_PER_DAY = 86400;

std::chrono::year_month_day LocalToday() {
    const engine::LocalDateTime now = engine::Clock::Current().LocalNow();
    return std::chrono::year{now.year} / std::chrono::month{static_cast<unsigned>(now.month)} /
           std::chrono::day{static_cast<unsigned>(now.day)};
}

std::string MidnightText(std::chrono::year_month_day date) {
    return std::to_string(static_cast<unsigned>(date.month())) + "/" +
           std::to_string(static_cast<unsigned>(date.day())) + "/" + std::to_string(static_cast<int>(date.year())) +
           " 12:00:00 AM";
}

long long MidnightSeconds(std::chrono::year_month_day date) {
    return static_cast<long long>(std::chrono::sys_days(date).time_since_epoch().count()) * SECONDS_PER_DAY;
}

// Reads a decimal number of 1 to `maxDigits` digits at `pos`, followed by `end` (or the
// end of the text when `end` is 0).
std::optional<int> Number(std::string_view text, std::size_t& pos, std::size_t maxDigits, char end) {
    const std::size_t start = pos;
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9') ++pos;
    if (pos == start) return std::nullopt;
    int value = 0;
    std::from_chars(text.data() + start, text.data() + pos, value);
    if (end != 0) {
        if (pos >= text.size() || text[pos] != end) return std::nullopt;
        ++pos;
    }
    return value;
}
}  // namespace

SignInfo::SignInfo(const RefSign& row) : refSign(row) {
    Refresh();
}

void SignInfo::Refresh() {
    const SignMgr& mgr = SignMgr::Instance();
    const int n = mgr.SignDay();
    if (refSign.Day <= n)
        signState = SignState::Signed;
    else if (static_cast<long long>(refSign.Day) == n + 1LL && mgr.dayInterval > 0)
        signState = SignState::CanSign;
    else
        signState = SignState::SignLock;
}

void SignMgr::Init() {
    ComputeDayInterval();
    InitList();
}

int SignMgr::SignDay() const {
    // Days claimed never go below zero; a damaged save's negative count would lock every day.
    return std::max(0, LocalSave::GetInt(TaskType::SignInDay, 0));
}

void SignMgr::SetSignDay(int value) {
    LocalSave::SetInt(TaskType::SignInDay, value);
    Send::SendMsg(SendType::TaskValueChange, {TaskType::SignInDay});
    Send::SendMsg(SendType::SignDayChange, {SignDay()});
}

std::string SignMgr::LastSignedTime() const {
    if (!LocalSave::HasKey(LAST_SIGNED_TIME)) {
        const auto yesterday = std::chrono::year_month_day(std::chrono::sys_days(LocalToday()) - std::chrono::days(1));
        return MidnightText(yesterday);
    }
    return LocalSave::GetString(LAST_SIGNED_TIME, "");
}

void SignMgr::SetLastSignedTime(std::string_view value) {
    LocalSave::SetString(LAST_SIGNED_TIME, value);
}

void SignMgr::InitList() {
    signInfoList.clear();
    signInfoList.reserve(RefSign::cacheMap.Count());
    for (const auto& [day, row] : RefSign::cacheMap) signInfoList.emplace_back(*row);
}

void SignMgr::RefreshList() {
    ComputeDayInterval();
    for (SignInfo& info : signInfoList) info.Refresh();
}

bool SignMgr::HasCanSign() {
    RefreshList();
    for (const SignInfo& info : signInfoList)
        if (info.signState == SignState::CanSign) return true;
    return false;
}

SignInfo* SignMgr::GetSignInfo(int day) {
    for (SignInfo& info : signInfoList)
        if (info.refSign.Day == day) return &info;
    return nullptr;
}

void SignMgr::TrySign(int day) {
    SignInfo* info = GetSignInfo(day);
    if (!info) {
        engine::Log::Error("signInfo is null:" + std::to_string(day));
        return;
    }
    if (info->signState != SignState::CanSign) return;
    // The reward is read first: the messages below may rebuild the list.
    const int reward = info->refSign.RewardNum;
    SetSignDay(SignDay() + 1);
    SetLastSignedTime(TodayText());
    LocalSave::SetString(LAST_SIGNED_STAMP, std::to_string(MidnightSeconds(LocalToday())));
    ComputeDayInterval();
    if (SignInfo* again = GetSignInfo(day)) again->Refresh();
    CurrencyMgr::Instance().AddCoin(reward);
}

std::string SignMgr::TodayText() {
    return MidnightText(LocalToday());
}

std::optional<long long> SignMgr::ParseDateTime(std::string_view text) {
    std::size_t pos = 0;
    const auto month = Number(text, pos, 2, '/');
    const auto day = month ? Number(text, pos, 2, '/') : std::nullopt;
    const auto year = day ? Number(text, pos, 4, ' ') : std::nullopt;
    const auto hour = year ? Number(text, pos, 2, ':') : std::nullopt;
    const auto minute = hour ? Number(text, pos, 2, ':') : std::nullopt;
    const auto second = minute ? Number(text, pos, 2, ' ') : std::nullopt;
    if (!second) return std::nullopt;
    const std::string_view half = text.substr(pos);
    if (half != "AM" && half != "PM") return std::nullopt;
    if (*hour < 1 || *hour > 12 || *minute > 59 || *second > 59 || *year < 1) return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{*year}, std::chrono::month{static_cast<unsigned>(*month)},
                                           std::chrono::day{static_cast<unsigned>(*day)}};
    if (!date.ok()) return std::nullopt;
    const int hour24 = (*hour % 12) + (half == "PM" ? 12 : 0);
    return MidnightSeconds(date) + hour24 * 3600LL + *minute * 60LL + *second;
}

void SignMgr::ComputeDayInterval() {
    const std::string stored = LastSignedTime();
    auto last = ParseDateTime(stored);
    if (!last) {
        engine::Log::Warning("LastSignedTime \"" + stored + "\" is not a date; treating it as never signed");
        const auto yesterday = std::chrono::sys_days(LocalToday()) - std::chrono::days(1);
        last = MidnightSeconds(std::chrono::year_month_day(yesterday));
    }
    const long long today = MidnightSeconds(LocalToday());
    if (*last > today) {
        // The last claim date lies ahead of today: the clock has been set back, or the claim
        // was made with a clock set ahead. It counts as a claim made today, so sign-in is
        // locked for the rest of today at most, not until that date comes round.
        engine::Log::Warning("LastSignedTime \"" + stored + "\" lies ahead of today; counted as claimed today");
        SetLastSignedTime(TodayText());
        last = today;
    }
    // Truncated towards zero, as whole days of a time span.
    dayInterval = static_cast<int>((today - *last) / SECONDS_PER_DAY);
    // The day of the last claim is kept apart and never moved back: while that day (or one
    // up to a week after today, the clock having been set back from it) has not passed,
    // nothing is claimable, so moving the clock back and forth never claims a day twice.
    // A claim more than a week ahead was made on a clock that was wrong and is not held.
    if (dayInterval > 0) {
        if (const auto claimed = TimeMgr::ReadStamp(LAST_SIGNED_STAMP);
            claimed && *claimed >= today && *claimed - today <= CLAIM_HOLD_DAYS * SECONDS_PER_DAY)
            dayInterval = 0;
    }
}

}  // namespace winery
