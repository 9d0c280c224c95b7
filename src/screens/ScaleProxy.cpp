/*
 * Runs a two-state pulse: each frame timer moves by speed times the frame time and is written to
 * all three axes, and isScale flips at a limit.
 */
#include "screens/ScaleProxy.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflector.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(ScaleProxy);

void ScaleProxy::Reflect(engine::Reflector& r) {
    r.Field("maxScale", maxScale);
    r.Field("minScale", minScale);
    r.Field("speed", speed);
    r.Field("isScale", isScale);
}

void ScaleProxy::Awake() {
    local = transform().LocalScale();
    // The pulse starts from the x scale alone; a non-uniform object becomes uniform on its first
    // Update.
    timer = local.x;
}

void ScaleProxy::Update() {
    const float step = engine::Time::DeltaTime() * speed;
    if (isScale) {
        timer += step;
        transform().SetLocalScale({timer, timer, timer});
        // Tested after the write, so the scale may pass the limit by part of a step.
        if (timer >= maxScale) isScale = false;
    } else {
        timer -= step;
        transform().SetLocalScale({timer, timer, timer});
        if (timer <= minScale) isScale = true;
    }
}

}  // namespace winery
