/*
 * Turns a share of a path into a world position, measured by distance along the spline: 0.25 of a
 * 40-unit path is the point at distance 10.
 */
#include "winery/ProductLineView.h"

#include <algorithm>

#include "core/Util.h"
#include "engine/path/SplinePath.h"
#include "engine/scene/GameObject.h"

namespace winery {

ProductLineView::ProductLineView(engine::GameObject* _go, MachineGroupView* _groupView)
    : go(_go), groupView(_groupView) {
    if (!go) return;
    m_spline = go->GetComponent<engine::SplinePath>();
    m_follower = Util::GetChildControl<engine::SplineFollower>(go, "Follower");
    if (m_follower && m_spline) {
        m_follower->SetPath(m_spline);
        // GetPos sets the follower's distance itself, so the follower must not travel on its own.
        m_follower->moving = false;
    }
}

engine::Vec3 ProductLineView::GetPos(float progress) {
    if (!m_spline) return go ? go->transform().Position() : engine::Vec3{};
    const float d = std::clamp(progress, 0.0f, 1.0f) * m_spline->TotalLength();
    if (!m_follower) return m_spline->GetPositionAtDistance(d);
    // A query moves the follower; the answer is where it then stands.
    m_follower->SetDistance(d);
    return m_follower->transform().Position();
}

}  // namespace winery
