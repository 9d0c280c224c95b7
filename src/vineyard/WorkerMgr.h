// Placeholders beside the workers: a manager whose set-up and tear-down do nothing and a
// marker component with no behaviour. Nothing in the harvest flow relies on them.
#pragma once

#include "core/Singleton.h"
#include "engine/scene/Component.h"

namespace winery {

class WorkerMgr : public SingletonComponent<WorkerMgr> {
public:
    // Nothing to set up.
    void Init() {}
    // Nothing to register.
    void InitMsg() {}
    // Nothing to release.
    void Clear() {}
    // Nothing to unregister.
    void ClearMsg() {}
};

class WorkerInfo : public engine::Component {};

}  // namespace winery
