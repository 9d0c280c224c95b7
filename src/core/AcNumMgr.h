// Compact amount texts for every amount shown to the player (cash, costs, income,
// rewards): large numbers are divided by 1000 per step and get the step's suffix from the
// units table (RefUnits, which installs itself as the unit source: the table lives in the
// layer above). Called by the HUD, upgrade rows, forklifts and reward views.
#pragma once

#include <string>

#include "core/Singleton.h"

namespace winery {

class AcNumMgr : public Singleton<AcNumMgr> {
public:
    // `num` below 10^unitCount as a whole number ("#0") or with one decimal ("#0.0" when
    // `getFloat`); otherwise divided by 1000 until below it, with up to two decimals and the
    // unit suffix ("1.23M"). Infinity shows as "∞" or "-∞", NaN as "0".
    static std::string ACNum(double num, bool getFloat, int unitCount);
    // The suffix of unit step `Units` (1 is thousands); empty for 0, negative steps and
    // steps the units table has no shown row for.
    static std::string GetUnit(int Units);
    // Like ACNum without decimals, but the divided amount is rounded to a whole number.
    static std::string ACNumToRound(double num, int unitCount);
    // The suffix alone: the step reached by dividing by 1000 while above 1000.
    static std::string GetNumToUnit(double num);

    // The suffix of unit row `index` (0 is thousands), or nullptr past the table's shown
    // rows (the last row is a sentinel and never shown).
    using UnitSource = const std::string* (*)(int index);
    static void SetUnitSource(UnitSource source) { s_units = source; }

private:
    static inline UnitSource s_units = nullptr;
};

// Number texts with fixed, locale-free conventions ("." as point, no grouping, halves
// rounded away from zero), shared by the amount and label formatting.
namespace NumberText {
// The pattern "#0" / "0": a whole number, "-" kept for negatives, never "-0".
std::string Whole(double value);
// The pattern "#0.0": exactly one decimal.
std::string OneDecimal(double value);
// The pattern "##.##": at most two decimals, trailing zeros and point dropped, no leading zero.
std::string UpToTwoDecimals(double value);
// The pattern "0%": the value times 100 as a whole number, then "%" (0.05 gives "5%").
std::string Percent(double value);
}  // namespace NumberText

}  // namespace winery
