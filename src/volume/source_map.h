// The parametrisation of a source body over the unit square or cube that the
// quadrature works on: points of the body and the measure (cm, cm^2, cm^3)
// per unit of parameter space.
//
// - line: a + u (b - a);
// - disk, annulus: radius linear from inner to outer, angle about the axis;
// - rectangle, box: linear in each side;
// - cylinder, annular cylinder: radius linear, angle, height;
// - sphere, shell: radius linear, polar angle, azimuth, with the pole at
//   right angles to the direction of the dose point.
// Polar coordinates with a linear radius and angle keep a smooth integrand
// smooth (the Jacobian r or r^2 sin(theta) vanishes where the coordinates
// fold). The angle runs from half a turn before to half a turn after the
// azimuth of the dose point, so that a close dose point lies inside the
// parameter domain, not on its seam.
#pragma once

#include "geometry/body.h"

namespace rpcalc::volume {

struct SourceMap {
    geometry::Body body;
    int dims;            // 0..3
    geometry::Vec3 e[3]; // orthonormal frame (polar shapes)
    double azimuth;      // start of the angle range (rad)
};

// The map of a source body for a dose point. The body must be well formed
// and of finite measure.
SourceMap make_source_map(const geometry::Body &body, const geometry::Vec3 &dose_point);

// The point of u[0 .. dims - 1] (each in [0, 1]) and its Jacobian.
geometry::Vec3 map_point(const SourceMap &map, const double *u, double &jacobian);

} // namespace rpcalc::volume
