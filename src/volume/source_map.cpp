/*
 * Turns parameters in the unit interval, square or cube into points of a source body, with the
 * measure each unit of parameter space stands for. A map is built once per body and dose point; it
 * then holds all that the point evaluation reads besides the parameters. For round bodies the dose
 * point fixes the start of the angle range, and for spheres the frame too. Other shapes leave both
 * zero and work from the body's corners or ends.
 */
#include "volume/source_map.h"

#include <cmath>

namespace rpcalc::volume {
namespace {

using geometry::component;
using geometry::Shape;
using geometry::Vec3;

constexpr double PI = 3.14159265358979323846;

Vec3 unit_axis(int k) {
    Vec3 v{0, 0, 0};
    geometry::set_component(v, k, 1.0);
    return v;
}

Vec3 cross(const Vec3 &a, const Vec3 &b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 unit(const Vec3 &v) {
    // Needs a non-zero vector, since the norm is a divisor.
    return (1.0 / geometry::norm(v)) * v;
}

// A frame whose first vector points from the centre to the dose point (any
// direction when they coincide).
void frame_towards(const Vec3 &from_centre, Vec3 e[3]) {
    const double n = geometry::norm(from_centre);
    e[0] = n > 0 ? (1.0 / n) * from_centre : Vec3{1, 0, 0};
    // The axis least aligned with e[0] gives a well-conditioned normal.
    int least = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(component(e[0], k)) < std::fabs(component(e[0], least))) least = k;
    // A unit vector's smallest component is at most 1/sqrt(3), so this cross product cannot
    // vanish.
    e[2] = unit(cross(e[0], unit_axis(least)));
    e[1] = cross(e[2], e[0]);
}

} // namespace

SourceMap make_source_map(const geometry::Body &body, const Vec3 &dose_point) {
    SourceMap map{};
    map.body = body;
    map.dims = geometry::dimension(body);
    if (body.shape == Shape::DISK || body.shape == Shape::CYLINDER) {
        // Cyclic order keeps the frame right-handed: axis 2 gives u = 0, v = 1.
        const int u = (body.axis + 1) % 3;
        const int v = (body.axis + 2) % 3;
        map.e[0] = unit_axis(u);
        map.e[1] = unit_axis(v);
        map.e[2] = unit_axis(body.axis);
        const double du = component(dose_point, u) - component(body.a, u);
        const double dv = component(dose_point, v) - component(body.a, v);
        // Puts the dose point's azimuth at u[1] = 0.5; on the axis atan2(0, 0) gives 0, as good as
        // any angle.
        map.azimuth = std::atan2(dv, du) - PI;
    } else if (body.shape == Shape::SPHERE) {
        frame_towards(dose_point - body.a, map.e);
        map.azimuth = -PI;
    }
    return map;
}

Vec3 map_point(const SourceMap &map, const double *u, double &jacobian) {
    const geometry::Body &b = map.body;
    switch (b.shape) {
    case Shape::POINT:
        jacobian = 1.0;
        return b.a;
    case Shape::LINE: {
        const Vec3 d = b.b - b.a;
        jacobian = geometry::norm(d);
        return b.a + u[0] * d;
    }
    case Shape::DISK:
    case Shape::CYLINDER: {
        const double span = b.radius - b.inner_radius;
        const double r = b.inner_radius + u[0] * span;
        const double phi = map.azimuth + 2.0 * PI * u[1];
        const double h = b.shape == Shape::CYLINDER ? u[2] * b.length : 0.0;
        // Solid cylinder of radius 2 and length 3: the mean of r is 1, so this averages 1 * 2 * 2
        // pi * 3 = 12 pi, its volume.
        jacobian = r * span * 2.0 * PI * (b.shape == Shape::CYLINDER ? b.length : 1.0);
        return b.a + (r * std::cos(phi)) * map.e[0] + (r * std::sin(phi)) * map.e[1] + h * map.e[2];
    }
    case Shape::SPHERE: {
        const double span = b.radius - b.inner_radius;
        const double r = b.inner_radius + u[0] * span;
        const double theta = PI * u[1];
        const double phi = map.azimuth + 2.0 * PI * u[2];
        const double s = std::sin(theta);
        jacobian = r * r * s * span * PI * 2.0 * PI;
        return b.a + (r * s * std::cos(phi)) * map.e[0] + (r * s * std::sin(phi)) * map.e[1] +
               (r * std::cos(theta)) * map.e[2];
    }
    case Shape::RECTANGLE:
    case Shape::BOX: {
        Vec3 p = b.a;
        double j = 1.0;
        int k = 0;
        for (int axis = 0; axis < 3; ++axis) {
            const double side = component(b.b, axis) - component(b.a, axis);
            // A flat axis uses up no parameter: with sides 4, 0, 5, u[0] drives x, u[1] drives z,
            // and the Jacobian is 20.
            if (side == 0) continue;
            geometry::set_component(p, axis, component(b.a, axis) + u[k++] * side);
            j *= side;
        }
        jacobian = j;
        return p;
    }
    case Shape::SLAB:
        break;
    }
    jacobian = 0.0;
    return b.a;
}

} // namespace rpcalc::volume
