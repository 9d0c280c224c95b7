/*
 * Registers the two behaviourless components with the engine's component registry.
 */
#include "vineyard/WorkerMgr.h"

#include "engine/scene/ComponentRegistry.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(WorkerMgr);
ENGINE_REGISTER_COMPONENT(WorkerInfo);

}  // namespace winery
