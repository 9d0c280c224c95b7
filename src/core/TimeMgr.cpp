#include "core/TimeMgr.h"

#include <algorithm>
#include <cmath>

#include "core/LocalSave.h"
#include "core/StringFormat.h"
#include "engine/log/Log.h"
#include "engine/time/Clock.h"

namespace winery {

namespace {
// Nearest whole number, ties to the even one.
double RoundHalfEven(double v) {
    const double lower = std::floor(v);
    const double diff = v - lower;
    if (diff > 0.5) return lower + 1;
    if (diff < 0.5) return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

}  // namespace

std::int64_t TimeMgr::GetTimeStamp(bool bflag) {
    const double seconds = engine::Clock::Current().UtcNow();
    const double units = RoundHalfEven(bflag ? seconds : seconds * 1000.0);
    // A clock outside the 64-bit range cannot be stored; report the epoch instead.
    if (!std::isfinite(units) || std::fabs(units) >= 9.2e18) return 0;
    return static_cast<std::int64_t>(units);
}

std::string TimeMgr::GetTimeDesc() {
    const engine::LocalDateTime t = engine::Clock::Current().LocalNow();
    const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
    return std::to_string(t.month) + "/" + std::to_string(t.day) + "/" + std::to_string(t.year) + " " +
           std::to_string(hour12) + ":" + TwoDigitText(t.minute) + ":" + TwoDigitText(t.second) +
           (t.hour < 12 ? " AM" : " PM");
}

std::string TimeMgr::GetCountdownText(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return "00:00";
    // Whole seconds, capped far beyond any countdown the game shows.
    const auto whole = static_cast<long long>(std::min(seconds, 1e15));
    return TwoDigitText(whole / 60 % 60) + ":" + TwoDigitText(whole % 60);
}

std::optional<std::int64_t> TimeMgr::ReadStamp(std::string_view key) {
    if (!LocalSave::HasKey(key)) return std::nullopt;
    const std::string text = LocalSave::GetString(key, "");
    if (text.empty() || text == "0") return std::nullopt;
    const std::optional<std::int64_t> value = ParseInt64(text);
    const std::int64_t now = GetTimeStamp(true);
    if (value && *value > 0 && *value - now <= ABSURD_AHEAD) return value;
    engine::Log::Warning("Saved time " + std::string(key) + " = \"" + text + "\" is not a moment; starting with none");
    // Cleared, so the damage is reported once and the next start reads "none" quietly.
    LocalSave::SetString(key, "0");
    return std::nullopt;
}

}  // namespace winery
