#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>

namespace engine {

namespace {
// Segments around the round shapes per level of detail, and the screen size (pixels across
// the round outline) from which each level is used: each level keeps the outline within
// about a pixel of a true circle at the largest size it is used for. Spheres are the
// estate's most numerous shape (vine leaves, grapes, heads) and mostly small on screen: with
// smooth normals 8 rings × 12 segments look round on a large one, a grape a dozen pixels
// across shows no difference at 4 × 8, and one under a dozen pixels none at 4 × 6 (a
// zoomed-out worker's head or a bunch's grape). The coarser levels matter most: the
// software rasteriser a phone-class machine may fall back to pays for every triangle it
// sets up, and the zoomed-out estate is hundreds of meshes a few pixels across. Rings are
// even, so every level reaches the documented height; segments are even, so every level
// reaches the documented width along x and stays within it along z (six segments reach
// cos 30° of it there).
struct RoundDetail {
    int segments;       // around the axis
    int rings;          // spheres: from pole to pole
    float fromPixels;   // this level is used from this many pixels across
};
constexpr std::array<RoundDetail, MESH_LOD_COUNT> SPHERE_DETAIL{
    {{12, 8, 48.0f}, {8, 6, 20.0f}, {8, 4, 12.0f}, {6, 4, 0.0f}}};
constexpr std::array<RoundDetail, MESH_LOD_COUNT> ROUND_DETAIL{
    {{24, 0, 96.0f}, {16, 0, 32.0f}, {8, 0, 18.0f}, {6, 0, 0.0f}}};

// Every triangle (a, b, c) is wound so that Cross(b - a, c - a) points out of the shape; the
// renderer's face culling relies on it.
void Tri(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 na, Vec3 nb, Vec3 nc) {
    m.vertices.push_back({a, na});
    m.vertices.push_back({b, nb});
    m.vertices.push_back({c, nc});
}
void FlatTri(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
    Tri(m, a, b, c, n, n, n);
}
void FlatQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    FlatTri(m, a, b, c, n);
    FlatTri(m, a, c, d, n);
}

Mesh Box() {
    Mesh m;
    const float h = 0.5f;
    // For each face: normal and two in-face axes u, v with u × v = −n (left-handed CCW from outside).
    const std::array<std::array<Vec3, 3>, 6> faces{{
        {Vec3{1, 0, 0}, Vec3{0, 0, 1}, Vec3{0, 1, 0}},
        {Vec3{-1, 0, 0}, Vec3{0, 0, -1}, Vec3{0, 1, 0}},
        {Vec3{0, 1, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}},
        {Vec3{0, -1, 0}, Vec3{-1, 0, 0}, Vec3{0, 0, 1}},
        {Vec3{0, 0, 1}, Vec3{-1, 0, 0}, Vec3{0, 1, 0}},
        {Vec3{0, 0, -1}, Vec3{1, 0, 0}, Vec3{0, 1, 0}},
    }};
    for (const auto& f : faces) {
        const Vec3 n = f[0], u = f[1], v = f[2];
        const Vec3 c = n * h;
        FlatQuad(m, c - u * h - v * h, c - u * h + v * h, c + u * h + v * h, c + u * h - v * h, n);
    }
    return m;
}

Vec3 Ring(float angle, float radius, float y) {
    return {std::cos(angle) * radius, y, std::sin(angle) * radius};
}

// A flat round face of `segments` corners on the ring at height y, facing up or down: a fan
// from its first rim corner (segments − 2 triangles, no centre corner; every corner has the
// face's one normal, so it looks as a fan from the centre does, for two triangles less).
void Cap(Mesh& m, float radius, float y, int segments, bool up) {
    const Vec3 n{0, up ? 1.0f : -1.0f, 0};
    const Vec3 first = Ring(0, radius, y);
    for (int i = 1; i + 1 < segments; ++i) {
        const Vec3 b = Ring(2 * PI * i / segments, radius, y), c = Ring(2 * PI * (i + 1) / segments, radius, y);
        if (up)
            FlatTri(m, first, c, b, n);
        else
            FlatTri(m, first, b, c, n);
    }
}

Mesh Cylinder(float radius, float bottom, float top, int segments) {
    Mesh m;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * PI * i / segments, a1 = 2 * PI * (i + 1) / segments;
        const Vec3 n0 = Ring(a0, 1, 0), n1 = Ring(a1, 1, 0);
        const Vec3 b0 = Ring(a0, radius, bottom), b1 = Ring(a1, radius, bottom);
        const Vec3 t0 = Ring(a0, radius, top), t1 = Ring(a1, radius, top);
        Tri(m, b0, t0, t1, n0, n0, n1);
        Tri(m, b0, t1, b1, n0, n1, n1);
    }
    Cap(m, radius, top, segments, true);
    Cap(m, radius, bottom, segments, false);
    return m;
}

Mesh Sphere(float radius, int rings, int segments) {
    Mesh m;
    auto point = [&](int ring, int seg) {
        // Whole turns land on the same corner, so the seam and the poles weld.
        seg %= segments;
        if (ring == 0 || ring == rings) return Vec3{0.0f, ring == 0 ? 1.0f : -1.0f, 0.0f};
        const float theta = PI * ring / rings;  // from the top pole
        const float phi = 2 * PI * seg / segments;
        return Vec3{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            if (r != rings - 1) Tri(m, a * radius, c * radius, d * radius, a, c, d);
            if (r != 0) Tri(m, a * radius, b * radius, c * radius, a, b, c);
        }
    return m;
}

Mesh Cone(float radius, float height, int segments) {
    Mesh m;
    const float slope = radius / height;
    for (int i = 0; i < segments; ++i) {
        const float a0 = 2 * PI * i / segments, a1 = 2 * PI * (i + 1) / segments;
        const float am = (a0 + a1) / 2;
        const Vec3 b0 = Ring(a0, radius, 0), b1 = Ring(a1, radius, 0), apex{0, height, 0};
        const Vec3 n0 = (Ring(a0, 1, 0) + Vec3{0, slope, 0}).Normalized();
        const Vec3 n1 = (Ring(a1, 1, 0) + Vec3{0, slope, 0}).Normalized();
        const Vec3 nm = (Ring(am, 1, 0) + Vec3{0, slope, 0}).Normalized();
        Tri(m, b0, apex, b1, n0, nm, n1);
    }
    Cap(m, radius, 0, segments, false);
    return m;
}

Mesh Plane(float half) {
    Mesh m;
    FlatQuad(m, {-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half}, {0, 1, 0});
    return m;
}

Mesh Quad() {
    Mesh m;
    FlatQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    return m;
}

// Shares corners that are equal in position and normal: the builders above emit three
// corners per triangle, the renderer wants each corner once.
void Weld(Mesh& m) {
    struct Key {
        float v[6];
        bool operator<(const Key& o) const { return std::memcmp(v, o.v, sizeof v) < 0; }
    };
    std::map<Key, std::uint16_t> seen;
    std::vector<MeshVertex> corners;
    std::vector<std::uint16_t> indices;
    indices.reserve(m.vertices.size());
    for (const MeshVertex& v : m.vertices) {
        const Key k{{v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z}};
        const auto [it, added] = seen.emplace(k, static_cast<std::uint16_t>(corners.size()));
        if (added) corners.push_back(v);
        indices.push_back(it->second);
    }
    m.vertices = std::move(corners);
    m.indices = std::move(indices);
}

Mesh Build(PrimitiveShape shape, int lod) {
    const auto level = static_cast<std::size_t>(lod);
    switch (shape) {
        case PrimitiveShape::Box:
            return Box();
        case PrimitiveShape::Cylinder:
            return Cylinder(0.5f, -1.0f, 1.0f, ROUND_DETAIL[level].segments);
        case PrimitiveShape::Sphere:
            return Sphere(0.5f, SPHERE_DETAIL[level].rings, SPHERE_DETAIL[level].segments);
        case PrimitiveShape::Cone:
            return Cone(0.5f, 1.0f, ROUND_DETAIL[level].segments);
        case PrimitiveShape::Plane:
            return Plane(5.0f);
        default:
            return Quad();
    }
}
}  // namespace

const std::vector<std::string_view>& PrimitiveShapeNames() {
    static const std::vector<std::string_view> names{"Box", "Cylinder", "Sphere", "Cone", "Plane", "Quad"};
    return names;
}

int LodForPixels(PrimitiveShape shape, float pixels) {
    const auto& detail = shape == PrimitiveShape::Sphere ? SPHERE_DETAIL : ROUND_DETAIL;
    if (shape != PrimitiveShape::Sphere && shape != PrimitiveShape::Cylinder && shape != PrimitiveShape::Cone) return 0;
    for (int lod = 0; lod < MESH_LOD_COUNT; ++lod)
        if (pixels >= detail[static_cast<std::size_t>(lod)].fromPixels) return lod;
    return MESH_LOD_COUNT - 1;
}

float LodZoom::PixelsPerUnit(float pixelsPerUnit) {
    if (!(pixelsPerUnit > 0)) return pixelsPerUnit;
    const float position = std::log2(pixelsPerUnit) * BANDS_PER_OCTAVE;
    const int band = static_cast<int>(std::floor(position));
    if (!m_started) {
        m_started = true;
        m_band = band;
    } else if (band != m_band && (position < static_cast<float>(m_band) - HYSTERESIS ||
                                  position > static_cast<float>(m_band + 1) + HYSTERESIS)) {
        m_band = band;
    }
    return std::exp2(static_cast<float>(m_band + 1) / BANDS_PER_OCTAVE);
}

const Mesh& PrimitiveMesh(PrimitiveShape shape, int lod) {
    constexpr auto SHAPES = static_cast<std::size_t>(PrimitiveShape::Count);
    static std::array<std::array<std::unique_ptr<Mesh>, MESH_LOD_COUNT>, SHAPES> cache;
    auto index = static_cast<std::size_t>(shape);
    if (index >= SHAPES) index = static_cast<std::size_t>(PrimitiveShape::Box);
    const auto level = static_cast<std::size_t>(std::clamp(lod, 0, MESH_LOD_COUNT - 1));
    std::unique_ptr<Mesh>& slot = cache[index][level];
    if (!slot) {
        auto m = std::make_unique<Mesh>(Build(static_cast<PrimitiveShape>(index), static_cast<int>(level)));
        Weld(*m);
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const auto& v : m->vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        m->boundsMin = lo;
        m->boundsMax = hi;
        slot = std::move(m);
    }
    return *slot;
}

}  // namespace engine
