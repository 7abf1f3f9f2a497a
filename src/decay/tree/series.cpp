// The tree's Taylor series at t = 0, formed on first use, and its two
// evaluation forms.
#include "decay/tree/forms.h"
#include "decay/tree/steps.h"

#include <algorithm>
#include <cmath>

namespace rpcalc::decay::tree {

namespace {

// Forms the series of member i and of every member above it that lacks one:
// a member's series needs only its parents'. Members in order, each from its
// parents' series; per branch the factor 2^((scale_p - scale_i)(k - 1))
// grows step by step (powers of two: exact until it underflows). The terms
// are formed power by power across the members in hand, so that members
// that do not feed each other overlap; each member's terms are the same
// products in the same order as when formed alone.
void prepare_series(TreeWorkspace &ws, int member) {
    for (int j = 0; j <= member; ++j)
        ws.caches.series_needed[j] = false;
    ws.caches.series_needed[member] = true;
    int count = 0;
    for (int j = member; j >= 0; --j) {
        if (!ws.caches.series_needed[j] || ws.caches.series_ready[j]) continue;
        ws.caches.series_pending[count++] = j;
        for (int s = ws.shape.in_start[j]; s < ws.shape.in_start[j + 1]; ++s)
            ws.caches.series_needed[ws.shape.in_from[s]] = true;
    }
    // Pending members were listed from the bottom: reverse to member order.
    std::reverse(ws.caches.series_pending, ws.caches.series_pending + count);
    for (int c = 0; c < count; ++c) {
        const int i = ws.caches.series_pending[c];
        const int e = ws.shape.series_scale[i];
        ws.caches.series_own[i] = std::ldexp(ws.shape.rate[ws.shape.member_rate[i]], -e);
        for (int s = ws.shape.in_start[i]; s < ws.shape.in_start[i + 1]; ++s) {
            const int p = ws.shape.in_from[s];
            ws.caches.series_feed[s] = dd::two_product(
                ws.shape.in_fraction[s], std::ldexp(ws.shape.rate[ws.shape.member_rate[p]], -e));
            ws.caches.series_step[s] = std::ldexp(1.0, ws.shape.series_scale[p] - e);
            ws.caches.series_power[s] = 1.0;
        }
        ws.caches.series[i][0] = dd::from(i == 0 ? 1.0 : 0.0);
    }
    const auto form_term = [&ws](int i, int k) {
        DoubleDouble sum = dd::negate(dd::mul(ws.caches.series[i][k - 1], ws.caches.series_own[i]));
        for (int s = ws.shape.in_start[i]; s < ws.shape.in_start[i + 1]; ++s) {
            const DoubleDouble &b = ws.caches.series[ws.shape.in_from[s]][k - 1];
            const double power = ws.caches.series_power[s];
            sum = dd::add(sum, dd::mul({b.hi * power, b.lo * power}, ws.caches.series_feed[s]));
            ws.caches.series_power[s] = power * ws.caches.series_step[s];
        }
        ws.caches.series[i][k] = dd::div(sum, static_cast<double>(k));
    };
    if constexpr (FAST_PATHS) {
        for (int k = 1; k < TREE_SERIES_TERMS; ++k) {
            for (int c = 0; c < count; ++c)
                form_term(ws.caches.series_pending[c], k);
        }
    } else {
        // Each member alone, after the members above it.
        for (int c = 0; c < count; ++c) {
            for (int k = 1; k < TREE_SERIES_TERMS; ++k)
                form_term(ws.caches.series_pending[c], k);
        }
    }
    for (int c = 0; c < count; ++c)
        ws.caches.series_ready[ws.caches.series_pending[c]] = true;
}

} // namespace

// The Taylor coefficients of every member at t = 0, a_k = d^k N / dt^k, from
// the decay equations (a_k(i) = sum over branches f lambda_p a_(k-1)(p) -
// lambda_i a_(k-1)(i)), kept as a_k / (k! L_i^k) with L_i = 2^scale_i at
// least every decay constant above i, so that nothing overflows and the
// powers of two between members are exact.
void scale_series(TreeWorkspace &ws) {
    for (int i = 0; i < ws.shape.member_count; ++i) {
        double fastest = ws.shape.rate[ws.shape.member_rate[i]];
        for (int s = ws.shape.in_start[i]; s < ws.shape.in_start[i + 1]; ++s)
            fastest = std::max(fastest, ws.shape.fastest_rate[ws.shape.in_from[s]]);
        ws.shape.fastest_rate[i] = fastest;
        int exponent = 0;
        if (fastest > 0.0) exponent = exponent_of(fastest);
        ws.shape.series_scale[i] = exponent;
        ws.caches.series_ready[i] = false;
    }
}

// The early-time series in doubles, where its terms do not cancel much.
Cell evaluate_series_double(TreeWorkspace &ws, int i, double t_s) {
    const double u = std::ldexp(t_s, ws.shape.series_scale[i]);
    if (!(u <= SERIES_U_LIMIT)) return {0.0, INFINITY};
    if (!ws.caches.series_ready[i]) prepare_series(ws, i);
    double sum = 0.0;
    double bound = 0.0;
    for (int k = TREE_SERIES_TERMS - 1; k >= 0; --k) {
        sum = sum * u + ws.caches.series[i][k].hi;
        bound = bound * u + std::fabs(ws.caches.series[i][k].hi);
    }
    const double tail =
        std::fabs(ws.caches.series[i][TREE_SERIES_TERMS - 1].hi) * std::pow(u, TREE_SERIES_TERMS);
    return {sum, 4.0 * EPSILON * TREE_SERIES_TERMS * bound + tail};
}

Cell evaluate_series(TreeWorkspace &ws, int i, double t_s) {
    const double u = std::ldexp(t_s, ws.shape.series_scale[i]);
    if (!(u <= SERIES_U_LIMIT)) return {0.0, INFINITY};
    if (!ws.caches.series_ready[i]) prepare_series(ws, i);
    DoubleDouble sum = dd::from(0.0);
    double bound = 0.0;
    for (int k = TREE_SERIES_TERMS - 1; k >= 0; --k) {
        sum = dd::add(dd::mul(sum, u), ws.caches.series[i][k]);
        bound = bound * u + std::fabs(ws.caches.series[i][k].hi);
    }
    // The omitted tail is below the last term kept times u / (1 - u / K).
    const double tail =
        std::fabs(ws.caches.series[i][TREE_SERIES_TERMS - 1].hi) * std::pow(u, TREE_SERIES_TERMS);
    return {sum.hi, DD_EPSILON * TREE_SERIES_TERMS * bound + tail};
}

} // namespace rpcalc::decay::tree
