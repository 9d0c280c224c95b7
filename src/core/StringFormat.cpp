#include "core/StringFormat.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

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

// The accepted form is std::from_chars' general format (digits with an optional point and
// exponent, no "inf", "nan" or hexadecimal), checked here and then read by strtod, which
// rounds correctly; the process keeps the "C" locale, so the point is always '.'. Written
// by hand because not every standard library offers floating-point from_chars.
std::string ExactNumberText(double value) {
    // fmt's default formatting of a double is the shortest text that reads back exactly.
    return fmt::format("{}", value);
}

std::optional<double> ParseDouble(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::size_t i = 0;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - start;
    };
    if (text[i] == '-') ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    const std::string copy(text);
    const double v = std::strtod(copy.c_str(), nullptr);
    if (!std::isfinite(v)) return std::nullopt;
    return v;
}

ShortestDecimal ShortestDigits(double magnitude) {
    // fmt's "{}" is the shortest round-trip text, in fixed ("1234.5", "0.07") or exponent
    // ("1e+300", "1.5e-07") form; both are brought to digits and the first digit's power.
    const std::string text = fmt::format("{}", std::fabs(magnitude));
    ShortestDecimal out;
    const std::size_t e = text.find('e');
    const std::string_view mantissa = std::string_view(text).substr(0, e);
    int exponent = 0;
    if (e != std::string::npos) exponent = std::atoi(text.c_str() + e + 1);
    const std::size_t point = mantissa.find('.');
    const int intDigits = static_cast<int>(point == std::string_view::npos ? mantissa.size() : point);
    for (const char c : mantissa)
        if (c != '.') out.digits += c;
    // Leading zeros ("0.07") move the first digit's power down; trailing ones ("1200") are
    // not significant.
    std::size_t lead = 0;
    while (lead + 1 < out.digits.size() && out.digits[lead] == '0') ++lead;
    out.digits.erase(0, lead);
    while (out.digits.size() > 1 && out.digits.back() == '0') out.digits.pop_back();
    out.exponent = exponent + intDigits - 1 - static_cast<int>(lead);
    return out;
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
