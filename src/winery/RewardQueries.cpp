/*
 * Holds the installed double-revenue query and drops it on a static reset.
 */
#include "winery/RewardQueries.h"

#include <utility>

#include "core/StaticReset.h"

namespace winery {

std::function<bool()> RewardQueries::s_doubleRevenue;

namespace {
const bool g_rewardQueriesReset = RegisterStaticReset([] { RewardQueries::SetDoubleRevenueQuery(nullptr); });
}  // namespace

bool RewardQueries::DoubleRevenueInUse() {
    // Calling an empty std::function throws, so it is tested first and counts as false.
    return s_doubleRevenue && s_doubleRevenue();
}

void RewardQueries::SetDoubleRevenueQuery(std::function<bool()> query) {
    s_doubleRevenue = std::move(query);
}

}  // namespace winery
