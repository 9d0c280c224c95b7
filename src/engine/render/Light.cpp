/*
 * Exposes a light's colour and intensity to reflection and finds the scene's light with a search
 * on every call.
 */
#include "engine/render/Light.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflector.h"
#include "engine/scene/Scene.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light);

void Light::Reflect(Reflector& r) {
    r.Field("color", color);
    r.Field("intensity", intensity);
}

Light* Light::Main() {
    return Scene::Active().FindObjectOfType<Light>();
}

}  // namespace engine
