// A point or direction in 3-D space (cm), with the few operations the ray
// and body code needs.
#pragma once

#include <cmath>

namespace rpcalc::geometry {

struct Vec3 {
    double x, y, z;
};

inline double component(const Vec3 &v, int axis) {
    return axis == 0 ? v.x : axis == 1 ? v.y : v.z;
}

inline void set_component(Vec3 &v, int axis, double value) {
    (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

inline Vec3 operator+(const Vec3 &a, const Vec3 &b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vec3 operator-(const Vec3 &a, const Vec3 &b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vec3 operator*(double s, const Vec3 &v) {
    return {s * v.x, s * v.y, s * v.z};
}

inline double dot(const Vec3 &a, const Vec3 &b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline double norm(const Vec3 &v) {
    return std::sqrt(dot(v, v));
}

} // namespace rpcalc::geometry
