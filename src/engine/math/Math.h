// Small value types of the host engine: vectors, colours, quaternions and 4x4 matrices.
// Every engine service and the game use these; single precision like a phone GPU.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Exact comparison without tolerance, as in the other types here.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    float SqrLength() const { return x * x + y * y + z * z; }
    // Vectors of length 1e-6 or less give the zero vector instead of a division by almost nothing;
    // callers can test for that, as LookRotation does.
    Vec3 Normalized() const {
        const float l = Length();
        return l > 1e-6f ? *this / l : Vec3{};
    }
    static constexpr Vec3 Zero() { return {0, 0, 0}; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    static constexpr Vec3 Up() { return {0, 1, 0}; }
    // Forward is +Z and right is +X, so a heading taken as atan2(x, z) is 0 along Forward and 90
    // degrees along Right.
    static constexpr Vec3 Forward() { return {0, 0, 1}; }
    static constexpr Vec3 Right() { return {1, 0, 0}; }
};

constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
inline float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// The order of arguments sets the sign: Cross(Up(), Forward()) is Right(), and swapping them gives
// its opposite.
inline Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
// t is not limited, so values outside 0..1 run past the ends; use Clamp01 first where that
// matters.
inline Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Unsigned angle between two vectors in degrees (0..180); 0 when either is zero.
inline float Angle(Vec3 a, Vec3 b) {
    const float d = std::sqrt(a.SqrLength() * b.SqrLength());
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN, hence
    // the clamp.
    return std::acos(std::clamp(Dot(a, b) / d, -1.0f, 1.0f)) * RAD2DEG;
}
// Moves `from` towards `to` by at most `maxStep`.
inline Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    const Vec3 d = to - from;
    const float l = d.Length();
    // Returns the target itself once it is within one step, so there is no overshoot and an
    // equality test works. From 0 to 10 by 3 the stops are 3, 6, 9 and 10.
    if (l <= maxStep || l < 1e-6f) return to;
    return from + d / l * maxStep;
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

// Linear RGBA colour with components in 0..1.
struct Color {
    // A default colour is opaque white, which leaves things unchanged when multiplied in.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Rotation with w as the scalar part; the default is no rotation. Rotating and inverting hold for
// unit length only, so normalise after building one from raw components.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    static constexpr Quat Identity() { return {}; }

    // Rotation by Euler angles in degrees, applied z, then x, then y (the usual game-engine order).
    static Quat Euler(Vec3 deg);
    // Uses half the angle because rotating a vector applies the quaternion twice, once from each
    // side. 90 degrees about Y gives (0, 0.7071, 0, 0.7071). The axis need not be unit length but
    // must be longer than Normalized's 1e-6 limit.
    static Quat AngleAxis(float deg, Vec3 axis) {
        const Vec3 n = axis.Normalized();
        const float h = deg * DEG2RAD * 0.5f, s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Rotation that looks along `forward` with `up` as the up hint.
    static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());

    // The product applies q first, then this one; swapping the operands gives another rotation in
    // general.
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Gives the same result as q * v * inverse with two cross products. For 90 degrees about Y and
    // v = (0,0,1), t is (1.414,0,0), t * w adds (1,0,0) and the last cross product adds (0,0,-1),
    // which leaves (1,0,0).
    Vec3 operator*(Vec3 v) const {
        const Vec3 u{x, y, z};
        const Vec3 t = Cross(u, v) * 2.0f;
        return v + t * w + Cross(u, t);
    }
    // Negating the vector part inverts a unit quaternion only; for other lengths the result would
    // also be scaled.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Quat Normalized() const {
        const float l = std::sqrt(x * x + y * y + z * z + w * w);
        // An all-zero quaternion has no direction and becomes the identity.
        return l > 0 ? Quat{x / l, y / l, z / l, w / l} : Quat{};
    }
    // Euler angles in degrees, each in [0, 360), inverse of Euler().
    Vec3 ToEuler() const;
    // Compares components, so q and -q differ here although they rotate alike.
    bool operator==(const Quat&) const = default;
};

Quat Slerp(Quat a, Quat b, float t);

// Column-major 4x4 matrix, as OpenGL expects it.
struct Mat4 {
    // Starts as the identity; Ortho and InverseAffine fill in only some entries and rely on the
    // rest.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, Quat r, Vec3 s);
    static Mat4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    // Ignores translation but keeps scale, so a direction may need normalising afterwards.
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 InverseAffine() const;
    // Columns lie one after another, so the translation's x, at(0, 3), is m[12].
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
};

}  // namespace engine
