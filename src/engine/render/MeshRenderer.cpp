#include "engine/render/MeshRenderer.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflector.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

void MeshRenderer::Reflect(Reflector& r) {
    r.Enum("shape", shape, PrimitiveShapeNames());
    r.Field("color", color);
    r.Field("unlit", unlit);
}

}  // namespace engine
