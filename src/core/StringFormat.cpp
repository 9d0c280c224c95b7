#include "core/StringFormat.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>

namespace winery {

std::string FormatPlaceholders(std::string_view pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                std::size_t index = 0;
                const auto* first = pattern.data() + i + 1;
                const auto* last = pattern.data() + close;
                const auto [ptr, ec] = std::from_chars(first, last, index);
                if (ec == std::errc() && ptr == last && index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string WholeNumberText(double value) {
    if (!std::isfinite(value)) return "0";
    const double r = std::nearbyint(value);
    if (r == 0) return "0";
    return fmt::format("{:.0f}", r);
}

namespace {
std::string_view Trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t' || t.front() == '\r' || t.front() == '\n'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t' || t.back() == '\r' || t.back() == '\n'))
        t.remove_suffix(1);
    return t;
}
}  // namespace

std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

std::string TwoDigitText(long long value) {
    // Appending to a one-character string rather than `"0" + text` keeps GCC 12's -O3
    // -Wrestrict false positive quiet.
    std::string digits = std::to_string(value);
    return value < 10 ? std::string(1, '0').append(digits) : digits;
}

}  // namespace winery
