/*
 * Formats the list of vintage records twice: as an aligned table for people and as CSV with raw
 * values. Both rely on -1 marking an end or a full buy-out that has not happened.
 */
#include "app/sim/SimVintage.h"

#include <fmt/format.h>

namespace winery::app::sim {

namespace {
// Seconds are rounded, then minutes cut off: 5025.6 gives 1h23m. A negative value is the mark for
// "not yet".
std::string Duration(double seconds) {
    if (seconds < 0) return "-";
    const long long s = static_cast<long long>(seconds + 0.5);
    return fmt::format("{}h{:02d}m", s / 3600, static_cast<int>(s / 60 % 60));
}
}  // namespace

std::string VintageTable(const std::vector<VintageRecord>& vintages, double playTime) {
    if (vintages.size() <= 1 && (vintages.empty() || vintages[0].end < 0)) return "";
    std::string out = "vintages (time to buy everything is from the vintage's start):\n";
    out += fmt::format("  {:>7} {:>9} {:>9} {:>10} {:>8} {:>7} {:>13} {:>14} {:>9}\n", "vintage", "start", "length",
                       "all bought", "vs 1st", "bonus", "sales", "lifetime", "upgrades");
    // The guard above has returned for an empty list, so there is a first record.
    const double first = vintages.front().allBought;
    for (const VintageRecord& v : vintages) {
        // A vintage still running is measured up to the present play time.
        const double length = (v.end >= 0 ? v.end : playTime) - v.start;
        // If the first took 10000 s and this one 6000 s, this shows 60 %. Either one unfinished
        // gives a dash.
        const std::string ratio =
            v.allBought >= 0 && first > 0 ? fmt::format("{:.0f} %", 100.0 * v.allBought / first) : "-";
        out += fmt::format("  {:>7} {:>9} {:>9} {:>10} {:>8} {:>6.0f}% {:>13.0f} {:>14.0f} {:>9}{}\n", v.vintage,
                           Duration(v.start), Duration(length), Duration(v.allBought), ratio, v.bonus * 100, v.sales,
                           v.lifetime, v.purchases, v.end >= 0 ? "" : " (running)");
    }
    return out;
}

// Writes a row for each record, even a lone running one; unset times stay -1.00 and the bonus
// stays a fraction.
std::string VintagesCsv(const std::vector<VintageRecord>& vintages) {
    std::string out = "vintage,start,end,all_bought,bonus,sales,lifetime_sales,purchases\n";
    for (const VintageRecord& v : vintages)
        out += fmt::format("{},{:.2f},{:.2f},{:.2f},{:.6f},{:.0f},{:.0f},{}\n", v.vintage, v.start, v.end, v.allBought,
                           v.bonus, v.sales, v.lifetime, v.purchases);
    return out;
}

}  // namespace winery::app::sim
