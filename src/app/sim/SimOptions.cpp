/*
 * Turns the argument list into a SimOptions value and maps a Strategy back to its spelling.
 * ParseSimOptions starts from the struct's defaults and walks the list once from left to right, so
 * an option left out keeps its default and a repeated one keeps its last value. Two switches stand
 * alone; the other options each consume the argument after them. The first bad argument ends the
 * walk with nothing returned and a message in `error`, which is left untouched on success.
 */
#include "app/sim/SimOptions.h"

#include <cmath>

#include "core/StringFormat.h"

namespace winery::app::sim {

namespace {
constexpr double MAX_HOURS = 24 * 30;
}

// The spellings match those --strategy accepts below, so a name printed in a summary can be typed
// back; a new strategy needs adding in both places.
const char* StrategyName(Strategy s) {
    switch (s) {
        case Strategy::None:
            return "none";
        case Strategy::Greedy:
            return "greedy";
        case Strategy::Cheapest:
            return "cheapest";
        case Strategy::Payback:
            return "payback";
    }
    return "none";
}

std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error) {
    SimOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // The two switches are tested before the check for a following value, so either may stand
        // last in the list.
        if (a == "--no-progress") {
            o.progress = false;
            continue;
        }
        if (a == "--no-marginal") {
            o.marginal = false;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a.rfind("--", 0) == 0 ? a + " needs a value" : "unknown option " + a;
            return std::nullopt;
        }
        // Steps over the value, while `a` still refers to the option's name. The value is taken as
        // it stands, even when it begins with dashes.
        const std::string& v = args[++i];
        // Parses `v` against a range that includes both ends. The finiteness test matters because
        // NaN compares false with both limits and would otherwise pass as in range.
        auto number = [&](double min, double max, bool whole) -> std::optional<double> {
            const auto n = ParseDouble(v);
            if (!n || !std::isfinite(*n) || *n < min || *n > max || (whole && *n != std::floor(*n))) {
                error = a + " takes " + (whole ? "a whole number" : "a number") + " from " + WholeNumberText(min) +
                        " to " + WholeNumberText(max) + ", not \"" + v + "\"";
                return std::nullopt;
            }
            return n;
        };
        if (a == "--hours") {
            const auto n = number(0, MAX_HOURS, false);
            if (!n) return std::nullopt;
            // The range lets 0 in, so the exclusive lower bound needs its own test; 0.5 is fine.
            if (*n <= 0) {
                error = "--hours takes a number of hours above 0";
                return std::nullopt;
            }
            o.hours = *n;
        } else if (a == "--vintage-at") {
            const auto n = number(0, 1000000, false);
            if (!n) return std::nullopt;
            if (*n <= 0) {
                error = "--vintage-at takes a percentage above 0";
                return std::nullopt;
            }
            // Typed as a percentage, kept as a fraction: 25 becomes 0.25, the form PlayVintage
            // compares with the offer's gain.
            o.vintageAt = *n / 100.0;
        } else if (a == "--seed") {
            // The upper limit lies below 2^53 (about 9.007e15), so each whole number let through
            // is exact as a double and the cast loses nothing.
            const auto n = number(0, 9.0e15, true);
            if (!n) return std::nullopt;
            o.seed = static_cast<std::uint64_t>(*n);
        } else if (a == "--fps") {
            const auto n = number(1, 1000, true);
            if (!n) return std::nullopt;
            o.fps = static_cast<int>(*n);
        } else if (a == "--clock") {
            // Starts at 1 because 0 is the default that stands for the fixed start moment.
            const auto n = number(1, 9.0e9, false);
            if (!n) return std::nullopt;
            o.clock = *n;
        } else if (a == "--away") {
            const auto n = number(0, 30 * 24 * 3600.0, false);
            if (!n) return std::nullopt;
            o.away = *n;
        } else if (a == "--away-every") {
            const auto n = number(1, 30 * 24 * 3600.0, false);
            if (!n) return std::nullopt;
            o.awayEvery = *n;
        } else if (a == "--sample-every") {
            const auto n = number(0.1, 3600, false);
            if (!n) return std::nullopt;
            o.sampleEvery = *n;
        } else if (a == "--strategy") {
            if (v == "none")
                o.strategy = Strategy::None;
            else if (v == "greedy")
                o.strategy = Strategy::Greedy;
            else if (v == "cheapest")
                o.strategy = Strategy::Cheapest;
            else if (v == "payback")
                o.strategy = Strategy::Payback;
            else {
                error = "--strategy takes none, greedy, cheapest or payback";
                return std::nullopt;
            }
        } else if (a == "--ads") {
            if (v != "all" && v != "none") {
                error = "--ads takes all or none";
                return std::nullopt;
            }
            o.ads = v == "all";
        } else if (a == "--tutorial") {
            if (v != "skip" && v != "play") {
                error = "--tutorial takes skip or play";
                return std::nullopt;
            }
            o.playTutorial = v == "play";
        } else if (a == "--log-level") {
            if (v != "info" && v != "warning" && v != "error" && v != "off") {
                error = "--log-level takes info, warning, error or off";
                return std::nullopt;
            }
            o.logLevel = v;
        } else if (a == "--out" || a == "--store" || a == "--resources") {
            if (v.empty()) {
                error = a + " needs a path";
                return std::nullopt;
            }
            if (a == "--out") o.out = v;
            if (a == "--store") o.store = v;
            if (a == "--resources") o.resources = v;
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace winery::app::sim
