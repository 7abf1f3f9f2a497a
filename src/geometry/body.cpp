/*
 * Answers geometric questions about one Body by a switch on its shape, with no state kept between
 * calls. well_formed is the gate: the other functions do not validate, and rely on it for a valid
 * axis, ordered corners, an inner radius below the outer one and a segment of nonzero length.
 * strictly_inside serves bodies of volume and distance_to_sheet those without, each giving a fixed
 * answer, false or infinity, for the other kind. Cylinders and disks share radial_axial, which
 * splits a point into its distance from the axis and its offset along it.
 */
#include "geometry/body.h"

#include <cmath>
#include <limits>

namespace rpcalc::geometry {
namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double INF = std::numeric_limits<double>::infinity();

bool finite(const Vec3 &v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The axial range of a cylinder.
void cylinder_range(const Body &c, double &lo, double &hi) {
    // An infinite length runs both ways. Without this branch the range would start at a's
    // coordinate and give a half-infinite cylinder.
    if (std::isinf(c.length)) {
        lo = -INF;
        hi = INF;
        return;
    }
    lo = component(c.a, c.axis);
    hi = lo + c.length;
}

// The distance of p from the axis of a cylinder or the normal of a disk
// through a, and the offset along that axis.
void radial_axial(const Body &body, const Vec3 &p, double &radial, double &axial) {
    // The two axes across the body's own, taken cyclically: axis 1 gives u = 2 and v = 0.
    const int u = (body.axis + 1) % 3;
    const int v = (body.axis + 2) % 3;
    const double du = component(p, u) - component(body.a, u);
    const double dv = component(p, v) - component(body.a, v);
    radial = std::hypot(du, dv);
    axial = component(p, body.axis) - component(body.a, body.axis);
}

bool radii_ok(const Body &body) {
    return std::isfinite(body.radius) && body.radius > 0 && std::isfinite(body.inner_radius) &&
           body.inner_radius >= 0 && body.inner_radius < body.radius;
}

// flat_axis names the axis on which both corners must agree exactly; on the others a must lie
// below b. Passing -1 matches no axis, so a box needs a positive extent on all three.
bool corners_ok(const Body &body, int flat_axis) {
    if (!finite(body.b)) return false;
    for (int k = 0; k < 3; ++k) {
        const double lo = component(body.a, k);
        const double hi = component(body.b, k);
        if (k == flat_axis ? lo != hi : !(lo < hi)) return false;
    }
    return true;
}

} // namespace

bool has_volume(const Body &body) {
    return dimension(body) == 3;
}

int dimension(const Body &body) {
    switch (body.shape) {
    case Shape::POINT:
        return 0;
    case Shape::LINE:
        return 1;
    case Shape::DISK:
    case Shape::RECTANGLE:
        return 2;
    default:
        return 3;
    }
}

double measure(const Body &body) {
    // Squared radii of the ring, used by the disk and the cylinder: radius 5 with inner radius 3
    // leaves 25 - 9 = 16, an area of 16 pi.
    const double r2 = body.radius * body.radius - body.inner_radius * body.inner_radius;
    switch (body.shape) {
    case Shape::POINT:
        return 1.0;
    case Shape::LINE:
        return norm(body.b - body.a);
    case Shape::DISK:
        return PI * r2;
    case Shape::RECTANGLE: {
        const int u = (body.axis + 1) % 3;
        const int v = (body.axis + 2) % 3;
        return (component(body.b, u) - component(body.a, u)) *
               (component(body.b, v) - component(body.a, v));
    }
    case Shape::SPHERE: {
        const double r = body.radius;
        const double q = body.inner_radius;
        // The hollow part is subtracted as a cube, so radius 2 with inner radius 1 gives 4/3 pi
        // times 7, about 29.3.
        return 4.0 / 3.0 * PI * (r * r * r - q * q * q);
    }
    case Shape::CYLINDER:
        // An infinite length makes this infinite, since a well-formed body has r2 above 0.
        return PI * r2 * body.length;
    case Shape::BOX:
        return (body.b.x - body.a.x) * (body.b.y - body.a.y) * (body.b.z - body.a.z);
    case Shape::SLAB:
        return INF;
    }
    return 0.0;
}

bool well_formed(const Body &body) {
    if (!finite(body.a)) return false;
    const bool axis_ok = body.axis >= 0 && body.axis <= 2;
    switch (body.shape) {
    case Shape::POINT:
        return true;
    case Shape::LINE:
        // Equal ends are refused because distance_to_sheet divides by the squared length of the
        // segment.
        return finite(body.b) && norm(body.b - body.a) > 0;
    case Shape::DISK:
        return axis_ok && radii_ok(body);
    case Shape::RECTANGLE:
        return axis_ok && corners_ok(body, body.axis);
    case Shape::SPHERE:
        return radii_ok(body);
    case Shape::CYLINDER:
        // An infinite length passes, but a finite one must also end at a finite coordinate: a base
        // at 1e308 with length 1e308 overflows and is refused. axis_ok comes first so that
        // component is not called with a bad axis.
        return axis_ok && radii_ok(body) && body.length > 0 && !std::isnan(body.length) &&
               (std::isfinite(body.length) || body.length == INF) &&
               (std::isinf(body.length) ||
                std::isfinite(component(body.a, body.axis) + body.length));
    case Shape::BOX:
        return corners_ok(body, -1);
    case Shape::SLAB:
        return axis_ok && finite(body.b) &&
               component(body.a, body.axis) < component(body.b, body.axis);
    }
    return false;
}

bool strictly_inside(const Body &body, const Vec3 &p, double tolerance) {
    switch (body.shape) {
    case Shape::SPHERE: {
        const double d = norm(p - body.a);
        // A solid sphere skips the inner test; otherwise its centre, at d = 0, would count as
        // outside. With radius 10, inner radius 4 and tolerance 0.01, d must lie between 4.01 and
        // 9.99.
        return d < body.radius - tolerance &&
               (body.inner_radius == 0 || d > body.inner_radius + tolerance);
    }
    case Shape::CYLINDER: {
        double radial, axial;
        radial_axial(body, p, radial, axial);
        double lo, hi;
        cylinder_range(body, lo, hi);
        const double x = component(p, body.axis);
        // The ends are compared in absolute coordinates, so the axial offset goes unused. For an
        // infinite cylinder lo and hi stay infinite after the tolerance, and any finite x passes.
        return radial < body.radius - tolerance &&
               (body.inner_radius == 0 || radial > body.inner_radius + tolerance) &&
               x > lo + tolerance && x < hi - tolerance;
    }
    case Shape::BOX:
        for (int k = 0; k < 3; ++k) {
            const double x = component(p, k);
            if (!(x > component(body.a, k) + tolerance && x < component(body.b, k) - tolerance))
                return false;
        }
        return true;
    case Shape::SLAB: {
        const double x = component(p, body.axis);
        return x > component(body.a, body.axis) + tolerance &&
               x < component(body.b, body.axis) - tolerance;
    }
    default:
        return false;
    }
}

double distance_to_sheet(const Body &body, const Vec3 &p) {
    switch (body.shape) {
    case Shape::POINT:
        return norm(p - body.a);
    case Shape::LINE: {
        const Vec3 d = body.b - body.a;
        // Projects p onto the line as a fraction of the segment, then clamps to the ends. For a
        // segment from 0 to 10 along x and p = (13, 4, 0), t is 1.3, becomes 1, and the distance
        // is 5.
        double t = dot(p - body.a, d) / dot(d, d);
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        return norm(p - (body.a + t * d));
    }
    case Shape::DISK: {
        double radial, axial;
        radial_axial(body, p, radial, axial);
        // The ring's radius closest to p: the inner rim from within the hole, the outer rim from
        // beyond, p's own radius between. For a full disk of radius 5, radial 8 and axial 4 give
        // hypot(4, 3) = 5.
        const double nearest = radial < body.inner_radius ? body.inner_radius
                               : radial > body.radius     ? body.radius
                                                          : radial;
        return std::hypot(axial, radial - nearest);
    }
    case Shape::RECTANGLE: {
        double sum = 0.0;
        for (int k = 0; k < 3; ++k) {
            const double x = component(p, k);
            const double lo = component(body.a, k);
            const double hi = component(body.b, k);
            // The excess beyond the extent on this axis, 0 within it. On the flat axis lo equals
            // hi, so this is the plain distance from the plane.
            const double out = x < lo ? lo - x : x > hi ? x - hi : 0.0;
            sum += out * out;
        }
        return std::sqrt(sum);
    }
    default:
        return INF;
    }
}

void bounding_box(const Body &body, Vec3 &low, Vec3 &high) {
    switch (body.shape) {
    case Shape::POINT:
        low = high = body.a;
        return;
    case Shape::LINE:
    case Shape::RECTANGLE:
    case Shape::BOX:
        // A segment's ends may come in either order, so the smaller and larger coordinates are
        // picked on each axis.
        low = {std::fmin(body.a.x, body.b.x), std::fmin(body.a.y, body.b.y),
               std::fmin(body.a.z, body.b.z)};
        high = {std::fmax(body.a.x, body.b.x), std::fmax(body.a.y, body.b.y),
                std::fmax(body.a.z, body.b.z)};
        return;
    case Shape::SPHERE: {
        const Vec3 r{body.radius, body.radius, body.radius};
        low = body.a - r;
        high = body.a + r;
        return;
    }
    case Shape::DISK:
    case Shape::CYLINDER: {
        // The radius is applied on all three axes first, then the one along the body is
        // overwritten: with a single coordinate for a disk, so the box is flat there, and with the
        // end range for a cylinder.
        const Vec3 r{body.radius, body.radius, body.radius};
        low = body.a - r;
        high = body.a + r;
        double lo = component(body.a, body.axis);
        double hi = lo;
        if (body.shape == Shape::CYLINDER) cylinder_range(body, lo, hi);
        set_component(low, body.axis, lo);
        set_component(high, body.axis, hi);
        return;
    }
    case Shape::SLAB:
        low = {-INF, -INF, -INF};
        high = {INF, INF, INF};
        set_component(low, body.axis, component(body.a, body.axis));
        set_component(high, body.axis, component(body.b, body.axis));
        return;
    }
}

} // namespace rpcalc::geometry
