// The smooth path (a uniform Catmull-Rom spline) through a list of points, as ridden by
// the bezier followers that carry flying grapes and coins.
#pragma once

#include <vector>

#include "engine/math/Math.h"

namespace winery {

class MyBezier {
public:
    // Path points made per input point by GetTrackPoint.
    static int baseCount;

    // baseCount × n + 1 points along the path through `track`, starting and ending exactly
    // on its first and last points; empty for an empty track.
    static std::vector<engine::Vec3> GetTrackPoint(const std::vector<engine::Vec3>& track);
    // The control points for Interp: `path` with a mirrored point added at each end (or, for
    // a closed path, the points beyond the joint).
    static std::vector<engine::Vec3> PathControlPointGenerator(const std::vector<engine::Vec3>& path);
    // The point at `t` (clamped to [0, 1]) of the whole path through the control points.
    static engine::Vec3 Interp(const std::vector<engine::Vec3>& pos, float t);
};

}  // namespace winery
