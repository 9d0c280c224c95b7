/*
 * Turns a count of UTC seconds into calendar fields and holds the one installed clock. LocalNow
 * reads the instant once and asks the clock for the offset at that same instant; ToLocal adds the
 * offset before splitting the sum into days and seconds of the day.
 */
#include "engine/time/Clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {

namespace {
std::unique_ptr<Clock>& Slot() {
    static std::unique_ptr<Clock> clock = std::make_unique<SystemClock>();
    return clock;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    // Counts from 0000-03-01 instead, which puts a leap day at the end of its year. Day 0 becomes
    // 719468: era 4, year 369 of it, day 306, which comes out as 1 January 1970.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t yy = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yy + (m <= 2));
}
}  // namespace

Clock& Clock::Current() { return *Slot(); }

void Clock::Install(std::unique_ptr<Clock> clock) {
    // A null clock is ignored, so Current keeps one to return. The replaced clock is destroyed,
    // which ends references taken from it.
    if (clock) Slot() = std::move(clock);
}

LocalDateTime Clock::ToLocal(double utcSeconds, int offsetSeconds) {
    if (!std::isfinite(utcSeconds)) utcSeconds = 0;
    const auto t = static_cast<std::int64_t>(std::floor(utcSeconds)) + offsetSeconds;
    std::int64_t days = t / 86400, rem = t % 86400;
    // Division truncates towards zero: t = -1 gives day 0 and remainder -1, corrected to day -1,
    // second 86399.
    if (rem < 0) {
        rem += 86400;
        --days;
    }
    LocalDateTime out;
    CivilFromDays(days, out.year, out.month, out.day);
    out.hour = static_cast<int>(rem / 3600);
    out.minute = static_cast<int>(rem % 3600 / 60);
    out.second = static_cast<int>(rem % 60);
    return out;
}

LocalDateTime Clock::LocalNow() const {
    const double now = UtcNow();
    return ToLocal(now, LocalOffsetSeconds(now));
}

double SystemClock::UtcNow() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int SystemClock::LocalOffsetSeconds(double utcSeconds) const {
    const std::time_t t = static_cast<std::time_t>(utcSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff);
}

}  // namespace engine
