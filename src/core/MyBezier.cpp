/*
 * Samples a smooth curve through a list of points. GetTrackPoint first pads the track with one
 * control point at each end, then evaluates Interp at even steps of t; the padding is needed
 * because each curve section reads four neighbouring points.
 */
#include "core/MyBezier.h"

#include <algorithm>
#include <cmath>

#include "core/StaticReset.h"

namespace winery {

int MyBezier::baseCount = 3;

namespace {
const bool g_baseCountReset = RegisterStaticReset([] { MyBezier::baseCount = 3; });
}  // namespace

std::vector<engine::Vec3> MyBezier::PathControlPointGenerator(const std::vector<engine::Vec3>& path) {
    if (path.empty()) return {};
    // A single point has no direction to mirror: the path stays on it.
    if (path.size() == 1) return {path[0], path[0], path[0]};
    std::vector<engine::Vec3> pts(path.size() + 2);
    std::copy(path.begin(), path.end(), pts.begin() + 1);
    const std::size_t last = pts.size() - 1;
    // Mirrors the neighbour across the end point: a path starting at x = 2 then 5 gets a control
    // point at x = -1.
    pts[0] = pts[1] + (pts[1] - pts[2]);
    pts[last] = pts[last - 1] + (pts[last - 1] - pts[last - 2]);
    // For a closed path A, B, C, A the ends become C and B, so the curve passes the joint without
    // a kink.
    if (pts[1] == pts[last - 1]) {
        pts[0] = pts[pts.size() - 3];
        pts[last] = pts[2];
    }
    return pts;
}

engine::Vec3 MyBezier::Interp(const std::vector<engine::Vec3>& pos, float t) {
    if (pos.empty()) return {};
    if (pos.size() < 4) return pos[std::min<std::size_t>(1, pos.size() - 1)];
    // std::clamp would let NaN through, and converting that to an integer section below is
    // undefined.
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    const int sections = static_cast<int>(pos.size()) - 3;
    // Five control points give two sections, so t = 0.75 scales to 1.5: section 1 with u = 0.5. At
    // t = 1 the cap keeps section 1 with u = 1, which lands on its end instead of reading past the
    // list.
    const int i = std::min(static_cast<int>(std::floor(t * static_cast<float>(sections))), sections - 1);
    const float u = t * static_cast<float>(sections) - static_cast<float>(i);
    const auto index = static_cast<std::size_t>(i);
    const engine::Vec3 a = pos[index], b = pos[index + 1], c = pos[index + 2], d = pos[index + 3];
    return 0.5f * ((2.0f * b) + (c - a) * u + (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) +
                   (3.0f * b - a - 3.0f * c + d) * (u * u * u));
}

std::vector<engine::Vec3> MyBezier::GetTrackPoint(const std::vector<engine::Vec3>& track) {
    if (track.empty()) return {};
    const std::vector<engine::Vec3> control = PathControlPointGenerator(track);
    // Three track points with baseCount 3 give m = 9: eight interpolated points plus the two exact
    // ends. A baseCount below 1 counts as 1.
    const int m = static_cast<int>(track.size()) * std::max(baseCount, 1);
    std::vector<engine::Vec3> points;
    points.reserve(static_cast<std::size_t>(m) + 1);
    points.push_back(track.front());
    for (int i = 1; i < m; ++i) points.push_back(Interp(control, static_cast<float>(i) / static_cast<float>(m)));
    points.push_back(track.back());
    return points;
}

}  // namespace winery
