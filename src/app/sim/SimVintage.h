// The simulator's record of new vintages (`winery sim --vintage-at P`): one row per vintage
// played, and the per-vintage table of the summary and of vintages.csv. The bot takes a new
// vintage through the HUD's button and the window's held confirm, once the offer would raise
// every sale's pay by at least P % or once the vintage has bought every level (a player with
// nothing left to buy takes the offer it is shown); without --vintage-at it never takes one.
#pragma once

#include <string>
#include <vector>

namespace winery::app::sim {

struct VintageRecord {
    int vintage = 1;
    double start = 0;       // play time the vintage began at (its loading screen included)
    double end = -1;        // play time it was traded for the next one; -1 while it runs
    double allBought = -1;  // seconds from its start until every level was bought; -1 if never
    double bonus = 0;       // the bonus its sales were paid with (0.45 for +45 %)
    double sales = 0;       // cash its barrel sales paid
    double lifetime = 0;    // lifetime sales at its end (or now)
    int purchases = 0;
};

// The per-vintage table of the summary; empty for a run of one vintage that never had the offer.
std::string VintageTable(const std::vector<VintageRecord>& vintages, double playTime);
// vintages.csv as text.
std::string VintagesCsv(const std::vector<VintageRecord>& vintages);

}  // namespace winery::app::sim
