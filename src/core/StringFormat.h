// Text helpers with fixed, locale-free conventions: "{0}"-style placeholders, whole
// numbers as plain decimal text, and strict parsing of numbers stored as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace winery {

// `pattern` with "{0}", "{1}", ... replaced by `args` in order; unknown placeholders stay.
std::string FormatPlaceholders(std::string_view pattern, const std::vector<std::string>& args);

template <class T>
std::string ToText(const T& v) {
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                  std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>)
        return std::string(v);
    else
        return std::to_string(v);
}

// Builds a key or label from a pattern and integer or text arguments.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
    return FormatPlaceholders(pattern, {ToText(args)...});
}

// A double as a whole number in decimal text, no grouping ("0" pattern); "-0" is "0".
std::string WholeNumberText(double value);
// A whole number with at least two digits: a leading zero below 10 ("07", "42", "123"), for
// clock readings.
std::string TwoDigitText(long long value);
// The shortest decimal text that ParseDouble reads back as exactly `value` (finite values;
// "218.75", "1e+20"), for numbers saved as text.
std::string ExactNumberText(double value);
// Parses a decimal number text (surrounding blanks allowed, no grouping); nothing if the
// text is not a finite number.
std::optional<double> ParseDouble(std::string_view text);
// Parses a decimal 64-bit integer ("-" allowed); nothing when it does not parse or overflows.
std::optional<std::int64_t> ParseInt64(std::string_view text);

// The shortest decimal digits that read back as `magnitude` (finite and above 0), and the
// power of ten of the first of them: 1234.5 gives {"12345", 3}, 0.07 gives {"7", -2}.
// Written on fmt's shortest formatting rather than std::to_chars, which not every standard
// library offers for floating point; every build uses this one.
struct ShortestDecimal {
    std::string digits;
    int exponent = 0;
};
ShortestDecimal ShortestDigits(double magnitude);

}  // namespace winery
