// `winery sim`: the real game run headless on the manual clock, faster than real time, with a
// player bot that acts only through the game's own controls (the runner's tapObject and
// click commands: upgrade windows and their buy buttons, the boost, helicopter, double
// revenue and offline offers), recording a timeline, the purchases and object counts.
// main.cpp calls RunSimCommand; tests drive a Simulator step by step.
//
// Decisions written down here:
// - Play time is the frames run so far divided by the frame rate, from the session's
//   start (the 3-second loading screen included); steps away add clock time, not play time.
// - The step is 20 frames per second by default, the coarsest that keeps the economy of
//   60 fps as bench/simstep.py measures it: every strategy and ads setting played an hour on
//   96 seeds at 60 fps and at each coarser step, each seed's pair of runs compared on the
//   50th, 100th and 200th upgrade's time and the cash earned; at that step and every finer
//   one no difference is shown beyond 1%, and none measured to better than 1% has its mean
//   past 1%. The chain hands the rest of a frame on wherever a stage ends mid-frame
//   (workers, forklifts, the press, the crane, the grapes and barrels on their lines, the
//   trucks sent on), and a queue of trucks stands a gap apart at any step, so at fixed
//   levels every step down to 10 fps sells the same barrels, and with videos every step
//   down to 10 fps agrees. What rules out 15 fps and coarser is the greedy bot: without
//   videos its seeds play nearly one path, and its 36th upgrade comes 1.0% later at 15 fps
//   and 1.6-1.8% at 12 and 10; with every video its 50th upgrade comes 1.3% ± 0.9 later at
//   15 fps. Its purchases follow from when its cash suffices, so whatever still falls on a
//   frame (the bot's own looks and taps, two hand-overs in one frame taken in update order)
//   moves every later one.
// - The tutorial is skipped by storing it as finished (TutorialID 2) unless the store holds
//   a tutorial id already; --tutorial play lets the bot do what the guide asks instead.
// - The clock starts at a fixed moment (2026-01-01 00:00 UTC) so that two runs with one seed
//   give the same bytes; the seed goes to the game's one random generator.
// - The bot looks about once per second of play: each gap is drawn between half a second and
//   a second and a half (its own draws from the seed, apart from the game's generator). A
//   fixed one-second beat locked onto the game's own beats (the aircraft every minute, the
//   train's sales) at some frame rates and not others, so a change of step moved every
//   seed's purchases alike, by up to a fifth, as no change of a player's habits would. With
//   --ads all it takes every boost offer and every landed helicopter with their videos (the
//   local ad service grants at once), banks one double-revenue video whenever none is
//   running, and doubles offline earnings with a video; with --ads none it never touches an
//   offer and collects offline earnings once.
// - Income per second in the timeline is the cash earned over the sample interval (the
//   change of the balance plus what the bot spent in it) divided by the interval; it
//   includes helicopter and offline rewards. `sales` is the barrels the bot saw sold in the
//   interval times the wine price (double revenue left out), counted apart from the game's
//   books: the measure the game's own figure (`second_income`) is held against. The rewards
//   paid from that figure cannot be part of it.
// - With --ads all the bot also repairs a broken press: it brings the press into view and
//   taps the breakdown tip's "Fix now" where it is drawn, then watches the video.
// - The marginal gain of a stat at a moment (10 min, 1 h, 4 h) is measured on copies of the
//   running game made with fork(): one plays the next 30 minutes as it stands, one per stat
//   with that stat one level higher (free), neither buying anything; the gain is the extra
//   sales over those 30 minutes. Copies of the process share nothing, so this needs the
//   default memory store (a save file would be written by every copy) and is skipped
//   otherwise. The run does not wait for them: one copy holds the moment and makes the
//   playing copies from it, as many at once as the machine has cores less one, while the
//   run plays on; the rows are collected before the report. On a machine with cores to
//   spare the table then costs the run next to no wall time.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sim/IncomeModel.h"
#include "app/sim/SimOptions.h"
#include "app/sim/SimVintage.h"

namespace winery::app {
class Runner;
class Session;
}  // namespace winery::app

namespace winery::app::sim {

struct Sample {
    double time = 0;
    double cash = 0;
    double income = 0;
    double sales = 0;          // barrels sold over the interval at the plain price, per second
    double secondIncome = 0;   // the game's own income figure at the sample
    double brokenSeconds = 0;  // seconds of the interval the press stood broken
    Levels levels{};
    long long barrels = 0;
    int trucksBusy = 0;
    int workersBusy = 0;
    int forkliftsBusy = 0;
};

struct Purchase {
    double time = 0;
    Stat stat = Stat::WorkerCount;
    int level = 0;
    double cost = 0;
    double cashAfter = 0;
};

// One stat's marginal gain at a moment: what one level more adds to the next 30 minutes'
// sales, as a share of what they sell without it (NaN: the stat is at its maximum).
struct MarginalRow {
    double time = 0;
    double baseSales = 0;  // cash of sales over the 30 minutes as the game stands
    std::array<double, STAT_COUNT> gain{};
};

// Object and memory counts at one moment of the run.
struct Census {
    std::string when;
    double time = 0;
    std::size_t objects = 0;
    std::size_t components = 0;
    std::size_t pooledIdle = 0;       // instances waiting in the object pool
    std::size_t templates = 0;        // templates the pool has loaded
    std::size_t analyticsEvents = 0;  // events the analytics service keeps in memory
    long rssKb = 0;
};

class Simulator {
public:
    // Boots the game (store, clock, seed and ads from `options`) and runs it into play.
    Simulator(const SimOptions& options, const std::string& executablePath);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Plays until `seconds` of play time; false when the run stopped on a fault (Error()).
    bool RunUntil(double seconds);
    double PlayTime() const;
    const std::string& Error() const { return m_error; }
    const std::vector<Sample>& Samples() const { return m_samples; }
    const std::vector<Purchase>& Purchases() const { return m_purchases; }
    const std::vector<Census>& Censuses() const { return m_census; }
    int AwayCount() const { return m_awayCount; }
    // Every vintage played so far, the running one last (its sums as of now).
    std::vector<VintageRecord> Vintages() const;
    int AdsWatched() const { return m_adsWatched; }
    // Breakdowns ended by the repair video (--ads all).
    int Repairs() const { return m_repairs; }
    // Taps on a building that did not open its window (something else took the tap).
    int MissedTaps() const { return m_missedTaps; }
    // The thirteen stat levels now, and their highest levels in the tables.
    Levels CurrentLevels() const;
    Levels MaxLevels() const;
    // Whether every stat is at its highest level.
    bool AllBought() const;
    // The marginal rows collected so far (CollectMarginals), in the order of their moments.
    const std::vector<MarginalRow>& Marginals() const { return m_marginals; }
    // Cash of every sale so far at the plain price.
    double SalesTotal() const;
    // Starts measuring the marginal gain of every stat from now, on copies that play while
    // the run goes on (see the header comment); false when it cannot (not the memory store,
    // no process to copy into).
    bool MeasureMarginal();
    // Waits for the copies still playing and adds their rows to Marginals(); a moment whose
    // copies failed adds none.
    void CollectMarginals();
    // Truck loads made by each worker of the field so far, by worker index.
    std::vector<int> WorkerLoads() const;
    // Replaces where samples read the cash balance (the game's own balance by default); the
    // guard against a balance that is not a finite number is tested through it.
    void SetCashReader(std::function<double()> reader) { m_cashReader = std::move(reader); }
    // Takes a census now, named `when`.
    void TakeCensus(const std::string& when);
    // The player leaves the game: its quit hooks run (the offline stamp, the save made
    // durable), so that a later run on the same store starts where this one stopped.
    void Finish();
    // The device clock now (Unix seconds).
    double ClockNow() const;

private:
    void StepFrame();
    // Seconds of play until the bot looks again.
    double NextLook();
    void Observe();
    void TakeSample();
    void Decide();
    void CollectOffline();
    void TakeOffers();
    void Shop();
    bool Buy(Stat stat, bool thenMore);
    bool OpenWindow(Stat stat);
    void CloseWindow(const std::string& name);
    bool BringIntoView(const std::string& tag);
    bool Click(const std::string& path);
    void Frames(int n);
    void StepAway();
    void PlayTutorial();
    void Press(bool down);
    // Notes a bought-out vintage and, with --vintage-at, takes the new vintage when it is due.
    void PlayVintage();
    void RepairPress();
    // In a copy of the game: one level more of `stat` (none: as it stands), 30 minutes of
    // play without buying; the sales of those minutes.
    double PlayCopy(std::optional<Stat> stat);
    // What the copy that holds a moment sends back: the row, and whether every copy played.
    struct MarginalResult {
        bool ok = false;
        MarginalRow row;
    };
    // In the copy that holds a moment: plays every stat's copy from it and makes the row.
    MarginalResult PlayMarginalCopies();
    struct PendingMarginal {
        int pid;
        int fd;
    };

    SimOptions m_options;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<Runner> m_runner;
    long long m_startFrame = 0;
    double m_nextSample = 0;
    double m_nextDecision = 0;
    std::uint64_t m_botRandom = 0;
    double m_nextAway = 0;
    double m_lastSampleCash = 0;
    double m_spentSinceSample = 0;
    long long m_lastSampleBarrels = 0;
    double m_brokenSinceSample = 0;
    std::size_t m_nextMarginal = 0;
    std::vector<MarginalRow> m_marginals;
    std::vector<PendingMarginal> m_pendingMarginals;
    long long m_barrels = 0;
    std::vector<int> m_forkliftLoad;
    std::vector<Sample> m_samples;
    std::vector<Purchase> m_purchases;
    std::vector<Census> m_census;
    std::string m_error;
    int m_awayCount = 0;
    int m_adsWatched = 0;
    int m_repairs = 0;
    int m_missedTaps = 0;
    bool m_pressing = false;  // the tutorial's speed-up button is held down
    std::function<double()> m_cashReader;
    std::vector<VintageRecord> m_vintages;
};

// Peak and current resident memory of this process in KiB (VmHWM, VmRSS).
long PeakRssKb();
long CurrentRssKb();

// `winery sim ARGS`: parses, runs, writes the report; the process exit code (2 on bad options,
// 1 when the run failed).
int RunSimCommand(const std::vector<std::string>& args, const std::string& executablePath);

}  // namespace winery::app::sim
