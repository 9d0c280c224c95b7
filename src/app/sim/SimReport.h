// The simulator's report files: timeline.csv, upgrades.csv, three SVG line charts drawn
// here (no outside tool: cash on a log scale, income as five-minute means beside the game's
// own figure, each stat's level as a share of its highest), summary.txt and state.json (the
// runner's state snapshot at the end). RunSimCommand writes them after a run; the CSVs hold
// only play-time figures, so two runs with one seed give identical bytes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/sim/Simulator.h"

namespace winery::app::sim {

// What the summary tells besides the recorded run.
struct RunFacts {
    double wallSeconds = 0;
    double cpuSeconds = 0;  // user and system time of this process (the speed on a busy machine)
    long peakRssKb = 0;
    std::string error;
};

// timeline.csv as text: one row per sample.
std::string TimelineCsv(const std::vector<Sample>& samples);
// upgrades.csv as text: one row per purchase.
std::string UpgradesCsv(const std::vector<Purchase>& purchases);

struct Series {
    std::string name;
    std::string color;
    std::vector<std::pair<double, double>> points;
};
enum class Scale {
    Linear,
    Log,  // powers of ten; values at or below 0 sit at the bottom
};
// An SVG line chart with axes, ticks, axis labels and (for more than one series) a legend.
std::string LineChartSvg(const std::string& title, const std::string& yLabel, const std::vector<Series>& series,
                         Scale scale = Scale::Linear);

// The summary printed at the end of a run.
std::string SummaryText(const SimOptions& options, const Simulator& sim, const RunFacts& facts);

// Writes every report file into options.out (created if missing); false with `error` set.
bool WriteReport(const SimOptions& options, const Simulator& sim, const RunFacts& facts, std::string& error);

}  // namespace winery::app::sim
