#include "core/AcNumMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/StringFormat.h"
#include "refdata/RefUnits.h"

namespace winery {

namespace {

// A finite double as its shortest round-trip decimal: value = 0.d1d2d3... with the point
// after `pointPos` digits (pointPos may be negative or beyond the digits).
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading zeros; "0" for zero
    int pointPos = 1;
};

Decimal ToDecimal(double value) {
    Decimal d;
    d.negative = std::signbit(value) && value != 0;
    if (value == 0) {
        d.digits = "0";
        return d;
    }
    const ShortestDecimal shortest = ShortestDigits(value);
    d.digits = shortest.digits;
    d.pointPos = shortest.exponent + 1;
    return d;
}

// `d` rounded to `decimals` places, halves away from zero, as text.
std::string FormatFixed(const Decimal& d, int decimals, bool trimZeros, bool leadingZero) {
    // r holds the magnitude times 10^decimals, rounded, as decimal digits.
    const long long keep = static_cast<long long>(d.pointPos) + decimals;
    std::string r;
    if (keep <= 0) {
        r = (keep == 0 && d.digits[0] >= '5') ? "1" : "0";
    } else {
        const auto k = static_cast<std::size_t>(keep);
        r = d.digits.substr(0, std::min(k, d.digits.size()));
        r.resize(k, '0');
        if (k < d.digits.size() && d.digits[k] >= '5') {
            std::size_t i = r.size();
            while (i > 0 && r[i - 1] == '9') r[--i] = '0';
            if (i == 0)
                r.insert(r.begin(), '1');
            else
                ++r[i - 1];
        }
    }
    const auto dec = static_cast<std::size_t>(decimals);
    if (r.size() <= dec) r.insert(r.begin(), dec + 1 - r.size(), '0');
    std::string whole = r.substr(0, r.size() - dec);
    std::string fraction = r.substr(r.size() - dec);
    const bool isZero = r.find_first_not_of('0') == std::string::npos;
    if (trimZeros)
        while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    if (!leadingZero && whole == "0") whole.clear();
    std::string out = (d.negative && !isZero) ? "-" : "";
    out += whole;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

std::string NonFiniteText(double num) {
    if (std::isnan(num)) return "0";
    return num > 0 ? "∞" : "-∞";
}

// ACNum and ACNumToRound share everything but the pattern of the divided amount.
std::string Compact(double num, bool getFloat, int unitCount, bool roundDivided) {
    if (!std::isfinite(num)) return NonFiniteText(num);
    // Beyond these bounds 10^unitCount is 0 or infinite; the results do not change.
    unitCount = std::clamp(unitCount, -300, 400);
    const double p = std::pow(10.0, unitCount);
    if (num < p) {
        const std::string text = getFloat ? NumberText::OneDecimal(num) : NumberText::Whole(num);
        return roundDivided ? text + AcNumMgr::GetUnit(0) : text;
    }
    // num >= p > 0: the division count comes from the decimal exponent, which is exact where
    // repeated division by 1000 would drift near the top of the double range.
    Decimal d = ToDecimal(num);
    const int exponent = d.pointPos - 1;
    const int need = exponent - unitCount + 1;
    const int steps = std::max(1, need > 0 ? (need + 2) / 3 : -((-need) / 3));
    d.pointPos -= 3 * steps;
    const std::string amount = roundDivided ? FormatFixed(d, 0, false, true) : FormatFixed(d, 2, true, false);
    return amount + AcNumMgr::GetUnit(steps);
}

}  // namespace

namespace NumberText {
std::string Whole(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    return FormatFixed(ToDecimal(value), 0, false, true);
}
std::string OneDecimal(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    return FormatFixed(ToDecimal(value), 1, false, true);
}
std::string UpToTwoDecimals(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value);
    return FormatFixed(ToDecimal(value), 2, true, false);
}
std::string Percent(double value) {
    if (!std::isfinite(value)) return NonFiniteText(value) + "%";
    Decimal d = ToDecimal(value);
    d.pointPos += 2;
    return FormatFixed(d, 0, false, true) + "%";
}
}  // namespace NumberText

std::string AcNumMgr::ACNum(double num, bool getFloat, int unitCount) {
    return Compact(num, getFloat, unitCount, false);
}

std::string AcNumMgr::ACNumToRound(double num, int unitCount) {
    return Compact(num, false, unitCount, true);
}

std::string AcNumMgr::GetUnit(int Units) {
    if (Units < 1 || static_cast<std::size_t>(Units) >= RefUnits::cacheMap.Count()) return {};
    const RefUnits* unit = RefUnits::GetRef(Units - 1);
    return unit ? unit->Part : std::string();
}

std::string AcNumMgr::GetNumToUnit(double num) {
    if (!std::isfinite(num) || num <= 1000) return {};
    // Smallest step s with num / 1000^s <= 1000, found from the decimal digits.
    const Decimal d = ToDecimal(num);
    const int exponent = d.pointPos - 1;
    int steps = exponent / 3;  // brings the exponent down to at most 2
    if (exponent >= 3 && (exponent - 3) % 3 == 0 && d.digits == "1") steps = (exponent - 3) / 3;
    return steps == 0 ? std::string() : GetUnit(steps);
}

}  // namespace winery
