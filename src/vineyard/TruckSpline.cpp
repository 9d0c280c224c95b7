/*
 * Measures a road path once on waking, then turns distances along it into follower positions and
 * shares of its length.
 */
#include "vineyard/TruckSpline.h"

#include <algorithm>

#include "core/Util.h"
#include "engine/path/SplinePath.h"
#include "engine/scene/ComponentRegistry.h"

namespace winery {

ENGINE_REGISTER_COMPONENT(TruckSpline);

void TruckSpline::Awake() {
    spline = gameObject()->GetComponent<engine::SplinePath>();
    follower = Util::GetChildControl<engine::SplineFollower>(this, "Follower");
    // The follower only samples positions for the trucks; it never drives itself.
    if (follower) {
        follower->SetPath(spline);
        follower->moving = false;
    }
    totalLength = spline ? spline->TotalLength() : 0.0f;
}

void TruckSpline::SetFollower(float distance, float& progress) {
    distance = std::clamp(distance, 0.0f, totalLength);
    // Without a spline the length is 0, so the clamp above gives 0 and this test avoids dividing
    // by zero.
    progress = totalLength > 0 ? std::clamp(distance / totalLength, 0.0f, 1.0f) : 0.0f;
    if (follower) follower->SetDistance(distance);
}

}  // namespace winery
