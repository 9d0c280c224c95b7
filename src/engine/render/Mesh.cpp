#include "engine/render/Mesh.h"

#include <array>
#include <memory>

namespace engine {

namespace {
constexpr int SEGMENTS = 24;
// Spheres are the estate's most numerous shape (vine leaves, grapes, heads) and small on
// screen: with smooth normals 8 rings × 12 segments still look round and need a third of
// the vertices of 12 × 24, which software renderers (and small phone GPUs) feel.
constexpr int SPHERE_RINGS = 8;
constexpr int SPHERE_SEGMENTS = 12;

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

Mesh Cylinder(float radius, float bottom, float top) {
    Mesh m;
    for (int i = 0; i < SEGMENTS; ++i) {
        const float a0 = 2 * PI * i / SEGMENTS, a1 = 2 * PI * (i + 1) / SEGMENTS;
        const Vec3 n0 = Ring(a0, 1, 0), n1 = Ring(a1, 1, 0);
        const Vec3 b0 = Ring(a0, radius, bottom), b1 = Ring(a1, radius, bottom);
        const Vec3 t0 = Ring(a0, radius, top), t1 = Ring(a1, radius, top);
        Tri(m, b0, t0, t1, n0, n0, n1);
        Tri(m, b0, t1, b1, n0, n1, n1);
        FlatTri(m, Vec3{0, top, 0}, t1, t0, Vec3{0, 1, 0});
        FlatTri(m, Vec3{0, bottom, 0}, b0, b1, Vec3{0, -1, 0});
    }
    return m;
}

Mesh Sphere(float radius) {
    Mesh m;
    auto point = [&](int ring, int seg) {
        const float theta = PI * ring / SPHERE_RINGS;  // from the top pole
        const float phi = 2 * PI * seg / SPHERE_SEGMENTS;
        return Vec3{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
    };
    for (int r = 0; r < SPHERE_RINGS; ++r)
        for (int s = 0; s < SPHERE_SEGMENTS; ++s) {
            const Vec3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            if (r != SPHERE_RINGS - 1) Tri(m, a * radius, c * radius, d * radius, a, c, d);
            if (r != 0) Tri(m, a * radius, b * radius, c * radius, a, b, c);
        }
    return m;
}

Mesh Cone(float radius, float height) {
    Mesh m;
    const float slope = radius / height;
    for (int i = 0; i < SEGMENTS; ++i) {
        const float a0 = 2 * PI * i / SEGMENTS, a1 = 2 * PI * (i + 1) / SEGMENTS;
        const float am = (a0 + a1) / 2;
        const Vec3 b0 = Ring(a0, radius, 0), b1 = Ring(a1, radius, 0), apex{0, height, 0};
        const Vec3 n0 = (Ring(a0, 1, 0) + Vec3{0, slope, 0}).Normalized();
        const Vec3 n1 = (Ring(a1, 1, 0) + Vec3{0, slope, 0}).Normalized();
        const Vec3 nm = (Ring(am, 1, 0) + Vec3{0, slope, 0}).Normalized();
        Tri(m, b0, apex, b1, n0, nm, n1);
        FlatTri(m, Vec3{0, 0, 0}, b0, b1, Vec3{0, -1, 0});
    }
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

Mesh Build(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box:
            return Box();
        case PrimitiveShape::Cylinder:
            return Cylinder(0.5f, -1.0f, 1.0f);
        case PrimitiveShape::Sphere:
            return Sphere(0.5f);
        case PrimitiveShape::Cone:
            return Cone(0.5f, 1.0f);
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

const Mesh& PrimitiveMesh(PrimitiveShape shape) {
    static std::array<std::unique_ptr<Mesh>, static_cast<std::size_t>(PrimitiveShape::Count)> cache;
    auto index = static_cast<std::size_t>(shape);
    if (index >= cache.size()) index = static_cast<std::size_t>(PrimitiveShape::Box);
    if (!cache[index]) {
        auto m = std::make_unique<Mesh>(Build(static_cast<PrimitiveShape>(index)));
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const auto& v : m->vertices) {
            lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y), std::min(lo.z, v.position.z)};
            hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y), std::max(hi.z, v.position.z)};
        }
        m->boundsMin = lo;
        m->boundsMax = hi;
        cache[index] = std::move(m);
    }
    return *cache[index];
}

}  // namespace engine
