// Globally adaptive quadrature of a vector integrand over the unit interval,
// square or cube.
//
// Rules: Gauss-Kronrod 7-15 in one dimension; the Genz-Malik rule of degree 7
// with its embedded rule of degree 5 in two and three dimensions (17 and 33
// points). A region's error is the difference between the two rules: an
// estimate of the lower rule's error, while its value is the higher rule's,
// so that the estimate errs on the safe side for smooth integrands. The
// region with the largest error relative to the running total is split in
// two across its middle, along the axis whose fourth difference is the
// largest (Genz-Malik) or its only axis (Gauss-Kronrod). A split also checks
// the parent's estimate: where the parent's value differs from the sum of its
// halves' by more than its estimated error, the two rules agreed by chance
// (a feature neither resolved), and the halves' errors are inflated by the
// same factor. Every region of the first partition (the cube halved along
// each axis) is split once so checked before any result is accepted. This
// goes on until every checked
// component's summed error is within the relative tolerance of its total or
// the evaluation budget or the region store runs out. A singular point of an
// integrable integrand (a dose point on a body's surface) is isolated by
// splitting toward it. No heap: the regions live in the caller's array.
#pragma once

#include <cstdint>

namespace rpcalc::volume {

inline constexpr int MAX_COMPONENTS = 12;
inline constexpr int MAX_RULE_POINTS = 33;

// values[0 .. components - 1] of the integrand at u[0 .. dims - 1].
using IntegrandFunction = void (*)(const void *context, const double *u, double *values);

struct Integrand {
    IntegrandFunction evaluate;
    const void *context;
    int components; // 1..MAX_COMPONENTS
    int checked;    // the first `checked` components must meet the tolerance
};

struct Region {
    double centre[3];
    double half[3];
    double value[MAX_COMPONENTS];
    double error[MAX_COMPONENTS]; // the rules' difference, times inflation
    double rule_error[MAX_COMPONENTS];
    double inflation;
    double priority;
    int split_axis;
};

struct CubatureSettings {
    double tolerance;        // relative, > 0
    int64_t max_evaluations; // budget of integrand evaluations
};

struct CubatureResult {
    double value[MAX_COMPONENTS];
    double error[MAX_COMPONENTS];
    int64_t evaluations;
    int regions;    // regions in the final partition
    bool converged; // every checked component within the tolerance
};

// The points of one rule application. Each point's weight is that of the
// degree-7 (or Kronrod) rule times the region's volume.
int rule_point_count(int dims);

// Integrates over [0, 1]^dims (dims 1..3) with regions[0 .. capacity - 1] as
// the store; capacity must be at least 2^dims. The final partition stays in
// regions[0 .. result.regions - 1].
CubatureResult integrate(const Integrand &f, int dims, const CubatureSettings &settings,
                         Region *regions, int capacity);

// Calls visit(context, u, weight) for every point of the high rule of the
// region, as integrate() weighs them: the per-point work of a second pass
// over a final partition.
using PointVisitor = void (*)(void *context, const double *u, double weight);
void visit_rule_points(const Region &region, int dims, PointVisitor visit, void *context);

} // namespace rpcalc::volume
