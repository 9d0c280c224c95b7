// The tour's pace: a first-time player plays the base tutorial doing what the guide asks,
// half a second after it asks (closing a hint, tapping the building under the finger,
// buying the free row, closing the sheet, pressing the speed-up button), and each step's
// length is measured in the player's seconds, with where the time went: what the step's
// actor was doing in each tick (worker, truck, press, forklift state) and whether the
// camera was still gliding. The table is printed on every run, so the pace can be
// re-measured after a change to the layout, the template or the timings.
//
// The bounds: a step in which the player has nothing to do but watch (or hold the button)
// may last only as long as the chain needs to show once what the step is about; each bound
// is that length as measured, with about a tenth of room.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/InProcessGame.h"

namespace winery {
namespace {

using nlohmann::json;

struct StepRecord {
    std::string step;
    double seconds = 0;
    // Label of what went on -> seconds.
    std::map<std::string, double> where;
};

class TutorialPaceTest : public test::InProcessGameTest, public ::testing::WithParamInterface<bool> {
protected:
    static constexpr double TICK = 0.1;        // the player looks this often
    static constexpr double REACTION = 0.5;    // and acts this long after a thing shows
    static constexpr double TOUR_LIMIT = 400;  // seconds before a stuck tour fails

    json Act(const json& cmd) {
        json a = runner->Handle(cmd);
        EXPECT_TRUE(a.value("ok", false)) << cmd.dump() << " -> " << a.dump();
        return a;
    }

    // What the step's own actor is doing, for the breakdown.
    static std::string Activity(const json& s) {
        const std::string step = s["tutorial"]["step"];
        auto first = [](const json& list) { return list.is_array() && !list.empty() ? list[0] : json::object(); };
        std::string what;
        if (s["tutorial"]["hint"].is_number() && s["tutorial"]["hint"].get<int>() >= 0)
            what = "reading hint " + std::to_string(s["tutorial"]["hint"].get<int>());
        else if (!s["upgradeWindow"].is_null())
            what = "sheet open";
        else if (step == "WorkerGather" || step == "WorkerDesc" || step == "LoadingTruck")
            what = "worker " + first(s["field"]["workers"]).value("state", "?");
        else if (step == "TruckTransport" || step == "TruckUnload")
            what = "truck " + first(s["trucks"]).value("state", "?");
        else if (step == "Product")
            what = s["machine"].value("cycleTime", 0.0) > 0 ? "press pressing" : "press waiting";
        else if (step == "Forklift")
            what = "forklift " + first(s["forklifts"]).value("state", "?");
        else
            what = "finger";
        if (s["camera"].value("gliding", false)) what += " (camera gliding)";
        return what;
    }

    // Plays the tour to its end; `hold` presses the speed-up button whenever it shows.
    std::vector<StepRecord> PlayTour(bool hold) {
        Boot(false);
        Act({{"cmd", "advance"}, {"seconds", 4}});
        std::vector<StepRecord> steps;
        std::string shownThing;  // what the player is reacting to, and since when
        double shownSince = 0;
        int sheetPhase = 0;  // 0 closed, 1 bought
        bool held = false;
        for (double t = 0; t < TOUR_LIMIT; t += TICK) {
            const json s = runner->Handle({{"cmd", "state"}});
            const std::string step = s["tutorial"]["step"];
            if (step == "None") break;
            if (steps.empty() || steps.back().step != step) {
                steps.push_back({step, 0, {}});
                sheetPhase = 0;
            }
            StepRecord& rec = steps.back();
            rec.seconds += TICK;
            rec.where[Activity(s)] += TICK;

            const json& tut = s["tutorial"];
            std::string thing;
            if (tut["hint"].is_number() && tut["hint"].get<int>() >= 0)
                thing = "hint" + std::to_string(tut["hint"].get<int>());
            else if (!s["upgradeWindow"].is_null())
                thing = "sheet" + std::to_string(sheetPhase);
            else if (tut.value("finger", false))
                thing = "finger";
            if (thing != shownThing) {
                shownThing = thing;
                shownSince = t;
            }
            const bool ready = !thing.empty() && t - shownSince >= REACTION - 1e-9;
            if (ready) {
                if (thing.rfind("hint", 0) == 0) {
                    Act({{"cmd", "tap"}, {"x", 270}, {"y", 480}});
                } else if (thing == "finger") {
                    const char* tag = step == "UpgradeGrape"     ? "Grape"
                                      : step == "UpgradeMachine" ? "Machine"
                                                                 : "Office";
                    Act({{"cmd", "tapObject"}, {"tag", tag}});
                } else {
                    const std::string window = s["upgradeWindow"];
                    const char* stat = window == "GrapeUpgradeWindow"     ? "WorkerSpeed"
                                       : window == "MachineUpgradeWindow" ? "StationCapacity"
                                                                          : "WinePrice";
                    if (sheetPhase == 0) {
                        Act({{"cmd", "click"},
                             {"path", "Win_" + window + "/Root/bg/Box/list/" + stat + "/Btn_upgrade"}});
                        sheetPhase = 1;
                    } else {
                        Act({{"cmd", "click"}, {"path", "Win_" + window + "/Root/bg/Btn_closed"}});
                        sheetPhase = 2;
                    }
                }
                shownThing.clear();
                shownSince = t;
            }
            const bool button = tut.value("speedButton", false);
            if (hold && button && !held) {
                Act({{"cmd", "press"}, {"path", "Win_GuideWindow/Root/Btn_AddSpeed"}, {"down", true}});
                held = true;
            } else if (held && !button) {
                Act({{"cmd", "press"}, {"down", false}});
                held = false;
            }
            Act({{"cmd", "advance"}, {"seconds", TICK}});
        }
        return steps;
    }

    static void Print(const char* title, const std::vector<StepRecord>& steps) {
        double total = 0;
        std::printf("%s\n", title);
        for (const StepRecord& r : steps) {
            total += r.seconds;
            std::printf("  %-15s %6.1f s:", r.step.c_str(), r.seconds);
            for (const auto& [what, sec] : r.where) std::printf("  %s %.1f", what.c_str(), sec);
            std::printf("\n");
        }
        std::printf("  %-15s %6.1f s\n", "whole tour", total);
    }

    static double Length(const std::vector<StepRecord>& steps, const std::string& step) {
        for (const StepRecord& r : steps)
            if (r.step == step) return r.seconds;
        ADD_FAILURE() << step << " never ran";
        return 0;
    }
};

// Each step in which the player only watches or holds the button, and its bound in the
// player's seconds, without and with the button held.
struct WaitBound {
    const char* step;
    double plain;
    double held;
};

TEST_P(TutorialPaceTest, NoStepKeepsThePlayerWaiting) {
    // What each bound is made of (the game runs 1.5 times faster during the tour):
    // - WorkerGather: the first worker starts four units from its slot and walks (does not
    //   run) to the first vine, about 4 units at 0.125 a second (20 s), picks it (8 s of
    //   work, 5.3 s) and decides twice on its 1.5 s tick; the button halves walk and work.
    // - LoadingTruck: the worker finishes the last metre to its slot, waits one decision
    //   tick, runs the few steps to the truck waiting beside the head of the queue and tips
    //   its basket in (8 s of work at picker speed 1.1: 4.8 s). Before the queue was laid
    //   out from the loading place the run alone took 6.6 s: 13.5 / 12.9 s in all.
    // - TruckTransport: the drive from the vineyard to the crane, about 16 units at 0.525 a
    //   second, and the crane's reach for the first grape; the button halves the drive.
    // - TruckUnload: the first grape's flight into the press.
    // - Product: the press's first cycle and the barrel's way to its station.
    // - Forklift: its next look for work (every 2 s), the drive to the station, 5 s of
    //   loading, the drive to the train and 5 s of unloading; the button halves the drives.
    const WaitBound bounds[] = {
        {"WorkerGather", 29, 16}, {"LoadingTruck", 8.5, 8.5}, {"TruckTransport", 22.5, 12},
        {"TruckUnload", 2, 2},    {"Product", 6.5, 6.5},      {"Forklift", 19, 14},
    };
    const bool hold = GetParam();
    const std::vector<StepRecord> steps = PlayTour(hold);
    Print(hold ? "tour, speed-up held:" : "tour, speed-up not used:", steps);
    ASSERT_FALSE(steps.empty());
    ASSERT_EQ(steps.back().step, "UpgradeOffice") << "the tour did not end";
    for (const WaitBound& b : bounds) EXPECT_LE(Length(steps, b.step), hold ? b.held : b.plain) << b.step;
    // The truck is loaded by the worker the camera follows, not by one out of sight.
    for (const StepRecord& r : steps)
        if (r.step == "LoadingTruck")
            EXPECT_GT(r.where.count("worker Loading"), 0u) << "the followed worker never loaded";
}

INSTANTIATE_TEST_SUITE_P(SpeedUp, TutorialPaceTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Held" : "NotUsed"; });

}  // namespace
}  // namespace winery
