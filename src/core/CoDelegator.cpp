/*
 * Passes static start and stop calls on to the routine runner owned by the single host component.
 */
#include "core/CoDelegator.h"

#include "engine/scene/ComponentRegistry.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(CoDelegator);

engine::RoutineHandle CoDelegator::Coroutine(engine::Routine routine, std::string name) {
    return Instance()->m_runner.Start(std::move(routine), std::move(name));
}

void CoDelegator::StopCoroutineEx(engine::RoutineHandle handle) {
    // Uses Existing() where starting uses Instance(): when it returns null, there is no runner to
    // ask and the stop does nothing.
    if (CoDelegator* host = Existing()) host->m_runner.Stop(handle);
}

void CoDelegator::StopCoroutineEx(const std::string& name) {
    if (CoDelegator* host = Existing()) host->m_runner.StopByName(name);
}

}  // namespace winery
