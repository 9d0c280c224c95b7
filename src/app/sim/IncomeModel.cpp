#include "app/sim/IncomeModel.h"

#include <algorithm>
#include <cmath>

namespace winery::app::sim {

namespace {
constexpr std::array<std::string_view, STAT_COUNT> NAMES = {
    "WorkerCount",   "WorkerSpeed",   "WorkerCapacity",  "MachineLv",        "ProductSpeed",
    "ForkliftCount", "ForkliftSpeed", "StationCapacity", "ForkliftCapacity", "WinePrice",
    "TruckCount",    "TruckSpeed",    "TruckCapacity"};

// The soft minimum's exponent: large enough that the slowest stage dominates, small
// enough that the others still count.
constexpr double SOFT_MIN_POWER = 3;

double Lv(const Levels& l, Stat s) {
    return std::max(0, l[static_cast<int>(s)]);
}
double SpeedFactor(const Levels& l, Stat s) {
    return 1.0 + 0.05 * Lv(l, s);
}
}  // namespace

std::string_view StatName(Stat s) {
    return NAMES[static_cast<int>(s)];
}

std::string_view OwnerName(Stat s) {
    const int i = static_cast<int>(s);
    return i <= static_cast<int>(Stat::WorkerCapacity)     ? "Grape"
           : i <= static_cast<int>(Stat::ForkliftCapacity) ? "Machine"
                                                           : "Office";
}

double EstimateIncome(const Levels& l, const ChainTimes& t) {
    // Pickers: a basket of (level + 3) grapes takes ceil(capacity / 5) vines, one basket
    // tip and the walk; the vines themselves regrow at a fixed rate.
    const double basket = Lv(l, Stat::WorkerCapacity) + 3;
    const double ws = SpeedFactor(l, Stat::WorkerSpeed);
    const double workerRound =
        (std::ceil(basket / 5.0) * t.pickSeconds + t.basketLoadSeconds + t.workerWalkSeconds) / ws;
    const double pickers =
        std::min((Lv(l, Stat::WorkerCount) + 2) * basket / workerRound, static_cast<double>(t.vineGrapesPerSecond));
    const double trucks = Lv(l, Stat::TruckCount) * (Lv(l, Stat::TruckCapacity) + 10) /
                          (t.truckRoundSeconds / SpeedFactor(l, Stat::TruckSpeed) + t.truckFixedSeconds);
    // Every grape makes two barrels.
    const double press = Lv(l, Stat::MachineLv) * SpeedFactor(l, Stat::ProductSpeed) / 3.0;
    const double forklifts = Lv(l, Stat::ForkliftCount) * (Lv(l, Stat::ForkliftCapacity) + 5) /
                             (t.forkliftRoundSeconds / SpeedFactor(l, Stat::ForkliftSpeed) + t.forkliftFixedSeconds);
    const double rates[] = {2 * pickers, 2 * trucks, press, forklifts};
    double sum = 0;
    for (const double r : rates) {
        if (r <= 0) return 0;
        sum += std::pow(r, -SOFT_MIN_POWER);
    }
    const double barrels = std::pow(sum, -1.0 / SOFT_MIN_POWER);
    return barrels * (Lv(l, Stat::WinePrice) + 9);
}

}  // namespace winery::app::sim
