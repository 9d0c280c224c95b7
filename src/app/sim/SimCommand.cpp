// `winery sim`: option parsing, the run with its one-line progress bar on standard error,
// the report files and the summary on standard output.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <iostream>

#include "app/sim/SimReport.h"
#include "app/sim/Simulator.h"

namespace winery::app::sim {

namespace {
// Play seconds run between two looks at the wall clock.
constexpr double CHUNK = 60;
// Wall seconds before a progress bar appears, and between its updates.
constexpr double PROGRESS_AFTER = 1.0;
constexpr double PROGRESS_EVERY = 0.2;
constexpr int BAR_WIDTH = 30;

// The carriage return without a newline redraws the same line, and the trailing spaces cover
// leftovers of a slightly longer one. Clamping the fraction to 1 keeps the dot count from going
// negative. At 1800 of 7200 s the fraction is 0.25, giving 7 hashes and 23 dots.
void DrawProgress(double done, double total, double wall) {
    const double f = total > 0 ? std::min(1.0, done / total) : 1.0;
    const int filled = static_cast<int>(f * BAR_WIDTH);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(BAR_WIDTH - filled), '.');
    std::fprintf(stderr, "\r[%s] %3.0f%% %.2f/%.2f h, %.0fx  ", bar.c_str(), f * 100, done / 3600, total / 3600,
                 wall > 0 ? done / wall : 0.0);
    std::fflush(stderr);
}
}  // namespace

// Returns 2 for rejected options, 1 when the report cannot be written or the run stopped with an
// error, and 0 otherwise. A stopped run still gets its report and summary before the code is
// returned.
int RunSimCommand(const std::vector<std::string>& args, const std::string& executablePath) {
    std::string error;
    const auto options = ParseSimOptions(args, error);
    if (!options) {
        std::cerr << "winery sim: " << error << "\n";
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    auto wall = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };
    Simulator simulator(*options, executablePath);
    const double total = options->hours * 3600;
    bool shown = false;
    double lastDrawn = 0;
    bool ok = true;
    // Running in chunks gives the bar its chance to update. The last chunk is cut to the total:
    // 150 s runs to 60, 120 and 150, then ends because 180 is past it.
    for (double t = CHUNK; ok; t += CHUNK) {
        ok = simulator.RunUntil(std::min(t, total));
        const double w = wall();
        if (options->progress && w >= PROGRESS_AFTER && w - lastDrawn >= PROGRESS_EVERY) {
            DrawProgress(simulator.PlayTime(), total, w);
            shown = true;
            lastDrawn = w;
        }
        if (t >= total) break;
    }
    // Only a bar that has appeared is brought to its final state; the newline then keeps later
    // error messages off its line.
    if (shown) {
        DrawProgress(simulator.PlayTime(), total, wall());
        std::fputc('\n', stderr);
    }
    simulator.TakeCensus("end");
    simulator.CollectMarginals();
    RunFacts facts;
    facts.wallSeconds = wall();
    facts.peakRssKb = PeakRssKb();
    // CPU time is user plus system time of the whole process, with microseconds scaled to seconds:
    // 3 s and 250000 us make 3.25.
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        facts.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // Kept apart from `error`, which is handed to WriteReport, so the two failures are told
    // separately.
    facts.error = simulator.Error();
    const bool written = WriteReport(*options, simulator, facts, error);
    simulator.Finish();
    std::cout << SummaryText(*options, simulator, facts) << std::flush;
    if (!written) {
        std::cerr << "winery sim: " << error << "\n";
        return 1;
    }
    if (!facts.error.empty()) {
        std::cerr << "winery sim: the run stopped: " << facts.error << "\n";
        return 1;
    }
    return 0;
}

}  // namespace winery::app::sim
