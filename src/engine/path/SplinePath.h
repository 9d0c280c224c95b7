// Spline paths: a smooth curve through points (Catmull-Rom, or straight segments), open or
// closed, measured by arc length, and a follower placed at a distance along one. The truck
// road, the machine's product lines and the grape line are paths; their followers sample
// a position and a heading (Euler angles facing along the path) at a given distance.
//
// Points are in the path object's local space; lengths, positions and headings are in world
// space. The arc-length table is rebuilt when the points or the object's placement change.
#pragma once

#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class SplineMode { CatmullRom = 0, Linear };

class SplinePath : public Component {
public:
    void Reflect(Reflector& r) override;

    // Replaces the points (local space) and whether the last joins back to the first.
    void SetPoints(std::vector<Vec3> points, bool closed = false);
    const std::vector<Vec3>& Points() const { return m_points; }
    bool Closed() const { return m_closed; }
    SplineMode Mode() const { return m_mode; }
    void SetMode(SplineMode mode);

    // World length of the whole path.
    float TotalLength() const;
    // World position at `distance` along the path: clamped to [0, length] on an open path,
    // wrapped around a closed one.
    Vec3 GetPositionAtDistance(float distance) const;
    // Unit world direction of travel at `distance` (the object's forward on an empty path).
    Vec3 GetTangentAtDistance(float distance) const;
    // Rotation whose forward is the tangent, upright about the world up axis.
    Quat GetRotationAtDistance(float distance) const;
    // Euler angles (degrees) of that rotation.
    Vec3 GetEulerAtDistance(float distance) const { return GetRotationAtDistance(distance).ToEuler(); }

private:
    friend class SplineFollower;
    // Local point of the curve at parameter u in [0, segments].
    Vec3 LocalPoint(float u) const;
    // World position and unit world direction of travel at parameter u (as built last).
    Vec3 PointAt(float u) const;
    Vec3 TangentAt(float u) const;
    int SegmentCount() const;
    void Rebuild() const;
    // Curve parameter at a world distance along the path.
    float ParameterAt(float distance) const;

    std::vector<Vec3> m_points;
    bool m_closed = false;
    SplineMode m_mode = SplineMode::CatmullRom;

    mutable bool m_dirty = true;
    mutable Mat4 m_builtFor{};
    mutable std::vector<float> m_params;     // curve parameter of each sample
    mutable std::vector<float> m_distances;  // world arc length up to each sample
};

// Keeps its object at `distance` along a path: its own SetPath, else the first path on its
// parent chain. While `moving` it advances by `speed` per second of scaled time; it stops at
// the end of an open path and goes round a closed one.
class SplineFollower : public Component {
public:
    float distance = 0.0f;  // world distance along the path
    float speed = 1.0f;     // units per second while moving
    bool moving = false;
    bool faceAlong = true;  // turns the object to face along the path

    void Reflect(Reflector& r) override;

    void SetPath(SplinePath* path);
    // The bound path, or the first one on the parent chain; nullptr when there is none.
    SplinePath* Path() const;
    // Moves to `d` along the path and places the object there at once.
    void SetDistance(float d);
    // Places the object at the current distance (after the path or distance changed).
    void Apply();
    // The distance as a share of the path's length (0..1; 0 on an empty path).
    float Progress() const;

protected:
    void Start() override;
    void Update() override;

private:
    WeakRef<SplinePath> m_path;
    bool m_bound = false;
};

}  // namespace engine
