#include "shielding/gp_bounds.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

namespace rpcalc::shielding {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr int PER_OCTAVE = 8;
constexpr int LOWEST_EXPONENT = -8;
constexpr double LOWEST_NODE = 0x1p-8;
// Where a bound is given: K at least CLEARANCE from 0 and from 1, the terms
// summed into K at most MAX_CANCELLATION times that distance, b - 1 at most
// MAX_B. There the form's rounding (K's relative to its distance from 1,
// carried into K^x at up to 40 mfp) stays below 1e-11 in ln B, far inside the
// widening.
constexpr double CLEARANCE = 1e-2;
constexpr double MAX_CANCELLATION = 100.0;
constexpr double MAX_B = 1e3;
constexpr double WIDENING = 1e-9;

int interval_of(double mfp) {
    if (mfp < LOWEST_NODE) return 0;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(mfp);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    const int eighth = static_cast<int>((bits >> 49) & 7);
    return 1 + (exponent - LOWEST_EXPONENT) * PER_OCTAVE + eighth;
}

void interval_ends(int i, double &x0, double &x1) {
    if (i == 0) {
        x0 = 0.0;
        x1 = LOWEST_NODE;
        return;
    }
    const int exponent = (i - 1) / PER_OCTAVE + LOWEST_EXPONENT;
    const int eighth = (i - 1) % PER_OCTAVE;
    x0 = std::ldexp(1.0 + eighth / 8.0, exponent);
    x1 = std::min(std::ldexp(1.0 + (eighth + 1) / 8.0, exponent), data::GP_FIT_DEPTH_MFP);
}

double widen(double ln_b) {
    return ln_b + WIDENING * (1.0 + std::fabs(ln_b));
}

// The true ln B of one row at most this over [x0, x1], or +inf.
double row_upper(const data::GpRow &row, double x0, double x1) {
    if (!(row.b >= 1.0 && row.b - 1.0 <= MAX_B) || !(row.xk > 0)) return INF;
    const double t2 = std::tanh(-2.0);
    const double p0 = std::pow(x0, row.a);
    const double p1 = std::pow(x1, row.a);
    if (!std::isfinite(p0) || !std::isfinite(p1)) return INF;
    const double g0 = (std::tanh(x0 / row.xk - 2.0) - t2) / (1.0 - t2);
    const double g1 = (std::tanh(x1 / row.xk - 2.0) - t2) / (1.0 - t2);
    const double c0 = row.c * p0;
    const double c1 = row.c * p1;
    const double d0 = row.d * g0;
    const double d1 = row.d * g1;
    const double k_min = std::min(c0, c1) + std::min(d0, d1);
    const double k_max = std::max(c0, c1) + std::max(d0, d1);
    const double from_one = k_min > 1.0 ? k_min - 1.0 : k_max < 1.0 ? 1.0 - k_max : 0.0;
    const double clearance = std::min(k_min, from_one);
    const double terms = std::max(std::fabs(c0), std::fabs(c1)) + 2.0 * std::fabs(row.d);
    if (!(clearance >= CLEARANCE) || !(terms <= MAX_CANCELLATION * clearance)) return INF;
    const double k = x0 >= 1.0 ? k_max : k_min;
    const double f = (std::pow(k, x1) - 1.0) / (k - 1.0);
    const double ln_b = std::log(1.0 + (row.b - 1.0) * f);
    return std::isfinite(ln_b) ? ln_b : INF;
}

double medium_upper(const BuildupAtEnergy &b, double x0, double x1) {
    const double hi = row_upper(b.rows[1], x0, x1);
    if (!b.interpolated || !std::isfinite(hi)) return widen(hi);
    const double lo = row_upper(b.rows[0], x0, x1);
    if (!std::isfinite(lo)) return INF;
    // ln B is lo's and hi's weighted by 1 - t and t, 0 <= t <= 1.
    return widen(lo + b.t * (hi - lo));
}

} // namespace

void clear_depth_bounds(double *upper) {
    for (int i = 0; i < DEPTH_INTERVAL_COUNT; ++i)
        upper[i] = std::numeric_limits<double>::quiet_NaN();
}

double buildup_ln_upper(const BuildupAtEnergy &b, double mfp, double *upper) {
    if (!(mfp > 0 && mfp <= data::GP_FIT_DEPTH_MFP) || !b.resolved || b.status != core::Status::ok)
        return INF;
    const int i = interval_of(mfp);
    if (std::isnan(upper[i])) {
        double x0 = 0.0;
        double x1 = 0.0;
        interval_ends(i, x0, x1);
        const double u = medium_upper(b, x0, x1);
        upper[i] = std::isnan(u) ? INF : u;
    }
    return upper[i];
}

} // namespace rpcalc::shielding
