// The building that owns a family of upgradable stats (the grape field, the machine group,
// the office group), as its stats see it: after every level-up the stat asks its owner to
// re-read the values that follow from the levels. The owners live in the chain's layers.
#pragma once

namespace winery {

class StatOwner {
public:
    virtual ~StatOwner() = default;
    // Re-reads every value that follows from the stats' levels.
    virtual void RefreshData() = 0;
};

}  // namespace winery
