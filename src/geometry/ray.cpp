#include "geometry/ray.h"

#include <cmath>
#include <limits>

namespace rpcalc::geometry {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

bool empty(const Interval &i) {
    return !(i.enter < i.leave);
}

Interval intersect(const Interval &a, const Interval &b) {
    return {a.enter > b.enter ? a.enter : b.enter, a.leave < b.leave ? a.leave : b.leave};
}

// The two roots of A t^2 + 2 B t + C = 0 given disc = B^2 - A C > 0,
// without cancellation between -B and the root of disc.
Interval roots(double a, double b, double c, double disc) {
    const double s = std::sqrt(disc);
    const double q = b >= 0 ? -(b + s) : -(b - s);
    double t1 = q / a;
    double t2 = q != 0 ? c / q : -t1;
    if (t1 > t2) {
        const double t = t1;
        t1 = t2;
        t2 = t;
    }
    return {t1, t2};
}

// Where the line lies between the planes lo <= x[axis] <= hi.
Interval between_planes(int axis, double lo, double hi, const Vec3 &o, const Vec3 &d) {
    const double ok = component(o, axis);
    const double dk = component(d, axis);
    // A line in a bounding plane is not inside (so that bodies touching
    // along a face share nothing).
    if (dk == 0) return ok > lo && ok < hi ? Interval{-INF, INF} : Interval{INF, -INF};
    double t1 = (lo - ok) / dk;
    double t2 = (hi - ok) / dk;
    if (t1 > t2) {
        const double t = t1;
        t1 = t2;
        t2 = t;
    }
    // An infinite plane distance gives NaN only for an infinite start; the
    // planes of a scene are finite.
    return {t1, t2};
}

Interval in_sphere(const Vec3 &centre, double radius, const Vec3 &o, const Vec3 &d) {
    const Vec3 f = o - centre;
    const double b = dot(f, d);
    // The squared distance of the line from the centre, formed directly so
    // that a grazing line keeps its accuracy.
    const Vec3 perpendicular = f - b * d;
    const double disc = radius * radius - dot(perpendicular, perpendicular);
    if (!(disc > 0)) return {INF, -INF};
    const double c = dot(f, f) - radius * radius;
    return roots(1.0, b, c, disc);
}

// Inside the infinite cylinder of the radius about the axis through a.
Interval in_tube(int axis, const Vec3 &a, double radius, const Vec3 &o, const Vec3 &d) {
    const int u = (axis + 1) % 3;
    const int v = (axis + 2) % 3;
    const double fu = component(o, u) - component(a, u);
    const double fv = component(o, v) - component(a, v);
    const double du = component(d, u);
    const double dv = component(d, v);
    const double aa = du * du + dv * dv;
    if (aa == 0)
        return fu * fu + fv * fv < radius * radius ? Interval{-INF, INF} : Interval{INF, -INF};
    const double cross = fu * dv - fv * du;
    const double disc = aa * radius * radius - cross * cross;
    if (!(disc > 0)) return {INF, -INF};
    const double b = fu * du + fv * dv;
    const double c = fu * fu + fv * fv - radius * radius;
    return roots(aa, b, c, disc);
}

Interval in_solid(const Body &body, double radius, const Vec3 &o, const Vec3 &d) {
    switch (body.shape) {
    case Shape::SPHERE:
        return in_sphere(body.a, radius, o, d);
    case Shape::CYLINDER: {
        const Interval tube = in_tube(body.axis, body.a, radius, o, d);
        if (std::isinf(body.length) || empty(tube)) return tube;
        const double lo = component(body.a, body.axis);
        return intersect(tube, between_planes(body.axis, lo, lo + body.length, o, d));
    }
    case Shape::BOX: {
        Interval in{-INF, INF};
        for (int k = 0; k < 3 && !empty(in); ++k)
            in = intersect(in, between_planes(k, component(body.a, k), component(body.b, k), o, d));
        return in;
    }
    case Shape::SLAB:
        return between_planes(body.axis, component(body.a, body.axis), component(body.b, body.axis),
                              o, d);
    default:
        return {INF, -INF};
    }
}

} // namespace

int body_intervals(const Body &body, const Vec3 &o, const Vec3 &d, Interval out[2]) {
    if (!has_volume(body)) return 0;
    const Interval outer = in_solid(body, body.radius, o, d);
    if (empty(outer)) return 0;
    const bool hollow =
        (body.shape == Shape::SPHERE || body.shape == Shape::CYLINDER) && body.inner_radius > 0;
    const Interval hole = hollow ? in_solid(body, body.inner_radius, o, d) : Interval{INF, -INF};
    if (empty(hole)) {
        out[0] = outer;
        return 1;
    }
    int n = 0;
    const Interval before{outer.enter, hole.enter < outer.leave ? hole.enter : outer.leave};
    const Interval after{hole.leave > outer.enter ? hole.leave : outer.enter, outer.leave};
    if (!empty(before)) out[n++] = before;
    if (!empty(after)) out[n++] = after;
    return n;
}

double path_length(const Body &body, const Vec3 &o, const Vec3 &d, double t_end,
                   double *last_leave) {
    Interval parts[2];
    const int n = body_intervals(body, o, d, parts);
    double length = 0.0;
    double leave = -1.0;
    for (int i = 0; i < n; ++i) {
        const double from = parts[i].enter > 0 ? parts[i].enter : 0.0;
        const double to = parts[i].leave < t_end ? parts[i].leave : t_end;
        if (to > from) {
            length += to - from;
            leave = to;
        }
    }
    if (last_leave != nullptr) *last_leave = leave;
    return length;
}

} // namespace rpcalc::geometry
