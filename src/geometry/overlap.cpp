#include "geometry/overlap.h"

#include <cmath>

#include "geometry/ray.h"

namespace rpcalc::geometry {
namespace {

constexpr int MAX_LINES = OVERLAP_GRID + 8;

// The stretch of the line o + t d (d along an axis) that lies in both bodies.
double shared_length(const Body &p, const Body &q, const Vec3 &o, const Vec3 &d) {
    Interval a[2];
    Interval b[2];
    const int na = body_intervals(p, o, d, a);
    const int nb = body_intervals(q, o, d, b);
    double shared = 0.0;
    for (int i = 0; i < na; ++i)
        for (int j = 0; j < nb; ++j) {
            const double from = a[i].enter > b[j].enter ? a[i].enter : b[j].enter;
            const double to = a[i].leave < b[j].leave ? a[i].leave : b[j].leave;
            if (to > from) shared = std::isinf(to - from) ? to - from : shared + (to - from);
        }
    return shared;
}

// The coordinates of the grid lines along one direction of the common box,
// plus those of the bodies' centres and axes that fall inside it.
int line_coordinates(double lo, double hi, const Body &p, const Body &q, int k, double *out) {
    int n = 0;
    for (int i = 0; i < OVERLAP_GRID; ++i)
        out[n++] = lo + (hi - lo) * (i + 0.5) / OVERLAP_GRID;
    const Body *both[2] = {&p, &q};
    for (const Body *b : both) {
        if (b->shape != Shape::SPHERE && b->shape != Shape::CYLINDER && b->shape != Shape::BOX)
            continue;
        if (b->shape == Shape::CYLINDER && k == b->axis) continue;
        const double c = b->shape == Shape::BOX ? 0.5 * (component(b->a, k) + component(b->b, k))
                                                : component(b->a, k);
        if (c > lo && c < hi) out[n++] = c;
    }
    return n;
}

// A finite window for one direction of the common box: a side that is
// infinite in both bodies (slabs, infinite cylinders) is cut to a span of
// the finite scale around the finite side or around 0.
void finite_window(double &lo, double &hi, double scale) {
    if (std::isinf(lo) && std::isinf(hi)) {
        lo = -scale;
        hi = scale;
    } else if (std::isinf(lo)) {
        lo = hi - 2 * scale;
    } else if (std::isinf(hi)) {
        hi = lo + 2 * scale;
    }
}

} // namespace

bool bodies_overlap(const Body &first, const Body &second) {
    if (!has_volume(first) || !has_volume(second)) return false;
    Vec3 low1, high1, low2, high2;
    bounding_box(first, low1, high1);
    bounding_box(second, low2, high2);
    double lo[3], hi[3];
    double scale = 1.0;
    for (int k = 0; k < 3; ++k) {
        lo[k] = std::fmax(component(low1, k), component(low2, k));
        hi[k] = std::fmin(component(high1, k), component(high2, k));
        if (lo[k] > hi[k]) return false;
        const double values[4] = {component(low1, k), component(high1, k), component(low2, k),
                                  component(high2, k)};
        for (double v : values)
            if (std::isfinite(v)) scale = std::fmax(scale, std::fabs(v));
    }
    const double tolerance = 1e-9 * scale;
    // Bounding boxes that meet within the tolerance (rounding of a touching
    // face, such as a lid placed at a height plus a thickness) share nothing.
    for (int k = 0; k < 3; ++k)
        if (hi[k] - lo[k] <= tolerance) return false;
    for (int k = 0; k < 3; ++k)
        finite_window(lo[k], hi[k], scale);
    for (int k = 0; k < 3; ++k) {
        const int u = (k + 1) % 3;
        const int v = (k + 2) % 3;
        double us[MAX_LINES], vs[MAX_LINES];
        const int nu = line_coordinates(lo[u], hi[u], first, second, u, us);
        const int nv = line_coordinates(lo[v], hi[v], first, second, v, vs);
        Vec3 d{0, 0, 0};
        set_component(d, k, 1.0);
        for (int i = 0; i < nu; ++i)
            for (int j = 0; j < nv; ++j) {
                Vec3 o{0, 0, 0};
                set_component(o, u, us[i]);
                set_component(o, v, vs[j]);
                set_component(o, k, 0.5 * (lo[k] + hi[k]));
                if (shared_length(first, second, o, d) > tolerance) return true;
            }
    }
    return false;
}

} // namespace rpcalc::geometry
