/*
 * Boils a run's samples and purchases down to pacing figures, then prints those against fixed
 * targets. AnalysePacing works on the gaps between paid purchases and averages sample columns
 * through MeanBefore; PacingTargetsText only reads the finished struct. Samples and purchases must
 * both arrive in ascending play time, since the gaps, the binary search and the use of first and
 * last entries rest on that order. A time or median that does not exist is -1, which Clock prints
 * as "never".
 */
#include "app/sim/Pacing.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace winery::app::sim {

namespace {

constexpr double WINDOW = 300;
constexpr double HOUR = 3600;

// Takes its list by value, so the sort leaves the caller's order alone. An even count averages the
// middle two: 10, 20, 40, 90 gives 30.
double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

std::string Clock(double seconds) {
    if (seconds < 0) return "never";
    // Rounding comes before the choice of form, so 3599.6 s becomes 3600 and prints as "1:00:00"
    // rather than "60:00".
    const long long s = std::llround(seconds);
    if (s < 3600) return fmt::format("{}:{:02}", s / 60, s % 60);
    return fmt::format("{}:{:02}:{:02}", s / 3600, (s / 60) % 60, s % 60);
}

// A sample's value stands for the interval since the sample before it, so longer intervals weigh
// more: 5 s at 10 and 15 s at 2 give 80 / 20 = 4. The first sample only supplies a start time.
double MeanBefore(const std::vector<Sample>& samples, double t, double span, double Sample::*column) {
    double sum = 0, time = 0;
    if (samples.size() < 2) return 0.0;
    // Samples come in play-time order: only those inside the window are visited.
    const auto first = std::partition_point(samples.begin() + 1, samples.end(),
                                            [&](const Sample& s) { return s.time <= t - span + 1e-9; });
    // An interval counts whole when its end lies in the window, so the first may begin slightly
    // before it; dividing by the summed time instead of `span` allows for that.
    for (auto it = first; it != samples.end() && it->time <= t + 1e-9; ++it) {
        const double a = std::prev(it)->time, b = it->time;
        sum += (*it).*column * (b - a);
        time += b - a;
    }
    return time > 0 ? sum / time : 0.0;
}

Pacing AnalysePacing(const std::vector<Sample>& samples, const std::vector<Purchase>& purchases, bool allBought) {
    Pacing p;
    p.allBought = allBought;
    std::vector<double> times;
    // Free purchases are dropped, so a wait runs from one paid purchase to the next across them.
    for (const Purchase& u : purchases)
        if (u.cost > 0) times.push_back(u.time);
    p.paidPurchases = static_cast<int>(times.size());
    if (!times.empty()) {
        p.firstPaidPurchase = times.front();
        p.lastPurchase = times.back();
    }
    p.purchasesFirst10Min =
        static_cast<int>(std::count_if(times.begin(), times.end(), [](double t) { return t <= 600; }));
    std::vector<double> firstHour, to4h;
    // A gap belongs to the stretch it ends in: one from 3500 s to 3700 s counts towards the 1 h to
    // 4 h median.
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double gap = times[i] - times[i - 1];
        if (times[i] <= HOUR) firstHour.push_back(gap);
        if (times[i] > HOUR && times[i] <= 4 * HOUR) to4h.push_back(gap);
        if (gap > p.longestWait) {
            p.longestWait = gap;
            p.longestWaitEnd = times[i];
        }
        if (times[i] <= HOUR) continue;
        std::vector<double> before;
        // Stopping before i keeps the wait being judged out of its own yardstick. With a median of
        // 100 s before it, a 450 s wait scores 450 / 300 = 1.5.
        for (std::size_t j = 1; j < i; ++j)
            if (times[j] > times[i] - HOUR) before.push_back(times[j] - times[j - 1]);
        const double median = Median(before);
        const double ratio = median > 0 ? gap / (3 * median) : 0;
        if (ratio > p.worstWaitRatio) {
            p.worstWaitRatio = ratio;
            p.worstWaitRatioEnd = times[i];
        }
    }
    p.medianGapFirstHour = Median(firstHour);
    p.medianGapTo4h = Median(to4h);

    const double played = samples.empty() ? 0 : samples.back().time;
    p.income10Min = played >= 600 ? MeanBefore(samples, 600, WINDOW, &Sample::income) : 0;
    p.income1h = played >= HOUR ? MeanBefore(samples, HOUR, WINDOW, &Sample::income) : 0;
    for (double t : {600.0, HOUR, 4 * HOUR, 11 * HOUR, played}) {
        // Skips moments the run did not reach and an end that repeats a fixed one. A five-hour run
        // is checked at 10 min, 1 h, 4 h and 5 h.
        if (t > played + 1e-9 || (!p.incomeChecks.empty() && t <= p.incomeChecks.back().time + 1e-9)) continue;
        IncomeCheck c;
        c.time = t;
        for (const Sample& s : samples)
            if (s.time <= t + 1e-9) c.figure = s.secondIncome;
        c.sales = MeanBefore(samples, t, WINDOW, &Sample::sales);
        c.cashIncome = MeanBefore(samples, t, WINDOW, &Sample::income);
        p.incomeChecks.push_back(c);
    }

    double broken = 0;
    for (const Sample& s : samples) broken += s.brokenSeconds;
    p.brokenShare = played > 0 ? broken / played : 0;
    // Every hour that starts at a sample: the broken seconds of the intervals it covers.
    const double span = std::min(HOUR, played);
    // Running totals make a window's sum one subtraction. It leaves out the start sample's own
    // seconds, which fell before the window: 2, 0, 3, 1 totals 2, 2, 5, 6, so the window from
    // first to last holds 4.
    std::vector<double> cum(samples.size(), 0.0);
    for (std::size_t i = 0; i < samples.size(); ++i) cum[i] = (i ? cum[i - 1] : 0) + samples[i].brokenSeconds;
    // `end` never moves back, so the whole sweep stays linear in the number of samples.
    for (std::size_t start = 0, end = 0; span > 0 && start < samples.size(); ++start) {
        end = std::max(end, start);
        while (end + 1 < samples.size() && samples[end + 1].time <= samples[start].time + span + 1e-9) ++end;
        // A window within one sample interval of an hour counts as one (samples fall every few seconds).
        const double length = samples[end].time - samples[start].time;
        // A window this short has run into the end of the samples, and later starts would only be
        // shorter.
        if (length < span * 0.99) break;
        const double share = (cum[end] - cum[start]) / length;
        if (share > p.brokenWorstHour) {
            p.brokenWorstHour = share;
            p.brokenWorstHourStart = samples[start].time;
        }
    }
    return p;
}

std::string PacingTargetsText(const Pacing& p) {
    std::string out;
    // The target text and the test are separate arguments, so a changed limit has to be changed in
    // both.
    auto line = [&](const std::string& what, const std::string& value, const std::string& target, bool met) {
        out += fmt::format("  {:<52} {:>12}  target {:<10} {}\n", what, value, target, met ? "ok" : "MISSED");
    };
    // The lower bound matters: -1 for "no purchase" would otherwise pass as under a minute. The
    // medians below need it too.
    line("first paid purchase", Clock(p.firstPaidPurchase), "<= 1:00",
         p.firstPaidPurchase >= 0 && p.firstPaidPurchase <= 60);
    line("purchases in the first 10 minutes", fmt::format("{}", p.purchasesFirst10Min), ">= 8",
         p.purchasesFirst10Min >= 8);
    line("median gap between purchases, first hour", Clock(p.medianGapFirstHour), "<= 2:00",
         p.medianGapFirstHour >= 0 && p.medianGapFirstHour <= 120);
    line("median gap between purchases, 1 h to 4 h", Clock(p.medianGapTo4h), "<= 5:00",
         p.medianGapTo4h >= 0 && p.medianGapTo4h <= 300);
    line(fmt::format("longest wait / 3 x median of the hour before (at {})", Clock(p.worstWaitRatioEnd)),
         fmt::format("{:.2f}", p.worstWaitRatio), "<= 1", p.worstWaitRatio <= 1);
    // The verdict uses unrounded figures, so a ratio of 4.96 prints as 5.0 and is still MISSED.
    line("income at 1 h / income at 10 min",
         p.income10Min > 0 ? fmt::format("{:.1f}", p.income1h / p.income10Min) : "-", ">= 5",
         p.income10Min > 0 && p.income1h >= 5 * p.income10Min);
    line("press broken, worst hour", fmt::format("{:.1f}%", 100 * p.brokenWorstHour), "<= 10%",
         p.brokenWorstHour <= 0.1);
    line("everything bought", p.allBought ? Clock(p.lastPurchase) : "not yet", "<= 8:00:00",
         p.allBought && p.lastPurchase <= 8 * HOUR);
    return out;
}

}  // namespace winery::app::sim
