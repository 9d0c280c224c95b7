/*
 * Keeps a list of living mesh renderers, joined on construction and left on destruction, from
 * which the ones to draw are filtered.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflector.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

namespace {
// Every mesh renderer that exists, in creation order.
std::vector<MeshRenderer*>& Registry() {
    // Never freed, so a mesh renderer destroyed during static teardown still finds a list to
    // leave.
    static auto* all = new std::vector<MeshRenderer*>();
    return *all;
}
}  // namespace

MeshRenderer::MeshRenderer() {
    Registry().push_back(this);
}

MeshRenderer::~MeshRenderer() {
    auto& all = Registry();
    // std::remove keeps the others' relative order, so the list stays in creation order.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<MeshRenderer*>& MeshRenderer::All() {
    return Registry();
}

std::vector<const MeshRenderer*> MeshRenderer::AllActive() {
    std::vector<const MeshRenderer*> out;
    out.reserve(Registry().size());
    for (const MeshRenderer* m : Registry())
        if (m->gameObject() && !m->DestroyQueued() && m->IsActiveAndEnabled()) out.push_back(m);
    return out;
}

void MeshRenderer::Reflect(Reflector& r) {
    r.Enum("shape", shape, PrimitiveShapeNames());
    r.Field("color", color);
    r.Field("unlit", unlit);
}

}  // namespace engine
