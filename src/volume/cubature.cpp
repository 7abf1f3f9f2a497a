/*
 * Integrates a vector function over the unit interval, square or cube by repeatedly halving the
 * region with the worst relative error. Each region gets a higher and a lower rule estimate from
 * the same points; their difference is its error, which a split may inflate. The caller's array
 * holds the regions as a max-heap, so the next one to split is at index 0. Running totals steer
 * the loop and are summed afresh before a result is accepted or returned.
 */
#include "volume/cubature.h"

#include <cmath>

namespace rpcalc::volume {
namespace {

// Gauss-Kronrod 7-15: Kronrod nodes (descending, the last the centre), their
// weights, and the Gauss weights of the nodes 1, 3, 5 and the centre.
constexpr double XGK[8] = {0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
                           0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
                           0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
                           0.207784955007898467600689403773245, 0.0};
constexpr double WGK[8] = {
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
constexpr double WG[4] = {0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
                          0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

// Genz-Malik: the generators' distances from the centre (in half-widths).
const double LAMBDA2 = std::sqrt(9.0 / 70.0);
// Serves both the outer axis points and the points on pairs of axes.
const double LAMBDA4 = std::sqrt(9.0 / 10.0);
const double LAMBDA5 = std::sqrt(9.0 / 19.0);

// The most a split's check inflates its halves' errors.
constexpr double MAX_INFLATION = 1e6;

// One point carries both weights, so a single evaluation of the integrand feeds both rules.
struct RulePoint {
    double u[3];
    double high; // degree 7 (Kronrod) weight times the volume
    double low;  // degree 5 (Gauss) weight times the volume
};

// The tabulated nodes and weights belong to [-1, 1], whose length is 2; scaling by the half-width
// h fits them to a region of length 2h.
int kronrod_points(const Region &r, RulePoint *p) {
    const double c = r.centre[0];
    const double h = r.half[0];
    int n = 0;
    p[n++] = {{c, 0, 0}, WGK[7] * h, WG[3] * h};
    for (int j = 0; j < 7; ++j) {
        // The Gauss nodes are the odd entries: j = 1, 3, 5 take WG[0], WG[1], WG[2]. Even entries
        // count for the Kronrod sum alone.
        const double low = (j % 2 == 1) ? WG[(j - 1) / 2] * h : 0.0;
        p[n++] = {{c + XGK[j] * h, 0, 0}, WGK[j] * h, low};
        p[n++] = {{c - XGK[j] * h, 0, 0}, WGK[j] * h, low};
    }
    return n;
}

// Points in the order: centre; per axis +l2, -l2, +l4, -l4; per pair of axes
// the four (+-l4, +-l4); the 2^dims corners (+-l5, ...).
int genz_malik_points(const Region &r, int dims, RulePoint *p) {
    const double n = dims;
    double volume = 1.0;
    for (int i = 0; i < dims; ++i)
        volume *= 2.0 * r.half[i];
    // The centre weight is negative in two and three dimensions: for n = 2 it is -3816/19683 of
    // the volume. The weights of all points still add up to the volume.
    const double w1 = (12824.0 - 9120.0 * n + 400.0 * n * n) / 19683.0 * volume;
    const double w2 = 980.0 / 6561.0 * volume;
    const double w3 = (1820.0 - 400.0 * n) / 19683.0 * volume;
    const double w4 = 200.0 / 19683.0 * volume;
    const double w5 = 6859.0 / 19683.0 / (1 << dims) * volume;
    const double e1 = (729.0 - 950.0 * n + 50.0 * n * n) / 729.0 * volume;
    const double e2 = 245.0 / 486.0 * volume;
    const double e3 = (265.0 - 100.0 * n) / 1458.0 * volume;
    const double e4 = 25.0 / 729.0 * volume;
    int k = 0;
    // The centre must stay at index 0 and axis i at 1 + 4i to 4 + 4i, since apply_rule finds its
    // differences by these positions.
    RulePoint centre{{r.centre[0], r.centre[1], r.centre[2]}, w1, e1};
    p[k++] = centre;
    for (int i = 0; i < dims; ++i) {
        const double offsets[4] = {LAMBDA2, -LAMBDA2, LAMBDA4, -LAMBDA4};
        for (int s = 0; s < 4; ++s) {
            RulePoint q = centre;
            q.u[i] += offsets[s] * r.half[i];
            q.high = s < 2 ? w2 : w3;
            q.low = s < 2 ? e2 : e3;
            p[k++] = q;
        }
    }
    for (int i = 0; i < dims; ++i)
        for (int j = i + 1; j < dims; ++j)
            for (int s = 0; s < 4; ++s) {
                // Bit 0 of s sets the sign on axis i and bit 1 that on axis j, so s = 1 is (-l4,
                // +l4).
                RulePoint q = centre;
                q.u[i] += (s & 1 ? -LAMBDA4 : LAMBDA4) * r.half[i];
                q.u[j] += (s & 2 ? -LAMBDA4 : LAMBDA4) * r.half[j];
                q.high = w4;
                q.low = e4;
                p[k++] = q;
            }
    // Bit i of s picks the side of axis i. The corners have no weight in the lower rule.
    for (int s = 0; s < (1 << dims); ++s) {
        RulePoint q = centre;
        for (int i = 0; i < dims; ++i)
            q.u[i] += (s >> i & 1 ? -LAMBDA5 : LAMBDA5) * r.half[i];
        q.high = w5;
        q.low = 0.0;
        p[k++] = q;
    }
    return k;
}

int rule_points(const Region &r, int dims, RulePoint *p) {
    return dims == 1 ? kronrod_points(r, p) : genz_malik_points(r, dims, p);
}

// Applies both rules to a region: its value, error and split axis.
void apply_rule(const Integrand &f, int dims, Region &r) {
    RulePoint points[MAX_RULE_POINTS];
    double values[MAX_RULE_POINTS][MAX_COMPONENTS];
    const int n = rule_points(r, dims, points);
    for (int k = 0; k < n; ++k)
        f.evaluate(f.context, points[k].u, values[k]);
    for (int c = 0; c < f.components; ++c) {
        double high = 0.0;
        double low = 0.0;
        for (int k = 0; k < n; ++k) {
            high += points[k].high * values[k][c];
            low += points[k].low * values[k][c];
        }
        r.value[c] = high;
        r.rule_error[c] = std::fabs(high - low);
        // Without inflation the two errors agree; split() later scales error and leaves rule_error
        // as the raw difference.
        r.error[c] = r.rule_error[c];
    }
    r.inflation = 1.0;
    r.split_axis = 0;
    if (dims == 1) return;
    // The axis along which the integrand's fourth difference is the largest
    // (relative to the region's value, summed over the checked components);
    // the widest axis where none stands out.
    const double ratio = (LAMBDA2 * LAMBDA2) / (LAMBDA4 * LAMBDA4);
    double best = -1.0;
    int widest = 0;
    for (int i = 0; i < dims; ++i) {
        if (r.half[i] > r.half[widest]) widest = i;
        double diff = 0.0;
        for (int c = 0; c < f.checked; ++c) {
            const double f0 = values[0][c];
            // Second differences at the near and far points. The ratio is (9/70) / (9/10) = 1/7,
            // so a quadratic term cancels in d2 - ratio * d4 and what remains shows higher-order
            // change along the axis.
            const double d2 = values[1 + 4 * i][c] + values[2 + 4 * i][c] - 2.0 * f0;
            const double d4 = values[3 + 4 * i][c] + values[4 + 4 * i][c] - 2.0 * f0;
            const double scale = std::fabs(r.value[c]);
            // A component whose value is zero has no scale to compare with and is left out of the
            // choice.
            if (scale > 0) diff += std::fabs(d2 - ratio * d4) / scale;
        }
        // The small margin keeps rounding noise from deciding between axes that are practically
        // equal; the lower axis then stays chosen.
        if (diff > best * (1.0 + 1e-10)) {
            best = diff;
            r.split_axis = i;
        }
    }
    // Reached with best at 0 when the differences vanish, and at -1 when they are NaN, as a NaN
    // fails the comparison above.
    if (!(best > 0)) r.split_axis = widest;
}

// The worst relative error among the checked components, or the absolute error where the total is
// zero. The result is stored in the region and not refreshed as the total moves, so heap order
// reflects the total at the time of insertion.
double priority(const Integrand &f, const Region &r, const double *total) {
    double p = 0.0;
    for (int c = 0; c < f.checked; ++c) {
        const double scale = std::fabs(total[c]);
        const double e = scale > 0 ? r.error[c] / scale : r.error[c];
        if (e > p) p = e;
    }
    return p;
}

// A max-heap of regions by priority.
void sift_up(Region *heap, int i) {
    // Restores the heap after an entry is placed at i; it climbs only past parents of strictly
    // lower priority.
    while (i > 0) {
        const int parent = (i - 1) / 2;
        if (!(heap[i].priority > heap[parent].priority)) return;
        const Region t = heap[i];
        heap[i] = heap[parent];
        heap[parent] = t;
        i = parent;
    }
}

// Restores the heap after the root is replaced, swapping with the larger child until neither child
// ranks higher.
void sift_down(Region *heap, int count, int i) {
    for (;;) {
        const int l = 2 * i + 1;
        const int r = l + 1;
        int top = i;
        if (l < count && heap[l].priority > heap[top].priority) top = l;
        if (r < count && heap[r].priority > heap[top].priority) top = r;
        if (top == i) return;
        const Region t = heap[i];
        heap[i] = heap[top];
        heap[top] = t;
        i = top;
    }
}

// Splits parent into halves[0..1] along its split axis and checks the
// parent's estimate against them (see cubature.h).
void split(const Integrand &f, int dims, const Region &parent, Region *halves) {
    const int axis = parent.split_axis;
    for (int s = 0; s < 2; ++s) {
        // Copying the parent keeps centre and half-width on the other axes; apply_rule then
        // overwrites the estimates.
        halves[s] = parent;
        halves[s].half[axis] = 0.5 * parent.half[axis];
        halves[s].centre[axis] = parent.centre[axis] + (s ? 0.5 : -0.5) * parent.half[axis];
        apply_rule(f, dims, halves[s]);
    }
    double inflation = 1.0;
    for (int c = 0; c < f.checked; ++c) {
        const double gap = std::fabs(parent.value[c] - (halves[0].value[c] + halves[1].value[c]));
        // Testing against the cap first also covers a rule error of zero, so the division below
        // never has a zero divisor.
        if (gap > MAX_INFLATION * parent.rule_error[c]) {
            inflation = MAX_INFLATION;
        } else if (gap > inflation * parent.rule_error[c]) {
            // A rule error of 0.01 with a gap of 0.05 gives 5. The largest factor over the checked
            // components applies to both halves and to all components.
            inflation = gap / parent.rule_error[c];
        }
    }
    for (int s = 0; s < 2; ++s) {
        halves[s].inflation = inflation;
        for (int c = 0; c < f.components; ++c)
            halves[s].error[c] = halves[s].rule_error[c] * inflation;
    }
}

void sum_regions(const Integrand &f, const Region *regions, int count, double *value,
                 double *error) {
    for (int c = 0; c < f.components; ++c) {
        value[c] = 0.0;
        error[c] = 0.0;
    }
    for (int k = 0; k < count; ++k)
        for (int c = 0; c < f.components; ++c) {
            value[c] += regions[k].value[c];
            error[c] += regions[k].error[c];
        }
}

// A total of zero passes only with an error of zero, and a NaN in either never passes.
bool within_tolerance(const Integrand &f, const double *value, const double *error,
                      double tolerance) {
    for (int c = 0; c < f.checked; ++c)
        if (!(error[c] <= tolerance * std::fabs(value[c]))) return false;
    return true;
}

} // namespace

// Must agree with what the point builders return: 1 + 8 + 4 + 4 = 17 for two dimensions, 1 + 12 +
// 12 + 8 = 33 for three.
int rule_point_count(int dims) {
    if (dims == 1) return 15;
    return 1 + 4 * dims + 2 * dims * (dims - 1) + (1 << dims);
}

CubatureResult integrate(const Integrand &f, int dims, const CubatureSettings &settings,
                         Region *regions, int capacity) {
    CubatureResult out{};
    const int per_region = rule_point_count(dims);
    // The first partition: the cube halved along every axis, each half
    // split once more and so checked.
    const int first = 1 << dims;
    // The first partition stores two halves per cell, so three dimensions need room for 16
    // regions. With less, the result is all zeros and not converged.
    if (capacity < 2 * first) return out;
    for (int s = 0; s < first; ++s) {
        Region r{};
        for (int i = 0; i < dims; ++i) {
            r.half[i] = 0.25;
            r.centre[i] = (s >> i & 1) ? 0.75 : 0.25;
        }
        apply_rule(f, dims, r);
        split(f, dims, r, regions + 2 * s);
        // The cell itself and its two halves, three rule applications. This first pass runs
        // whatever the budget: 8 * 3 * 33 = 792 evaluations in three dimensions.
        out.evaluations += 3 * per_region;
    }
    int count = 2 * first;
    double total[MAX_COMPONENTS];
    double error[MAX_COMPONENTS];
    // The totals must exist before the priorities, which are measured relative to them.
    sum_regions(f, regions, count, total, error);
    for (int k = 0; k < count; ++k)
        regions[k].priority = priority(f, regions[k], total);
    // Grows the heap one entry at a time; entries before k already form one.
    for (int k = 1; k < count; ++k)
        sift_up(regions, k);
    int steps = 0;
    for (;;) {
        bool done = within_tolerance(f, total, error, settings.tolerance);
        // Running sums drift as regions are replaced: they are formed anew
        // now and then, and always before the result is accepted.
        if (done || ++steps % 32 == 0) {
            sum_regions(f, regions, count, total, error);
            done = within_tolerance(f, total, error, settings.tolerance);
        }
        if (done) {
            out.converged = true;
            break;
        }
        // A split replaces one region by two, hence one more slot. Stopping here leaves converged
        // false but still returns the best estimate so far.
        if (out.evaluations + 2 * per_region > settings.max_evaluations || count + 1 > capacity)
            break;
        // Copied out first because the last region takes over the root's slot.
        const Region parent = regions[0];
        regions[0] = regions[--count];
        sift_down(regions, count, 0);
        Region halves[2];
        split(f, dims, parent, halves);
        out.evaluations += 2 * per_region;
        // Swaps the parent's share for that of its halves, which spares a full sum on each step.
        for (int c = 0; c < f.components; ++c) {
            total[c] += halves[0].value[c] + halves[1].value[c] - parent.value[c];
            error[c] += halves[0].error[c] + halves[1].error[c] - parent.error[c];
        }
        for (Region &h : halves) {
            // Uses the totals just updated, so this must follow the loop above.
            h.priority = priority(f, h, total);
            regions[count] = h;
            sift_up(regions, count++);
        }
    }
    // Both ways out of the loop pass here, so the returned sums match the final regions without
    // drift.
    sum_regions(f, regions, count, total, error);
    for (int c = 0; c < f.components; ++c) {
        out.value[c] = total[c];
        out.error[c] = error[c];
    }
    out.regions = count;
    return out;
}

// Rebuilds the points from centre and half-width alone, without evaluating the integrand.
void visit_rule_points(const Region &region, int dims, PointVisitor visit, void *context) {
    RulePoint points[MAX_RULE_POINTS];
    const int n = rule_points(region, dims, points);
    for (int k = 0; k < n; ++k)
        visit(context, points[k].u, points[k].high);
}

} // namespace rpcalc::volume
