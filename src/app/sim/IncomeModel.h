// The simulator's estimate of steady income per second from the thirteen stat levels, used
// by the bot's `payback` strategy to rank upgrades (cost / income gain). The chain is seen
// as four stages in a row (pickers, trucks, press, forklifts), each with a barrel rate from
// its stats; the chain runs at a soft minimum of the four, so easing a bottleneck pays most
// but every stage's upgrade pays a little. Only a ranking heuristic: the game itself is the
// measurement.
#pragma once

#include <array>
#include <string_view>

namespace winery::app::sim {

// The thirteen stats in report order: grape field, machine group, office.
enum class Stat {
    WorkerCount,
    WorkerSpeed,
    WorkerCapacity,
    MachineLv,
    ProductSpeed,
    ForkliftCount,
    ForkliftSpeed,
    StationCapacity,
    ForkliftCapacity,
    WinePrice,
    TruckCount,
    TruckSpeed,
    TruckCapacity,
};
constexpr int STAT_COUNT = 13;
using Levels = std::array<int, STAT_COUNT>;

// The stat's name as the game spells its type ("WorkerCount").
std::string_view StatName(Stat s);
// The owner's window prefix: "Grape", "Machine" or "Office".
std::string_view OwnerName(Stat s);

// Seconds of each stage's round at speed bonus 0: the work times are the actors' tuning
// values, the walking and driving times rough estimates for the default scene.
struct ChainTimes {
    float pickSeconds = 8;                       // one vine picked (5 grapes) at speed bonus 0
    float basketLoadSeconds = 8;                 // a basket tipped into a truck
    float workerWalkSeconds = 14;                // vine to queue and back, both legs
    float vineGrapesPerSecond = 12 * 5 / 45.0f;  // twelve vines of five grapes regrowing in 45 s
    float truckRoundSeconds = 40;                // vineyard to the crane and back
    float truckFixedSeconds = 6;                 // the crane's unloading
    float forkliftRoundSeconds = 14;             // station to the train and back
    float forkliftFixedSeconds = 12;             // loading 5 s, unloading 5 s, a short idle
};

// Estimated cash per second at `levels` (double revenue and boosts left out).
double EstimateIncome(const Levels& levels, const ChainTimes& times = {});

}  // namespace winery::app::sim
