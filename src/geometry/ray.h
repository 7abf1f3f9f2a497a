// Exact intersections of a straight line with the bodies of volume: planes
// (slabs, boxes, the ends of cylinders), spheres and cylinders by their
// quadratics, solved in the form that keeps both roots accurate.
#pragma once

#include "geometry/body.h"

namespace rpcalc::geometry {

// A part of the line o + t d, enter <= t <= leave (either may be infinite).
struct Interval {
    double enter;
    double leave;
};

// The intervals of the line o + t d (d of unit length) that lie in a body of
// volume, in ascending order: none when it misses or only touches, one, or
// two where the line goes through the hole of a shell or annulus. Returns
// the count (0 for a body without volume).
int body_intervals(const Body &body, const Vec3 &o, const Vec3 &d, Interval out[2]);

// The length of the path from o to o + t_end d inside the body.
// *last_leave (unless null) receives the largest t <= t_end at which the path
// leaves the body (-1 when the path does not enter it).
double path_length(const Body &body, const Vec3 &o, const Vec3 &d, double t_end,
                   double *last_leave);

} // namespace rpcalc::geometry
