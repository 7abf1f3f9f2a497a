// The bodies of a scene: source bodies without volume (point, line segment,
// disk or annular disk, rectangle) and bodies of volume (sphere or spherical
// shell, cylinder or annular cylinder along x, y or z, axis-aligned box, slab
// between two planes). Lengths in cm.
#pragma once

#include "geometry/vector3.h"

namespace rpcalc::geometry {

enum class Shape {
    POINT,     // at a
    LINE,      // segment from a to b
    DISK,      // centre a, normal along axis, radius, inner_radius (0: full)
    RECTANGLE, // corners a and b, normal along axis (a and b equal on it)
    SPHERE,    // centre a, radius, inner_radius (0: solid)
    CYLINDER,  // base centre a, along +axis for length (infinite: both ways,
               // a's axis coordinate unused), radius, inner_radius (0: solid)
    BOX,       // corners a (low) and b (high)
    SLAB,      // a[axis] <= x[axis] <= b[axis], infinite in the other two
};

struct Body {
    Shape shape;
    int axis; // 0 x, 1 y, 2 z (disk, rectangle, cylinder, slab)
    Vec3 a;
    Vec3 b;
    double radius;
    double inner_radius;
    double length;
};

bool has_volume(const Body &body);

// 0 for a point, 1 for a line, 2 for a disk or rectangle, 3 otherwise.
int dimension(const Body &body);

// Length (cm), area (cm^2) or volume (cm^3) by the dimension; 1 for a point;
// infinite for a slab or an infinite cylinder.
double measure(const Body &body);

// Whether the parameters describe a body: finite coordinates, radii with
// 0 <= inner < outer, a positive length or extent, a within b for boxes and
// rectangles, an axis 0..2 where used.
bool well_formed(const Body &body);

// Whether p lies strictly inside a body of volume, by more than tolerance
// (cm) from its surface.
bool strictly_inside(const Body &body, const Vec3 &p, double tolerance);

// The distance from p to a body without volume (point, line, disk, rectangle).
double distance_to_sheet(const Body &body, const Vec3 &p);

// The axis-aligned box that holds the body (infinite sides for slabs and
// infinite cylinders).
void bounding_box(const Body &body, Vec3 &low, Vec3 &high);

} // namespace rpcalc::geometry
