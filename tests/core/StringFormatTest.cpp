/*
 * Holds the portable number formatting and parsing against the standard library's to_chars and
 * from_chars. ShortestDigits must give the same digits and exponent, ParseDouble must accept,
 * reject and read the same texts, and ExactNumberText must survive a round trip through
 * ParseDouble. Chosen values cover the known edges, and random bit patterns from fixed seeds cover
 * the rest.
 */
#include "core/StringFormat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace winery {
namespace {

// The standard library's shortest scientific text of `v`, brought to digits and the power
// of the first digit; the reference the portable version must match exactly.
ShortestDecimal Reference(double v) {
    // The longest shortest-form text of a double has 24 characters, as in
    // -2.2250738585072014e-308, so the buffer cannot run out and the error code needs no check.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string text(buf, res.ptr);
    const std::size_t e = text.find('e');
    ShortestDecimal d;
    // For 1234.5 the text is 1.2345e+03, which gives the digits 12345 and the exponent 3.
    for (const char c : text.substr(0, e))
        if (c != '.') d.digits += c;
    d.exponent = std::stoi(text.substr(e + 1));
    return d;
}

TEST(StringFormatTest, ShortestDigitsMatchTheStandardLibraryEverywhere) {
    // Includes the smallest subnormal, the smallest normal and the largest finite value. The last
    // two literals lie halfway between neighbouring doubles and round to the even ones,
    // 4503599627370496 and 9007199254740992.
    const double edges[] = {1.0,
                            0.1,
                            0.07,
                            1234.5,
                            1e16,
                            1e15,
                            123456789012345680.0,
                            5e-324,
                            2.2250738585072014e-308,
                            std::numeric_limits<double>::max(),
                            1e300,
                            9.999999999999999e22,
                            0.3,
                            2.0 / 3.0,
                            100.0,
                            1e-5,
                            1.5e-7,
                            4503599627370496.5,
                            9007199254740993.0};
    for (const double v : edges) {
        const ShortestDecimal got = ShortestDigits(v), want = Reference(v);
        EXPECT_EQ(got.digits, want.digits) << v;
        EXPECT_EQ(got.exponent, want.exponent) << v;
    }
    // Random bit patterns cover every exponent; random money-like amounts the game's range.
    std::mt19937_64 rng(7);
    for (int i = 0; i < 200000; ++i) {
        double v = 0;
        if (i % 2) {
            // Clears the sign bit, because Reference drops only the point and would keep a minus
            // sign among the digits.
            const std::uint64_t bits = rng() & ~(std::uint64_t{1} << 63);
            std::memcpy(&v, &bits, sizeof v);
            if (!std::isfinite(v) || v == 0) continue;
        } else {
            // The shift leaves 53 bits, which a double holds exactly. Scaling by a power of two
            // from -40 to 39, flooring and dividing by 100 then gives amounts in hundredths of
            // widely varying size.
            v = std::floor(std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 80) - 40)) / 100.0;
            if (v == 0) continue;
        }
        const ShortestDecimal got = ShortestDigits(v), want = Reference(v);
        // ASSERT ends the test at the first mismatch instead of reporting up to 200000 of them.
        ASSERT_EQ(got.digits, want.digits) << v;
        ASSERT_EQ(got.exponent, want.exponent) << v;
    }
}

// The standard library's reading of a stored number: blanks trimmed, one leading '+'
// dropped, then from_chars' general format over the whole rest, finite values only.
std::optional<double> ReferenceParse(std::string text) {
    const auto first = text.find_first_not_of(" \t\r\n"), last = text.find_last_not_of(" \t\r\n");
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
    // from_chars does not accept a leading plus sign. Only one is dropped, so "+-1" reads as -1.
    if (!text.empty() && text.front() == '+') text.erase(0, 1);
    if (text.empty()) return std::nullopt;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v, std::chars_format::general);
    // The three conditions reject different texts: the error code catches "1e999" as out of range,
    // the end pointer catches "12abc" and also "0x10", which stops after the 0, and the finite
    // check catches "inf" and "nan", which from_chars itself accepts.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

TEST(StringFormatTest, ParseDoubleTakesWhatFromCharsTakesAndNothingElse) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {{"0", true},      {"12", true},     {" 12.5 ", true}, {"+3", true},   {"-0.25", true},
                          {".5", true},     {"5.", true},     {"1e3", true},    {"1E-3", true}, {"2.5e+10", true},
                          {"+-1", true},    {"", false},      {" ", false},     {"-", false},   {".", false},
                          {"e5", false},    {"1e", false},    {"1e+", false},   {"inf", false}, {"nan", false},
                          {"0x10", false},  {"1,5", false},   {"12abc", false}, {"1 2", false}, {"--1", false},
                          {"1e999", false}, {"1.2.3", false}, {"-.", false},    {"-.e1", false}};
    for (const Case& c : cases) {
        const auto got = ParseDouble(c.text);
        EXPECT_EQ(got.has_value(), c.ok) << '"' << c.text << '"';
        // The column above fixes which texts are accepted, and this also compares the values. Two
        // empty results count as equal.
        EXPECT_EQ(got, ReferenceParse(c.text)) << '"' << c.text << '"';
    }
    // Values read back exactly as the standard library reads them.
    std::mt19937_64 rng(11);
    for (int i = 0; i < 50000; ++i) {
        const std::uint64_t bits = rng() & ~(std::uint64_t{1} << 63);
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        char buf[64];
        // Odd rounds use scientific text and even rounds the general form, so both notations are
        // read.
        const auto res =
            std::to_chars(buf, buf + sizeof buf, v, i % 2 ? std::chars_format::scientific : std::chars_format::general);
        const std::string text(buf, res.ptr);
        double want = 0;
        std::from_chars(text.data(), text.data() + text.size(), want);
        const auto got = ParseDouble(text);
        ASSERT_TRUE(got.has_value()) << text;
        ASSERT_EQ(*got, want) << text;
    }
}

TEST(StringFormatTest, ExactNumberTextReadsBackAsTheSameNumber) {
    EXPECT_EQ(ExactNumberText(218.75), "218.75");
    EXPECT_EQ(ExactNumberText(525.0), "525");
    std::mt19937_64 rng(13);
    for (int i = 0; i < 50000; ++i) {
        // The sign bit is kept here, so negative numbers take part in the round trip.
        const std::uint64_t bits = rng();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (!std::isfinite(v)) continue;
        const std::string text = ExactNumberText(v);
        const auto back = ParseDouble(text);
        ASSERT_TRUE(back.has_value()) << text;
        ASSERT_EQ(*back, v) << text;
    }
}

}  // namespace
}  // namespace winery
