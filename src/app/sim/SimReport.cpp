/*
 * Turns a finished run into text, CSV and SVG. WriteReport is the entry point for the files: it
 * builds chart series from the recorded samples, calls the formatters and writes their results one
 * after another. The formatters return strings and touch no file, so each can be used alone.
 * SummaryText joins its own totals with EconomyText, which takes its waits and income checks from
 * AnalysePacing, and with VintageTable. Most figures come from what the simulator recorded, but
 * the highest levels and the worker loads are read from the live game objects, so the game must
 * still be standing.
 */
#include "app/sim/SimReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <numeric>

#include "app/StateReport.h"
#include "app/sim/Pacing.h"
#include "rewards/OfflineMgr.h"

namespace winery::app::sim {

namespace {

// The canvas and its margins in SVG units. They leave a plot of 680 by 430 (960 - 90 - 190 and 540
// - 50 - 60); the wide right margin holds the legend.
constexpr double W = 960, H = 540;
constexpr double LEFT = 90, RIGHT = 190, TOP = 50, BOTTOM = 60;
// A threshold for thinning, not a hard cap: the stride is a whole-number quotient, so 3999 points
// still give stride 1 and are all drawn.
constexpr std::size_t MAX_POINTS = 2000;
// Indexed by Stat. A new stat needs a colour here as well: missing entries would be null pointers,
// and WriteReport builds a string from each one.
constexpr std::array<const char*, STAT_COUNT> COLORS = {"#1f77b4", "#aec7e8", "#17becf", "#d62728", "#ff9896",
                                                        "#9467bd", "#c5b0d5", "#8c564b", "#e377c2", "#2ca02c",
                                                        "#ff7f0e", "#ffbb78", "#7f7f7f"};

// Axis ticks at 1, 2 or 5 times a power of ten, about five of them.
std::vector<double> Ticks(double lo, double hi) {
    // For 0 to 24 the raw step is 4.8, which rounds to 5 and gives 0, 5, 10, 15 and 20. Ticks are
    // multiples of the step inside the range, so the last may fall short of `hi`.
    std::vector<double> ticks;
    // An empty range is widened to 1, since the logarithm of a zero step has no finite value.
    if (!(hi > lo)) hi = lo + 1;
    const double raw = (hi - lo) / 5;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    const double step = raw / p < 1.5 ? p : raw / p < 3.5 ? 2 * p : raw / p < 7.5 ? 5 * p : 10 * p;
    // The small allowance keeps a last tick that repeated addition has pushed slightly past `hi`.
    for (double v = std::ceil(lo / step) * step; v <= hi + step * 1e-6; v += step) ticks.push_back(v);
    return ticks;
}

// Shortens axis labels: 2500000 becomes 2.5M and 10000 becomes 10k, while 5000 stays as it is. The
// size is judged without the sign, so negative values get the same suffixes.
std::string Compact(double v) {
    const double a = std::abs(v);
    if (a >= 1e12) return fmt::format("{:g}T", v / 1e12);
    if (a >= 1e9) return fmt::format("{:g}B", v / 1e9);
    if (a >= 1e6) return fmt::format("{:g}M", v / 1e6);
    if (a >= 1e4) return fmt::format("{:g}k", v / 1e3);
    return fmt::format("{:g}", v);
}

// Makes text fit for the inside of an SVG element. Quote marks pass unchanged, so the result is
// not meant for attribute values.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) out += c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : std::string(1, c);
    return out;
}

// Binary mode keeps line ends as written on every platform. A failed open leaves the stream in a
// failed state, so the test after the write catches that too.
bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// The economy part of the summary: waits, the press's breakdowns, the income figure against
// measured income, offline pay, the pacing targets and the marginal gains.
std::string EconomyText(const Simulator& sim) {
    const auto& samples = sim.Samples();
    const Pacing p = AnalysePacing(samples, sim.Purchases(), sim.AllBought());
    std::string out;
    out += fmt::format("paid purchases {}: first at {}, last at {} ({}); longest wait {} (ending at {})\n",
                       p.paidPurchases, Clock(p.firstPaidPurchase), Clock(p.lastPurchase),
                       p.allBought ? "every stat at its highest level" : "levels still to buy", Clock(p.longestWait),
                       Clock(p.longestWaitEnd));
    // The shares are fractions, so 0.031 prints as 3.1%.
    out += fmt::format(
        "press broken {:.1f}% of the run, {:.1f}% in the worst hour (from {}); repaired by video {} times\n",
        100 * p.brokenShare, 100 * p.brokenWorstHour, Clock(p.brokenWorstHourStart), sim.Repairs());
    out += "income figure against measured sales (5-min means, plain price), and all cash earned:\n";
    for (const IncomeCheck& c : p.incomeChecks)
        out += fmt::format("  at {:>8}: figure {:10.2f}/s, sales {:10.2f}/s ({:+.1f}%), cash earned {:10.2f}/s\n",
                           Clock(c.time), c.figure, c.sales, c.sales > 0 ? 100 * (c.figure / c.sales - 1) : 0.0,
                           c.cashIncome);
    // The sums need this manager's time cap and multiplier, so the block is left out when it does
    // not exist.
    if (OfflineMgr::HasInstance()) {
        const OfflineMgr& off = OfflineMgr::Instance();
        out += "offline pay for an absence of 5 min / 1 h / 8 h (one collect), and 5 min away against 5 min played:\n";
        for (const IncomeCheck& c : p.incomeChecks) {
            // Checks made before the first hour of play are skipped; the tiny margin keeps one
            // made at exactly one hour.
            if (c.time < 3600 - 1e-9) continue;
            double pay[3];
            const double away[3] = {300, 3600, 8 * 3600};
            // Pay is the income figure times the absence, cut at the cap, times the multiplier.
            // With a figure of 10/s, a multiplier of 0.5 and a cap above five minutes, 300 s away
            // pays 1500; against 12/s earned in play (3600 in that time) the ratio prints as
            // 0.42x.
            for (int i = 0; i < 3; ++i)
                pay[i] = c.figure * std::min(away[i], static_cast<double>(off.maxOffTime)) * off.rewardMul;
            out += fmt::format("  at {:>8}: {:.0f} / {:.0f} / {:.0f}; {:.2f}x\n", Clock(c.time), pay[0], pay[1], pay[2],
                               c.cashIncome > 0 ? pay[0] / (c.cashIncome * 300) : 0.0);
        }
    }
    out += "pacing targets (a greedy player who watches no video):\n" + PacingTargetsText(p);
    // Rows are gathered by Simulator::CollectMarginals. The table is turned on its side: one
    // column per measured moment, one line per stat, which is why both inner loops run over the
    // same list.
    if (!sim.Marginals().empty()) {
        out += "marginal gain of one level more over the next 30 min of play (sales; - at the highest level):\n";
        out += fmt::format("  {:<17}", "stat");
        for (const MarginalRow& m : sim.Marginals()) out += fmt::format(" {:>9}", Clock(m.time));
        out += "\n";
        for (int i = 0; i < STAT_COUNT; ++i) {
            out += fmt::format("  {:<17}", StatName(static_cast<Stat>(i)));
            for (const MarginalRow& m : sim.Marginals()) {
                const double g = m.gain[static_cast<std::size_t>(i)];
                // NaN marks a gain that was not measured, as for a stat at its highest level, or
                // one that has no base because the plain copy sold nothing. The percent sign takes
                // the ninth column, keeping both forms the same width.
                out += std::isnan(g) ? fmt::format(" {:>9}", "-") : fmt::format(" {:>8.1f}%", 100 * g);
            }
            out += "\n";
        }
        out += fmt::format("  {:<17}", "(sales, 30 min)");
        for (const MarginalRow& m : sim.Marginals()) out += fmt::format(" {:>9.0f}", m.baseSales);
        out += "\n";
    }
    return out;
}

}  // namespace

// The header and the rows must keep one column order, with the levels in Stat order between the
// fixed columns. Rates and broken seconds cover the time since the previous sample, so the first
// row, with no interval before it, shows 0 for income and sales.
std::string TimelineCsv(const std::vector<Sample>& samples) {
    std::string out = "time_s,cash,income_per_s,sales_per_s,second_income,press_broken_s";
    for (int i = 0; i < STAT_COUNT; ++i) {
        out += ',';
        out += StatName(static_cast<Stat>(i));
    }
    out += ",barrels_sold,trucks_busy,workers_busy,forklifts_busy\n";
    for (const Sample& s : samples) {
        out += fmt::format("{:.2f},{:.0f},{:.3f},{:.3f},{:.3f},{:.2f}", s.time, s.cash, s.income, s.sales,
                           s.secondIncome, s.brokenSeconds);
        for (int lv : s.levels) out += fmt::format(",{}", lv);
        out += fmt::format(",{},{},{},{}\n", s.barrels, s.trucksBusy, s.workersBusy, s.forkliftsBusy);
    }
    return out;
}

// Rows keep the order of purchase. The level is the one reached by buying, and the cash is what
// was left afterwards.
std::string UpgradesCsv(const std::vector<Purchase>& purchases) {
    std::string out = "time_s,owner,stat,level,cost,cash_after\n";
    for (const Purchase& p : purchases)
        out += fmt::format("{:.2f},{},{},{},{:.0f},{:.0f}\n", p.time, OwnerName(p.stat), StatName(p.stat), p.level,
                           p.cost, p.cashAfter);
    return out;
}

// Works in four steps: turn values into logarithms if asked, find the ranges, choose ticks, then
// draw through `px` and `py`. From the first step on, a log chart's y values are exponents, and
// only the tick labels turn them back into amounts.
std::string LineChartSvg(const std::string& title, const std::string& yLabel, const std::vector<Series>& input,
                         Scale scale) {
    const bool log = scale == Scale::Log;
    // Copied because the log scale overwrites the y values.
    std::vector<Series> series = input;
    if (log) {
        // Drawn as decimal logarithms; zero and below sit a decade under the smallest value.
        double smallest = std::numeric_limits<double>::infinity();
        for (const Series& s : series)
            for (const auto& [x, y] : s.points)
                if (std::isfinite(y) && y > 0) smallest = std::min(smallest, y);
        // With 300 as the smallest positive value the floor is 2 - 1 = 1, so a zero is drawn on
        // the line labelled 10. With no positive value at all the floor is 0.
        const double floor = std::isfinite(smallest) ? std::floor(std::log10(smallest)) - 1 : 0;
        for (Series& s : series)
            for (auto& [x, y] : s.points) y = std::isfinite(y) && y > 0 ? std::max(floor, std::log10(y)) : floor;
    }
    double x0 = 0, x1 = 1, y0 = 0, y1 = 1;
    bool any = false;
    for (const Series& s : series)
        for (const auto& [x, y] : s.points) {
            // A single infinite or NaN value would spoil the whole range, so such points are left
            // out here and again when drawing.
            if (!std::isfinite(x) || !std::isfinite(y)) continue;
            // The first usable point replaces the placeholder range. The x axis and a linear y
            // axis are stretched to take in 0; a log axis is not, as 0 there would mean the amount
            // 1.
            if (!any) x0 = std::min(0.0, x), x1 = x, y0 = log ? y : std::min(0.0, y), y1 = y;
            any = true;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    // Rounds out to whole decades and keeps at least one: exponents from 1 to 4.3 give an axis
    // from 1 to 5.
    if (log) y0 = std::floor(y0), y1 = std::max(std::ceil(y1), y0 + 1);
    // Hours on the x axis for runs of more than two hours, minutes otherwise.
    const bool hours = x1 - x0 > 7200;
    const double xs = hours ? 3600 : 60;
    // Ticks are chosen in hours or minutes so that their labels are round; they are multiplied
    // back to seconds when drawn.
    const auto xt = Ticks(x0 / xs, x1 / xs);
    std::vector<double> yt;
    if (log)
        for (double d = y0; d <= y1 + 1e-9; ++d) yt.push_back(d);
    else
        yt = Ticks(y0, y1);
    // A flat line would make `py` divide by zero. The added 1 matches the widening inside Ticks:
    // values that are all 0 get an axis from 0 to 1.
    if (y1 <= y0) y1 = y0 + 1;
    y1 = std::max(y1, yt.empty() ? y1 : yt.back());
    if (x1 <= x0) x1 = x0 + 1;
    const double pw = W - LEFT - RIGHT, ph = H - TOP - BOTTOM;
    auto px = [&](double x) { return LEFT + (x - x0) / (x1 - x0) * pw; };
    // SVG counts y downwards, so the value is taken off the bottom edge: on an axis from 0 to 100,
    // 0 lands at 480 and 100 at 50.
    auto py = [&](double y) { return TOP + ph - (y - y0) / (y1 - y0) * ph; };

    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
        "font-family=\"DejaVu Sans, sans-serif\" font-size=\"13\">\n<rect width=\"100%\" height=\"100%\" "
        "fill=\"white\"/>\n"
        "<text x=\"{2}\" y=\"28\" font-size=\"18\" text-anchor=\"middle\">{3}</text>\n",
        W, H, LEFT + pw / 2, Escape(title));
    for (double t : yt) {
        const double y = py(t);
        // The label sits 4 units lower than its line because SVG places text by its baseline.
        svg += fmt::format(
            "<line x1=\"{0}\" x2=\"{1}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#e0e0e0\"/>\n"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\">{5}</text>\n",
            LEFT, LEFT + pw, y, LEFT - 6, y + 4, Compact(log ? std::pow(10.0, t) : t));
    }
    for (double t : xt) {
        const double x = px(t * xs);
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1}\" y2=\"{2}\" stroke=\"#e0e0e0\"/>\n"
            "<text x=\"{0:.1f}\" y=\"{3}\" text-anchor=\"middle\">{4}</text>\n",
            x, TOP, TOP + ph, TOP + ph + 18, fmt::format("{:g}", t));
    }
    svg += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"none\" stroke=\"black\"/>\n", LEFT,
                       TOP, pw, ph);
    svg += fmt::format("<text x=\"{}\" y=\"{}\" text-anchor=\"middle\">play time ({})</text>\n", LEFT + pw / 2, H - 16,
                       hours ? "hours" : "minutes");
    svg += fmt::format("<text transform=\"translate(22 {}) rotate(-90)\" text-anchor=\"middle\">{}</text>\n",
                       TOP + ph / 2, Escape(yLabel));
    for (std::size_t k = 0; k < series.size(); ++k) {
        const Series& s = series[k];
        // Long runs are thinned by taking every `stride`-th point: 5000 points give stride 2.
        const std::size_t stride = std::max<std::size_t>(1, s.points.size() / MAX_POINTS);
        std::string pts;
        for (std::size_t i = 0; i < s.points.size(); i += stride) {
            const auto& [x, y] = s.points[i];
            if (std::isfinite(x) && std::isfinite(y)) pts += fmt::format("{:.1f},{:.1f} ", px(x), py(y));
        }
        // The stride may step over the final point, so it is added here and the line reaches the
        // end of the run. With 5000 points the loop stops at index 4998 and this adds 4999.
        if (!s.points.empty() && (s.points.size() - 1) % stride != 0) {
            const auto& [x, y] = s.points.back();
            if (std::isfinite(x) && std::isfinite(y)) pts += fmt::format("{:.1f},{:.1f}", px(x), py(y));
        }
        svg += fmt::format("<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"2\" points=\"{}\"/>\n", s.color, pts);
        // Legend entries stand 18 units apart, starting at the top of the right margin; a lone
        // series is already named by the title.
        if (series.size() > 1) {
            const double ly = TOP + 8 + 18.0 * static_cast<double>(k);
            svg += fmt::format(
                "<line x1=\"{0}\" x2=\"{1}\" y1=\"{2}\" y2=\"{2}\" stroke=\"{3}\" stroke-width=\"3\"/>\n"
                "<text x=\"{4}\" y=\"{5}\">{6}</text>\n",
                LEFT + pw + 12, LEFT + pw + 34, ly, s.color, LEFT + pw + 40, ly + 4, Escape(s.name));
        }
    }
    return svg + "</svg>\n";
}

// Builds the text in printing order. Parts that need a sample are skipped when there is none, and
// ratios with a zero divisor print as 0.
std::string SummaryText(const SimOptions& o, const Simulator& sim, const RunFacts& facts) {
    std::string out;
    const auto& samples = sim.Samples();
    const double played = sim.PlayTime();
    out += fmt::format("winery sim: {:.2f} h of play, seed {}, strategy {}, ads {}, {} fps", played / 3600, o.seed,
                       StrategyName(o.strategy), o.ads ? "all" : "none", o.fps);
    if (o.away > 0) out += fmt::format(", away {:g} s every {:g} s ({} times)", o.away, o.awayEvery, sim.AwayCount());
    out += "\n";
    if (!facts.error.empty()) out += "FAILED: " + facts.error + "\n";
    if (!samples.empty()) {
        const Sample& last = samples.back();
        // Mean income over the last ten minutes, steadier than one interval.
        double earned = 0, span = 0;
        // Walks back from the newest sample. The decrement happens inside the test, so `i` is at
        // least 1 in the body and `i - 1` is a valid index. Each rate is weighted by its interval,
        // so a short last interval counts for less; if no interval fits in the ten minutes, 0.00
        // is printed.
        for (std::size_t i = samples.size(); i-- > 1 && last.time - samples[i - 1].time <= 600 + 1e-6;) {
            earned += samples[i].income * (samples[i].time - samples[i - 1].time);
            span += samples[i].time - samples[i - 1].time;
        }
        out += fmt::format("final cash {:.0f}; income {:.2f}/s (last 10 min), game's second income {:.2f}/s\n",
                           last.cash, span > 0 ? earned / span : 0.0, last.secondIncome);
        out += fmt::format("barrels sold {}; rewarded videos watched {}; taps on a building that opened nothing {}\n",
                           last.barrels, sim.AdsWatched(), sim.MissedTaps());
        // Every worker should deliver: truck loads per worker, by worker index.
        const std::vector<int> loads = sim.WorkerLoads();
        out += fmt::format("truck loads per worker ({} workers, {} loads):", loads.size(),
                           std::accumulate(loads.begin(), loads.end(), 0));
        for (const int n : loads) out += fmt::format(" {}", n);
        out += "\n";
        out += "levels:";
        for (int i = 0; i < STAT_COUNT; ++i)
            out += fmt::format(" {} {}", StatName(static_cast<Stat>(i)), last.levels[i]);
        out += "\n";
    }
    std::map<std::string, int> perOwner;
    for (const Purchase& p : sim.Purchases()) ++perOwner[std::string(OwnerName(p.stat))];
    // Looking up an owner that bought nothing inserts a 0, so all three print. The keys must be
    // spelled as OwnerName spells them.
    out += fmt::format("upgrades bought {}: Grape {}, Machine {}, Office {}\n", sim.Purchases().size(),
                       perOwner["Grape"], perOwner["Machine"], perOwner["Office"]);
    out += EconomyText(sim);
    out += VintageTable(sim.Vintages(), played);
    for (const Census& c : sim.Censuses())
        out += fmt::format(
            "objects at {} ({:.0f} s): {} objects, {} components, pool {} idle of {} templates, {} analytics events "
            "kept; RSS {} KiB\n",
            c.when, c.time, c.objects, c.components, c.pooledIdle, c.templates, c.analyticsEvents, c.rssKb);
    out += fmt::format("peak RSS {} KiB\n", facts.peakRssKb);
    out += fmt::format("clock at the end {:.0f} (a later run on the same --store carries on with --clock {:.0f})\n",
                       sim.ClockNow(), sim.ClockNow());
    // Play seconds per second spent: an hour of play in 12 s of wall time prints as 300.
    out +=
        fmt::format("wall time {:.2f} s; speed {:.0f} play-s per wall-s; CPU time {:.2f} s, {:.0f} play-s per CPU-s\n",
                    facts.wallSeconds, facts.wallSeconds > 0 ? played / facts.wallSeconds : 0.0, facts.cpuSeconds,
                    facts.cpuSeconds > 0 ? played / facts.cpuSeconds : 0.0);
    return out;
}

// The folder comes first, as opening a file does not create it. The files are then written in a
// fixed order up to the first failure.
bool WriteReport(const SimOptions& o, const Simulator& sim, const RunFacts& facts, std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The overload with an error code reports failure without throwing, and a folder that already
    // exists counts as success.
    fs::create_directories(o.out, ec);
    if (ec) {
        error = "cannot create " + o.out + ": " + ec.message();
        return false;
    }
    const fs::path dir(o.out);
    const auto& samples = sim.Samples();
    Series cash{"cash", "#1f77b4", {}};
    // Rewards arrive in lumps (a helicopter pays five minutes at once): five-minute means
    // show the trend, beside the game's own figure.
    Series income{"earned (5 min)", "#2ca02c", {}}, sales{"sales (5 min)", "#1f77b4", {}},
        model{"game's figure", "#ff7f0e", {}};
    std::vector<Series> levels;
    // Series are added in Stat order so that the index `i` below means the same stat in `levels`,
    // `max` and each sample.
    for (int i = 0; i < STAT_COUNT; ++i) levels.push_back({std::string(StatName(static_cast<Stat>(i))), COLORS[i], {}});
    const Levels max = sim.MaxLevels();
    for (const Sample& s : samples) {
        cash.points.emplace_back(s.time, s.cash);
        income.points.emplace_back(s.time, MeanBefore(samples, s.time, 300, &Sample::income));
        sales.points.emplace_back(s.time, MeanBefore(samples, s.time, 300, &Sample::sales));
        model.points.emplace_back(s.time, s.secondIncome);
        for (int i = 0; i < STAT_COUNT; ++i)
            levels[i].points.emplace_back(s.time, max[i] > 0 ? 100.0 * s.levels[i] / max[i] : 0.0);
    }
    // The chain stops at the first file that fails: `error` names it, the earlier files stay on
    // disk and the later ones are not attempted.
    return WriteFile(dir / "timeline.csv", TimelineCsv(samples), error) &&
           WriteFile(dir / "upgrades.csv", UpgradesCsv(sim.Purchases()), error) &&
           WriteFile(dir / "vintages.csv", VintagesCsv(sim.Vintages()), error) &&
           WriteFile(dir / "cash.svg", LineChartSvg("Cash over time (log scale)", "cash", {cash}, Scale::Log), error) &&
           WriteFile(dir / "income.svg", LineChartSvg("Income per second", "cash per second", {income, sales, model}),
                     error) &&
           WriteFile(dir / "levels.svg",
                     LineChartSvg("Stat levels as a share of their highest", "% of the highest level", levels),
                     error) &&
           WriteFile(dir / "summary.txt", SummaryText(o, sim, facts), error) &&
           WriteFile(dir / "state.json", BuildStateReport().dump(2) + "\n", error);
}

}  // namespace winery::app::sim
