/*
 * Blob shadows enter themselves in a shared list when built and leave it when destroyed, and
 * AllActive filters that list on each call.
 */
#include "engine/render/BlobShadow.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Reflector.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BlobShadow);

namespace {
std::vector<BlobShadow*>& Registry() {
    // The list is never freed, so a shadow destroyed during program exit still finds it.
    static auto* all = new std::vector<BlobShadow*>();
    return *all;
}
}  // namespace

BlobShadow::BlobShadow() {
    Registry().push_back(this);
}

BlobShadow::~BlobShadow() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

std::vector<const BlobShadow*> BlobShadow::AllActive() {
    std::vector<const BlobShadow*> out;
    for (const BlobShadow* s : Registry())
        if (s->gameObject() && !s->DestroyQueued() && s->IsActiveAndEnabled()) out.push_back(s);
    return out;
}

void BlobShadow::Reflect(Reflector& r) {
    r.Field("color", color);
}

}  // namespace engine
