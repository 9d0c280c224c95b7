/*
 * Measures a curve through points by world arc length and moves objects along it. Look-ups by
 * distance run in two steps: ParameterAt turns a world distance into a curve parameter through a
 * lazily built table, then PointAt or TangentAt evaluates the curve there. Those two use the
 * matrix stored by the last Rebuild, so a call that rebuilds has to come first. The follower keeps
 * a distance, advances it in Update, and lets Apply turn it into a position and rotation.
 */
#include "engine/path/SplinePath.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflector.h"
#include "engine/time/Time.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SplinePath);
ENGINE_REGISTER_COMPONENT(SplineFollower);

namespace {

// Samples per curved segment of the arc-length table; enough for well under 0.1% error
// on the bends of a road.
constexpr int CURVE_SAMPLES = 24;

// Exact comparison with no tolerance, so even a tiny move of the path object rebuilds the table
// and slow drift cannot build up unnoticed.
bool SameMatrix(const Mat4& a, const Mat4& b) {
    return std::equal(std::begin(a.m), std::end(a.m), std::begin(b.m));
}

}  // namespace

void SplinePath::Reflect(Reflector& r) {
    r.Field("points", m_points);
    r.Field("closed", m_closed);
    r.Enum("mode", m_mode, {"CatmullRom", "Linear"});
    // Reflection may have written any of the fields above, so the table is given up whatever the
    // reflector did.
    m_dirty = true;
}

void SplinePath::SetPoints(std::vector<Vec3> points, bool closed) {
    m_points = std::move(points);
    m_closed = closed;
    m_dirty = true;
}

void SplinePath::SetMode(SplineMode mode) {
    m_mode = mode;
    m_dirty = true;
}

// Points A, B, C give two segments when open and three when closed. A closed A, B, C, A also gives
// three, because the repeated A is dropped; otherwise it would add a segment of zero length.
int SplinePath::SegmentCount() const {
    int n = static_cast<int>(m_points.size());
    // A closed path given with its first point repeated at the end joins there anyway.
    if (m_closed && n > 1 && m_points.front() == m_points.back()) --n;
    if (n < 2) return 0;
    return m_closed ? n : n - 1;
}

// The whole part of u picks the segment and the fraction is the place within it. With three open
// points, u = 1.25 is a quarter of the way from point 1 to point 2, and u = 2 clamps to segment 1
// with t = 1, which is the last point.
Vec3 SplinePath::LocalPoint(float u) const {
    int n = static_cast<int>(m_points.size());
    if (m_closed && n > 1 && m_points.front() == m_points.back()) --n;
    if (n == 0) return {};
    const int segments = SegmentCount();
    // Past this line there are at least two distinct indices, which the mirrored ends below rely
    // on when they read a neighbour.
    if (segments == 0) return m_points[0];
    const int i = std::clamp(static_cast<int>(std::floor(u)), 0, segments - 1);
    const float t = std::clamp(u - static_cast<float>(i), 0.0f, 1.0f);
    auto at = [&](int k) -> Vec3 {
        if (m_closed) return m_points[static_cast<std::size_t>(((k % n) + n) % n)];
        // Open ends are mirrored so the curve leaves its end points heading at the neighbours.
        if (k < 0) return m_points[0] + (m_points[0] - m_points[1]);
        if (k >= n) return m_points[n - 1] + (m_points[n - 1] - m_points[n - 2]);
        return m_points[static_cast<std::size_t>(k)];
    };
    // The curve runs from b to c; a and d, the points on either side, only bend it. At t = 0 the
    // cubic below reduces to b and at t = 1 to c, so neighbouring segments meet exactly at the
    // given points.
    const Vec3 b = at(i), c = at(i + 1);
    if (m_mode == SplineMode::Linear) return Lerp(b, c, t);
    const Vec3 a = at(i - 1), d = at(i + 2);
    const float t2 = t * t, t3 = t2 * t;
    return (b * 2.0f + (c - a) * t + (a * 2.0f - b * 5.0f + c * 4.0f - d) * t2 + (b * 3.0f - a - c * 3.0f + d) * t3) *
           0.5f;
}

// Const because queries trigger it; the table members are mutable caches. It leaves at least the
// entry (0, 0) even without segments, so callers may use back() unchecked.
void SplinePath::Rebuild() const {
    const Mat4 world = gameObject() ? transform().LocalToWorld() : Mat4::Identity();
    if (!m_dirty && SameMatrix(world, m_builtFor)) return;
    m_dirty = false;
    m_builtFor = world;
    m_params.clear();
    m_distances.clear();
    const int segments = SegmentCount();
    // A straight segment stays straight in world space, so its two ends measure it exactly. A
    // curved path of 3 segments takes 72 samples, and sample 36 lies at u = 36 / 24 = 1.5.
    const int perSegment = m_mode == SplineMode::Linear ? 1 : CURVE_SAMPLES;
    const int samples = segments * perSegment;
    m_params.reserve(static_cast<std::size_t>(samples) + 1);
    m_distances.reserve(static_cast<std::size_t>(samples) + 1);
    // Points are transformed before measuring, so the object's scale counts towards the lengths.
    Vec3 previous = world.MultiplyPoint(LocalPoint(0.0f));
    float length = 0.0f;
    m_params.push_back(0.0f);
    m_distances.push_back(0.0f);
    for (int s = 1; s <= samples; ++s) {
        const float u = static_cast<float>(s) / static_cast<float>(perSegment);
        const Vec3 p = world.MultiplyPoint(LocalPoint(u));
        length += Distance(p, previous);
        previous = p;
        m_params.push_back(u);
        m_distances.push_back(length);
    }
}

float SplinePath::TotalLength() const {
    Rebuild();
    return m_distances.back();
}

float SplinePath::ParameterAt(float distance) const {
    Rebuild();
    const float length = m_distances.back();
    // Also true for a NaN length, and it keeps zero out of the fmod below.
    if (!(length > 0.0f)) return 0.0f;
    float d = std::isfinite(distance) ? distance : 0.0f;
    if (m_closed) {
        // fmod keeps the sign of its input: on a loop of length 10, -3 stays -3 and becomes 7,
        // while 23 becomes 3.
        d = std::fmod(d, length);
        if (d < 0.0f) d += length;
    } else {
        d = std::clamp(d, 0.0f, length);
    }
    // Finds the first sample beyond d, then interpolates back from it. With distances 0, 2, 5 and
    // d = 3, k is 2 and f is 1/3, so the result lies a third of the way between parameters 1 and 2
    // of the table. The first distance is 0 and d is not negative, hence k >= 1; d equal to the
    // full length finds nothing and takes the last parameter.
    const auto it = std::upper_bound(m_distances.begin(), m_distances.end(), d);
    if (it == m_distances.end()) return m_params.back();
    const std::size_t k = static_cast<std::size_t>(it - m_distances.begin());  // k >= 1
    const float d0 = m_distances[k - 1], d1 = m_distances[k];
    const float f = d1 > d0 ? (d - d0) / (d1 - d0) : 0.0f;
    return Lerp(m_params[k - 1], m_params[k], f);
}

Vec3 SplinePath::GetPositionAtDistance(float distance) const {
    return PointAt(ParameterAt(distance));
}

Vec3 SplinePath::PointAt(float u) const {
    return m_builtFor.MultiplyPoint(LocalPoint(u));
}

Vec3 SplinePath::GetTangentAtDistance(float distance) const {
    return TangentAt(ParameterAt(distance));
}

// Takes the direction from the difference of two nearby world points, so it works for both modes
// and includes the object's scale. On a closed path of 4 segments, u = 0 compares 3.999 with
// 0.001, straddling the seam.
Vec3 SplinePath::TangentAt(float u) const {
    const int segments = SegmentCount();
    if (segments > 0) {
        // A small step either side, kept inside the curve's parameter range on an open path.
        const float h = 1e-3f;
        float u0 = u - h, u1 = u + h;
        if (!m_closed) {
            u0 = std::max(0.0f, u0);
            u1 = std::min(static_cast<float>(segments), u1);
        }
        auto wrap = [&](float v) {
            if (!m_closed) return v;
            const float s = static_cast<float>(segments);
            v = std::fmod(v, s);
            return v < 0.0f ? v + s : v;
        };
        const Vec3 dir =
            m_builtFor.MultiplyPoint(LocalPoint(wrap(u1))) - m_builtFor.MultiplyPoint(LocalPoint(wrap(u0)));
        if (dir.SqrLength() > 1e-14f) return dir.Normalized();
        // A repeated point stalls the curve; head along the chord of the segment instead.
        const int i = std::clamp(static_cast<int>(std::floor(u)), 0, segments - 1);
        const Vec3 chord = m_builtFor.MultiplyPoint(LocalPoint(static_cast<float>(i + 1))) -
                           m_builtFor.MultiplyPoint(LocalPoint(static_cast<float>(i)));
        if (chord.SqrLength() > 1e-14f) return chord.Normalized();
    }
    return gameObject() ? transform().Forward() : Vec3::Forward();
}

Quat SplinePath::GetRotationAtDistance(float distance) const {
    return Quat::LookRotation(GetTangentAtDistance(distance), Vec3::Up());
}

void SplineFollower::Reflect(Reflector& r) {
    r.Field("distance", distance);
    r.Field("speed", speed);
    r.Field("moving", moving);
    r.Field("faceAlong", faceAlong);
}

void SplineFollower::SetPath(SplinePath* path) {
    m_path = path;
    m_bound = path != nullptr;
}

SplinePath* SplineFollower::Path() const {
    // Once a path is bound the parent chain is not searched, whatever the reference yields;
    // SetPath(nullptr) brings the search back.
    if (m_bound) return m_path.Get();
    return gameObject() ? gameObject()->GetComponentInParent<SplinePath>() : nullptr;
}

void SplineFollower::SetDistance(float d) {
    distance = std::isfinite(d) ? d : 0.0f;
    Apply();
}

void SplineFollower::Apply() {
    const SplinePath* path = Path();
    if (!path || !gameObject()) return;
    const float length = path->TotalLength();
    // Only an open path writes the clamped value back; on a closed one ParameterAt wraps the
    // distance and the field keeps its value.
    if (!path->Closed()) distance = std::clamp(distance, 0.0f, length);
    // The curve is looked up once for the place and the heading (trucks sample their road
    // here every frame); both are taken along the path as it stood before the move (a path
    // carried by its own follower moves with it).
    const float u = path->ParameterAt(distance);
    const Vec3 position = path->PointAt(u);
    if (!faceAlong) {
        transform().SetPosition(position);
        return;
    }
    const Quat heading = Quat::LookRotation(path->TangentAt(u), Vec3::Up());
    transform().SetPosition(position);
    transform().SetRotation(heading);
}

float SplineFollower::Progress() const {
    const SplinePath* path = Path();
    const float length = path ? path->TotalLength() : 0.0f;
    // A missing path has length 0 and returns here, so path is not null below.
    if (!(length > 0.0f)) return 0.0f;
    if (path->Closed()) {
        const float d = std::fmod(distance, length);
        return (d < 0.0f ? d + length : d) / length;
    }
    return std::clamp(distance / length, 0.0f, 1.0f);
}

void SplineFollower::Start() {
    Apply();
}

void SplineFollower::Update() {
    // A resting follower is not placed again, so after its path moves it stays put until Apply or
    // SetDistance is called.
    if (!moving) return;
    const SplinePath* path = Path();
    if (!path) return;
    distance += speed * Time::DeltaTime();
    const float length = path->TotalLength();
    if (path->Closed()) {
        if (length > 0.0f) {
            distance = std::fmod(distance, length);
            if (distance < 0.0f) distance += length;
        }
    } else if (distance >= length || distance <= 0.0f) {
        // The end of an open path (either end when running backwards) stops the follower.
        const bool forward = speed >= 0.0f;
        // The direction matters: a follower starting at 0 with positive speed is at an end but
        // must keep going. On a length of 10, a step to 10.05 clears moving, and Apply then clamps
        // the distance to 10.
        if ((forward && distance >= length) || (!forward && distance <= 0.0f)) moving = false;
    }
    Apply();
}

}  // namespace engine
