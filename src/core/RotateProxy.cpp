/*
 * Each update turns the object by its speed times the frame time, so the rate does not depend on
 * frame rate: 90 degrees per second over 0.02 s gives 1.8.
 */
#include "core/RotateProxy.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflector.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(RotateProxy);

void RotateProxy::Reflect(engine::Reflector& r) {
    r.Field("speed", speed);
}

void RotateProxy::Update() {
    const engine::Quat step = engine::Quat::Euler(speed * engine::Time::DeltaTime());
    // Multiplying the step on the right applies it about the object's own axes; on the left it
    // would turn about the parent's.
    transform().SetLocalRotation(transform().LocalRotation() * step);
}

}  // namespace winery
