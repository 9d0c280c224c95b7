// What a run says about the game's pacing, read off its samples and purchases only (play
// seconds, shares and ratios, so the same seed gives the same figures on any machine): when
// the first paid purchase came and how often the next ones followed, the longest waits, how
// income grew, how long the press stood broken, and how close the game's own income figure
// stayed to what sales paid. The summary prints it; the balance check in the tests asserts
// the targets on it.
//
// Decisions written down here:
// - "Income at T" is the mean cash income (sales and rewards, spending added back) over the
//   five minutes of play before T; the income figure at T is held against the mean sales
//   over the same five minutes, at the plain price.
// - A wait is the play time between two paid purchases. Each wait that ends after the first
//   hour is held against three times the median wait of the hour before it ends.
// - The press's broken share of an hour is taken over every window of one hour that starts
//   at a sample (the whole run when it is shorter).
#pragma once

#include <string>
#include <vector>

#include "app/sim/Simulator.h"

namespace winery::app::sim {

// The game's figure against the measured income at one moment of play.
struct IncomeCheck {
    double time = 0;
    double figure = 0;      // the game's income figure at that moment
    double sales = 0;       // sales over the five minutes before, per second (plain price)
    double cashIncome = 0;  // all cash earned over the five minutes before, per second
};

struct Pacing {
    int paidPurchases = 0;
    double firstPaidPurchase = -1;  // play seconds; -1: none
    int purchasesFirst10Min = 0;
    double medianGapFirstHour = -1;  // -1: fewer than two purchases in that stretch
    double medianGapTo4h = -1;
    double longestWait = 0;
    double longestWaitEnd = 0;     // when the longest wait ended
    double worstWaitRatio = 0;     // the largest wait / (3 x median wait of the hour before)
    double worstWaitRatioEnd = 0;  // when that wait ended
    double lastPurchase = -1;
    bool allBought = false;
    double income10Min = 0;  // cash income per second at 10 min and at 1 h (see above)
    double income1h = 0;
    double brokenShare = 0;                 // of the whole run
    double brokenWorstHour = 0;             // the worst hour
    double brokenWorstHourStart = 0;        // where that hour starts
    std::vector<IncomeCheck> incomeChecks;  // at 10 min, 1 h, 4 h, 11 h and the end, as far as played
};

// A moment of play as the summary writes it: "m:ss" under an hour, "h:mm:ss" from one, and
// "never" for a negative time.
std::string Clock(double seconds);

// Means of a sample column over the `span` seconds of play before `t`.
double MeanBefore(const std::vector<Sample>& samples, double t, double span, double Sample::*column);

Pacing AnalysePacing(const std::vector<Sample>& samples, const std::vector<Purchase>& purchases, bool allBought);

// One line per pacing target of a greedy player watching no video: the figure, the target
// and whether it is met.
std::string PacingTargetsText(const Pacing& p);

}  // namespace winery::app::sim
