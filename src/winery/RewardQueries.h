// The one place where the winery models ask the reward side a question: whether double
// revenue is running, asked by every sale. Until the double-revenue timer exists the answer
// is "not running"; the timer (or a test) installs its own answer with SetDoubleRevenueQuery.
#pragma once

#include <functional>

namespace winery {

class RewardQueries {
public:
    // Whether sales pay double right now.
    static bool DoubleRevenueInUse();
    // Installs the answer to DoubleRevenueInUse; an empty function restores "not running".
    static void SetDoubleRevenueQuery(std::function<bool()> query);

private:
    static std::function<bool()> s_doubleRevenue;
};

}  // namespace winery
