#include "screens/RoofCutaway.h"

#include "engine/platform/App.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "screens/CameraCtrl.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(RoofCutaway);

void RoofCutaway::Update() {
    // Only the picture shows the roofs: nothing to do while nothing is drawn, and a fresh
    // look-up on the first frame drawn again, before it is drawn.
    if (!engine::App::Drawing()) {
        m_sinceLookup = LOOKUP_FRAMES;
        return;
    }
    if (++m_sinceLookup >= LOOKUP_FRAMES) {
        m_sinceLookup = 0;
        m_roofs.clear();
        // The mesh renderers' own list, not a scene search: roofs that are cut away are
        // disabled, and must still be found to be drawn again.
        for (engine::MeshRenderer* mesh : engine::MeshRenderer::All())
            if (mesh->gameObject() && mesh->gameObject()->GetScene() == &engine::Scene::Active() &&
                !mesh->DestroyQueued() && mesh->gameObject()->Name() == "Roof")
                m_roofs.emplace_back(mesh);
    }
    const CameraCtrl* cam = CameraCtrl::Existing();
    const bool cut = cam && cam->m_camera && cam->m_camera->orthographicSize < CUT_SIZE;
    for (const auto& roof : m_roofs)
        if (engine::MeshRenderer* mesh = roof.Get(); mesh && mesh->Enabled() == cut) mesh->SetEnabled(!cut);
}

}  // namespace winery
