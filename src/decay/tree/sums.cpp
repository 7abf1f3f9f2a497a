// The plain exponential sum, in doubles and in double-double.
#include "decay/tree/forms.h"

#include <cmath>

namespace rpcalc::decay::tree {

namespace {

DoubleDouble exp_dd(TreeWorkspace &ws, int r, double t_s) {
    if (!FAST_PATHS || ws.caches.exp_dd_stamp[r] != ws.caches.evaluation) {
        ws.caches.exp_rate_dd[r] = ws.shape.rate[r] == 0.0
                                       ? dd::from(1.0)
                                       : dd::exp_negative(dd::two_product(ws.shape.rate[r], t_s));
        ws.caches.exp_dd_stamp[r] = ws.caches.evaluation;
    }
    return ws.caches.exp_rate_dd[r];
}

} // namespace

// The plain sum, sum c t^k exp(-mu t). The factors come from the per-time
// slot tables, where a term whose exponential has underflowed has 0 (also
// where t^k or mu t overflow, and 0 * inf would make the sum NaN): no branch
// per term, and the terms of underflowed rates, which come last, are not
// visited.
Cell evaluate_plain(const TreeWorkspace &ws, int i) {
    double sum = 0.0, partial = 0.0, bound = 0.0, bound_x = 0.0;
    const int first = ws.shape.term_start[i];
    const int last = ws.shape.term_start[i + 1];
    const int live = ws.caches.live_rate_count;
    int q = first;
    for (; q < last && ws.shape.term_rate[q] < live; ++q) {
        const int slot = ws.shape.term_slot[q];
        const double factor = ws.caches.slot_factor[slot];
        const double c = ws.shape.term_coefficient[q];
        const double v = c * factor;
        sum += v;
        partial += std::fabs(sum);
        bound += std::fabs(v);
        bound_x += std::fabs(c) * ws.caches.slot_factor_x[slot];
    }
    const double coefficient_error =
        coefficient_error_of(ws, i, q, RELATIVE_TARGET * std::fabs(sum));
    // Each addition rounds by at most ulp/2 of the running sum it makes, and
    // each product, t^k and exp by up to three of its own term.
    const double rounding = partial + (3.0 + ws.shape.max_power) * bound + bound_x;
    return {sum, EPSILON * rounding + coefficient_error, DD_EPSILON * rounding + coefficient_error};
}

// The sum in double-double arithmetic. Terms so small that their double
// value's rounding stays below `tolerable` keep that value, which spares the
// double-double exponential of decay constants whose terms have died away.
Cell evaluate_double_double(TreeWorkspace &ws, int i, double t_s, const DoubleDouble *power_of_t,
                            double tolerable) {
    double coefficient_error = 0.0;
    double cheap_error = 0.0;
    double cheap_sum = 0.0;
    DoubleDouble sum = dd::from(0.0);
    double bound = 0.0;
    double bound_x = 0.0;
    const int first = ws.shape.term_start[i];
    const int last = ws.shape.term_start[i + 1];
    const double cheap_below =
        tolerable / ((8.0 + 2.0 * (last - first)) * EPSILON * (last - first));
    for (int q = first; q < last; ++q) {
        const int r = ws.shape.term_rate[q];
        const DoubleDouble factor = power_of_t[ws.shape.term_power[q]];
        const double plain = ws.shape.term_coefficient[q] * factor.hi * ws.caches.exp_rate[r];
        coefficient_error += ws.shape.term_error[q] * std::fabs(factor.hi * ws.caches.exp_rate[r]);
        if (std::fabs(plain) <= cheap_below) {
            // Summed in doubles: n of them round by at most n eps each.
            cheap_sum += plain;
            cheap_error +=
                (4.0 + last - first) * EPSILON * std::fabs(plain) * (1.0 + ws.caches.rate_time[r]);
            continue;
        }
        const DoubleDouble c = ws.shape.term_power[q] == 0
                                   ? ws.shape.term_coefficient_dd[q]
                                   : dd::mul(ws.shape.term_coefficient_dd[q], factor);
        const DoubleDouble v = dd::mul(c, exp_dd(ws, r, t_s));
        bound += std::fabs(v.hi);
        bound_x += std::fabs(v.hi) * ws.caches.rate_time[r];
        sum = dd::add(sum, v);
    }
    sum = dd::add(sum, dd::from(cheap_sum));
    const double terms = static_cast<double>(last - first + 8 + 4 * ws.shape.max_power);
    return {sum.hi, DD_EPSILON * (terms * bound + bound_x) + coefficient_error + cheap_error};
}

} // namespace rpcalc::decay::tree
