// Command-line options of `winery sim`, the headless economy simulator, and their parser.
// main.cpp hands everything after the word "sim" to ParseSimOptions; tests call it too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace winery::app::sim {

// How the player bot spends its cash.
enum class Strategy {
    None,      // never buys anything
    Greedy,    // buys every affordable upgrade as soon as it can, in window and row order
    Cheapest,  // always the cheapest next upgrade, saving up for it
    Payback,   // the upgrade whose cost the estimated income gain returns fastest, saving up for it
};

struct SimOptions {
    double hours = 1.0;
    std::uint64_t seed = 1;
    Strategy strategy = Strategy::Payback;
    bool ads = true;            // --ads all: every offer is taken with its video; none: offers are ignored
    double away = 0;            // seconds of each step away (0: never away)
    double awayEvery = 3600;    // seconds of play between two steps away
    bool playTutorial = false;  // --tutorial play; skip by default
    std::string out = "sim-out";
    int fps = 20;  // the step: see Simulator.h
    // Where the device clock starts (Unix seconds); 0: a fixed moment, 2026-01-01 00:00 UTC.
    // A run that carries on from a saved store passes the clock its previous run ended at,
    // or the game sees the clock set back by the whole earlier run.
    double clock = 0;
    std::string store = ":memory:";
    std::string resources;
    std::string logLevel = "off";  // the game's log on standard error: info, warning, error, off
    double sampleEvery = 10;       // seconds of play between two timeline rows
    bool progress = true;          // the progress line on standard error
    // --vintage-at P: a new vintage once it would raise every sale's pay by P % (0.25 for 25),
    // or once the vintage has bought everything; 0: never.
    double vintageAt = 0;
    // The table of each stat's marginal gain at 10 min, 1 h and 4 h (--no-marginal: none).
    bool marginal = true;
};

// Parses the arguments after "sim"; nothing with `error` set on a bad option.
std::optional<SimOptions> ParseSimOptions(const std::vector<std::string>& args, std::string& error);

// The option's own spelling of a strategy ("payback").
const char* StrategyName(Strategy s);

}  // namespace winery::app::sim
