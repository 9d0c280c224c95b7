/*
 * Turns the argument list into an Options value in one pass from left to right. Flags are set
 * directly, while the other options pull their value from the next argument through a shared
 * lambda and are checked before they are stored. The first bad argument ends the parse with a
 * message in `error`, and nothing parsed so far is returned.
 */
#include "app/Options.h"

#include <cmath>

#include "core/StringFormat.h"
#include "engine/storage/KeyValueStore.h"

namespace winery::app {

// A repeated option overwrites the earlier one: "--fps 30 --fps 60" leaves 60. `error` is not
// touched on success.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Bound before value() advances `i`, so `a` still names the option in the comparisons and
        // messages that follow.
        const std::string& a = args[i];
        // Consumes the next argument whatever it looks like: in "--store --dev" the text "--dev"
        // becomes the store's value and does not switch dev on.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--dev") {
            o.dev = true;
        } else if (a == "--render") {
            o.render = true;
        } else if (a == "--screenshot" || a == "--window") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (a == "--screenshot") {
                // An empty name would look the same as the field's default, where no screenshot
                // was asked for.
                if (v->empty()) {
                    error = "--screenshot needs a file name";
                    return std::nullopt;
                }
                o.screenshot = *v;
            } else {
                const auto x = v->find('x');
                // "540x960" splits at index 3 into "540" and "960"; without an 'x' both halves
                // stay empty and the check below refuses the value.
                const auto w = x == std::string::npos ? std::nullopt : ParseInt64(v->substr(0, x));
                const auto h = x == std::string::npos ? std::nullopt : ParseInt64(v->substr(x + 1));
                // The range is checked on the 64-bit values, so the casts to int below cannot
                // overflow.
                if (!w || !h || *w < 64 || *h < 64 || *w > 8192 || *h > 8192) {
                    error = "--window takes WIDTHxHEIGHT from 64x64 to 8192x8192";
                    return std::nullopt;
                }
                o.windowWidth = static_cast<int>(*w);
                o.windowHeight = static_cast<int>(*h);
            }
        } else if (a == "--store" || a == "--resources" || a == "--ads" || a == "--log-level") {
            const auto v = value();
            if (!v) return std::nullopt;
            if (a == "--store") {
                // A returned value is the reason for refusal, and it goes into the message.
                if (const auto why = engine::Storage::NotASaveFile(*v)) {
                    error = "--store " + *v + " is " + *why + ", not a save file";
                    return std::nullopt;
                }
                o.store = *v;
            }
            if (a == "--resources") o.resources = *v;
            if (a == "--ads") {
                if (*v != "ready" && *v != "unready" && *v != "fail" && *v != "instant") {
                    error = "--ads takes ready, unready, fail or instant";
                    return std::nullopt;
                }
                o.ads = *v;
            }
            if (a == "--log-level") {
                if (*v != "info" && *v != "warning" && *v != "error" && *v != "off") {
                    error = "--log-level takes info, warning, error or off";
                    return std::nullopt;
                }
                o.logLevel = *v;
            }
        } else if (a == "--seed" || a == "--fps" || a == "--clock" || a == "--quit-after") {
            const auto v = value();
            if (!v) return std::nullopt;
            const auto n = ParseDouble(*v);
            if (!n) {
                error = a + " takes a number, not \"" + *v + "\"";
                return std::nullopt;
            }
            if (a == "--seed") {
                // The cap lies just under 2^53 (about 9.007e15), so each accepted whole number is
                // held exactly by the double and fits the cast.
                if (*n < 0 || *n != std::floor(*n) || *n > 9.0e15) {
                    error = "--seed takes a whole number from 0";
                    return std::nullopt;
                }
                o.seed = static_cast<std::uint64_t>(*n);
            } else if (a == "--fps") {
                if (*n < 1 || *n > 1000 || *n != std::floor(*n)) {
                    error = "--fps takes a whole number from 1 to 1000";
                    return std::nullopt;
                }
                o.fps = static_cast<int>(*n);
            } else if (a == "--quit-after") {
                // Zero is refused because it is also the field's default.
                if (*n <= 0 || *n > 86400.0) {
                    error = "--quit-after takes seconds above 0, up to 86400";
                    return std::nullopt;
                }
                o.quitAfter = *n;
            } else {
                if (*n < 0 || *n > 3.0e10) {
                    error = "--clock takes Unix seconds from 0 to 3e10";
                    return std::nullopt;
                }
                // The field is optional, so "--clock 0" differs from leaving the option out.
                o.clock = *n;
            }
        } else {
            error = "unknown option " + a;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace winery::app
