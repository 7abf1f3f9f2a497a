// Checks of the double-double arithmetic, shared by the unit test and by a
// plain program that the Windows step runs under wine (where fma is a
// software routine and the compiler's code generation differs).
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "decay/double_double.h"

namespace rpcalc::test {

__extension__ typedef __int128 Int128;

struct DoubleDoubleReport {
    int checks = 0;
    int failures = 0;
    void expect(bool ok, const char *what, double a, double b) {
        ++checks;
        if (ok) return;
        ++failures;
        std::printf("FAILED %s (%.17g, %.17g)\n", what, a, b);
    }
};

// Integers below 2^53 from a fixed linear congruential sequence, so that the
// exact sums and products are known in 128-bit integer arithmetic.
inline double next_integer(uint64_t &state, int bits) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const uint64_t v = (state >> 11) >> (53 - bits);
    return static_cast<double>(v | 1u);
}

inline Int128 to_int(double v) {
    return static_cast<Int128>(v);
}

inline void check_double_double(DoubleDoubleReport &report) {
    namespace dd = rpcalc::decay::dd;
    uint64_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        const int bits_a = 20 + i % 34;
        const int bits_b = 20 + (i / 34) % 34;
        const double a = next_integer(state, bits_a) * (i % 2 ? -1.0 : 1.0);
        const double b = next_integer(state, bits_b);
        const rpcalc::decay::DoubleDouble p = dd::two_product(a, b);
        report.expect(to_int(p.hi) + to_int(p.lo) == to_int(a) * to_int(b), "two_product exact", a,
                      b);
        // The same product scaled by powers of two, far above the splitter's
        // range and far below 1: both parts scale exactly.
        // (The second pair puts a above 2^996, where the split rescales.)
        const int scalings[][2] = {{-300, 40}, {960, -60}};
        for (const auto &e : scalings) {
            const rpcalc::decay::DoubleDouble q =
                dd::two_product(std::ldexp(a, e[0]), std::ldexp(b, e[1]));
            report.expect(q.hi == std::ldexp(p.hi, e[0] + e[1]) &&
                              q.lo == std::ldexp(p.lo, e[0] + e[1]),
                          "two_product scaled", a, b);
        }
        const double big = a * 1073741824.0; // a * 2^30: sums with carries
        const rpcalc::decay::DoubleDouble s = dd::two_sum(big, b);
        report.expect(to_int(s.hi) + to_int(s.lo) == to_int(big) + to_int(b), "two_sum exact", big,
                      b);
        report.expect(std::fabs(s.lo) <= std::ldexp(std::fabs(s.hi), -53), "two_sum normalised",
                      big, b);
    }
    // exp(-x) against 50-digit values (mpmath, of the exact doubles given),
    // split into a double and the double of the remainder. The argument
    // reduction by k ln 2 leaves about k * 1e-33, so the bound grows with x.
    struct ExpCase {
        double x_hi, x_lo, hi, lo;
    };
    const ExpCase cases[] = {
        {1.0, 0.0, 0.36787944117144233, -1.2428753672788363e-17},
        {0.5, 0.0, 0.6065306597126334, -6.593178415491414e-19},
        {10.0, 0.0, 4.5399929762484854e-05, -2.637554055327531e-21},
        {100.0, 0.0, 3.720075976020836e-44, -1.5705024907732008e-60},
        {600.0, 0.0, 2.6503965530043108e-261, 6.377342817491395e-278},
        {1e-5, 0.0, 0.9999900000499998, 5.730256126450165e-18},
        {0.34657359027997264, 0.0, 0.7071067811865476, -4.013739792746569e-17},
        {3.0, 1e-21, 0.049787068367863944, -1.4831887562078046e-18},
    };
    for (const ExpCase &c : cases) {
        const rpcalc::decay::DoubleDouble e = dd::exp_negative({c.x_hi, c.x_lo});
        const double error = std::fabs((e.hi - c.hi) + (e.lo - c.lo));
        const double bound = 1e-30 * (1.0 + c.x_hi / 100.0) * c.hi;
        report.expect(error <= bound, "exp_negative to 1e-30 (1 + x / 100)", c.x_hi, error / c.hi);
    }
    report.expect(dd::exp_negative({0.0, 0.0}).hi == 1.0, "exp_negative(0) is 1", 0.0, 0.0);
    report.expect(dd::exp_negative({800.0, 0.0}).hi == 0.0, "exp_negative underflows to 0", 800.0,
                  0.0);
    // Division and multiplication undo each other to double-double precision.
    const rpcalc::decay::DoubleDouble third = dd::div(dd::from(1.0), dd::from(3.0));
    const rpcalc::decay::DoubleDouble one = dd::mul(third, 3.0);
    report.expect(std::fabs((one.hi - 1.0) + one.lo) <= 1e-32, "1/3 * 3", one.hi, one.lo);
}

} // namespace rpcalc::test
