#include "core/StaticReset.h"

#include <vector>

namespace winery {

namespace {
std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
}  // namespace

bool RegisterStaticReset(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void ResetAllStatics() {
    // Copy: a reset may construct something that registers a new reset.
    const auto resets = Resets();
    for (auto it = resets.rbegin(); it != resets.rend(); ++it) (*it)();
}

}  // namespace winery
