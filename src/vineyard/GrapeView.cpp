#include "vineyard/GrapeView.h"

#include "core/ToolMgr.h"
#include "core/Util.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "vineyard/GrapeField.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(GrapeView);
ENGINE_REGISTER_COMPONENT(GrapeItemView);

void GrapeItemView::Awake() {
    defaultScale = transform().LossyScale();
}

void GrapeItemView::Show(bool show) {
    tweener.Kill();
    gameObject()->SetActive(show);
    if (!show) return;
    transform().SetLocalScale(engine::Vec3::Zero());
    tweener = engine::Tweens::Scale(transform(), defaultScale, scaleTime);
}

void GrapeView::Init(GrapeInfo* _info) {
    grapeInfo = _info;
    // The vine (trunk, leaves and bunches) sways in the wind about its foot.
    for (engine::MeshRenderer* mesh : gameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        mesh->sway = 1.0f;
        mesh->swayRoot = transform().Position();
    }
    pageList.clear();
    grapeList.clear();
    for (engine::Transform* child : transform().Children()) {
        const std::string& name = child->gameObject()->Name();
        if (name.find("Grape_page") != std::string::npos)
            pageList.push_back(Util::AddMissingComponent<GrapeItemView>(child->gameObject()));
        if (name.find("Grape ") != std::string::npos)
            grapeList.push_back(Util::AddMissingComponent<GrapeItemView>(child->gameObject()));
    }
    HideAll();
    Refresh();
}

void GrapeView::Refresh() {
    if (!grapeInfo) return;
    const GrapeState s = grapeInfo->state;
    // Only a regrowing vine has a clock to run: a ripe or claimed one leaves the update walk
    // until its harvest refreshes it.
    if (s == GrapeState::Growing)
        WakeUpdates();
    else
        SleepUpdates();
    if (s == m_state) return;
    m_state = s;
    if (s == GrapeState::Growing)
        HideAll();
    else if (s == GrapeState::Harvestable)
        ShowGrape();
}

void GrapeView::HideAll() {
    for (GrapeItemView* item : pageList) item->Show(false);
    for (GrapeItemView* item : grapeList) item->Show(false);
}

void GrapeView::ShowGrape() {
    const int n = ToolMgr::RangeWithMax(minCount, maxCount);
    std::vector<GrapeItemView*> pages = pageList;
    std::vector<GrapeItemView*> grapes = grapeList;
    for (int i = 0; i < n; ++i) {
        if (auto page = ToolMgr::RandomAndRemove(pages)) (*page)->Show(true);
        if (auto grape = ToolMgr::RandomAndRemove(grapes)) (*grape)->Show(true);
    }
}

void GrapeView::Update() {
    if (m_state != GrapeState::Growing || !grapeInfo) return;
    curTime += engine::Time::DeltaTime();
    if (curTime < checkTime) return;
    // The part of the frame past the check counts towards the next one, so the checks keep
    // their beat at any frame rate (one restarted from nothing would come a fraction of a
    // frame late each time, and drift against the clock's seconds by how the frames fall).
    curTime -= checkTime;
    if (curTime >= checkTime) curTime = 0;
    grapeInfo->CheckState();
    Refresh();
}

}  // namespace winery
