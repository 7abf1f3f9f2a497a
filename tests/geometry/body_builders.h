// Bodies of the geometry tests by their shapes' own measures.
#pragma once

#include <limits>

#include "geometry/body.h"

namespace rpcalc::geometry::test {

inline constexpr double INF = std::numeric_limits<double>::infinity();

// The default inner radius of 0 gives a solid ball; a larger one leaves a concentric hole.
inline Body sphere(Vec3 c, double r, double inner = 0) {
    return {Shape::SPHERE, 0, c, c, r, inner, 0};
}
// Extends from base along axis 0, 1 or 2 (x, y, z); length may be INF.
inline Body cylinder(Vec3 base, int axis, double r, double length, double inner = 0) {
    return {Shape::CYLINDER, axis, base, base, r, inner, length};
}
inline Body box(Vec3 lo, Vec3 hi) {
    return {Shape::BOX, 0, lo, hi, 0, 0, 0};
}
// Only the components along axis carry the faces; the others stay 0.
inline Body slab(int axis, double lo, double hi) {
    Vec3 a{0, 0, 0}, b{0, 0, 0};
    set_component(a, axis, lo);
    set_component(b, axis, hi);
    return {Shape::SLAB, axis, a, b, 0, 0, 0};
}

} // namespace rpcalc::geometry::test
