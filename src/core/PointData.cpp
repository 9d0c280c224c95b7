/*
 * Fills all three values from the same space, so a saved placement never mixes local and world
 * terms.
 */
#include "core/PointData.h"

namespace winery {

PointData::PointData(const engine::Transform& model, bool local)
    : pos(local ? model.LocalPosition() : model.Position()),
      euler(local ? model.LocalEulerAngles() : model.EulerAngles()),
      scale(local ? model.LocalScale() : model.LossyScale()) {}

}  // namespace winery
