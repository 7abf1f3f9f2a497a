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
    // The same against more 50-digit values (mpmath, of the exact doubles
    // given; the same split), to 1e-31 of the value: the reduction by steps
    // of ln 2 / 256 leaves no error growing with x. Where the value's low
    // part is subnormal (x above about 670) the pair cannot hold it closer
    // than the smallest subnormals, so two of them are allowed besides. The
    // rows: three arguments where exp_negative once missed its 1e-30
    // (1 + x / 100); tiny x; x halfway between two reduction steps (k + 1/2)
    // ln 2 / 256 for k = 0, 1, 100000, 275000; and the underflow edge, where
    // 2^-m is no normal double (x above 709.09) or the value is subnormal.
    const ExpCase more_cases[] = {
        {284.4947412942359, 5.322269573015294e-16, 2.789354583591329e-124, -7.69166884829451e-141},
        {565.7874013049683, -1.8067374422523542e-14, 1.9127300586086045e-246,
         1.0631006770025622e-262},
        {141.9673504615748, 7.17923596187822e-15, 2.2098514676348685e-62, 1.1390583939694174e-78},
        {1e-300, 0.0, 1.0, 0.0},
        {0.0013538030870311431, 0.0, 0.9986471128909702, -1.6346712683291234e-17},
        {0.004061409261093429, 1e-20, 0.9959468271073058, 5.2932623765819176e-17},
        {25.0, -1.1e-15, 1.3887943864964035e-11, 4.34758840523254e-28},
        {270.7619712093157, 1.3e-14, 2.567852031362595e-118, 5.380860379295145e-135},
        {744.5930516702158, 0.0, 5e-324, -0.0},
        {512.0, 0.0, 4.377491037053051e-223, 2.706079830228623e-239},
        {680.0, 3.1e-14, 4.7835718970303866e-296, -4.59667391e-315},
        {700.0, 0.0, 9.85967654375977e-305, 8.5e-322},
        {708.0, 0.0, 3.307553003638408e-308, 0.0},
        {709.5, 0.0, 7.38014831401258e-309, -0.0},
        {720.0, 0.0, 2.0322308024e-313, 0.0},
        {740.0, 0.0, 4.2e-322, -0.0},
        {745.0, 0.0, 5e-324, -0.0},
        {745.2, 0.0, 0.0, 0.0},
    };
    for (const ExpCase &c : more_cases) {
        const rpcalc::decay::DoubleDouble e = dd::exp_negative({c.x_hi, c.x_lo});
        const double error = std::fabs((e.hi - c.hi) + (e.lo - c.lo));
        report.expect(error <= 1e-31 * c.hi + 0x1p-1073, "exp_negative to 1e-31", c.x_hi, error);
    }
    // Across [0, 746] in steps of 1/64, through the subnormal values and the
    // underflow: finite, not negative, normalised, and never growing with x.
    {
        double first_wrong = -1.0;
        double previous = 2.0;
        for (int i = 0; i <= 746 * 64; ++i) {
            const double x = i / 64.0;
            const rpcalc::decay::DoubleDouble e = dd::exp_negative({x, 0.0});
            const bool ok = std::isfinite(e.hi) && std::isfinite(e.lo) && e.hi >= 0.0 &&
                            e.hi <= previous &&
                            std::fabs(e.lo) <= std::fmax(std::fabs(e.hi) * 0x1p-52, 0x1p-1074);
            if (!ok && first_wrong < 0.0) first_wrong = x;
            previous = e.hi;
        }
        report.expect(first_wrong < 0.0, "exp_negative finite and falling over [0, 746]",
                      first_wrong, 0.0);
    }
    // The table behind exp_negative, 2^(-j / 256): entries against 50-digit
    // values (mpmath's 2 ** (-mpf(j) / 256), split as above) to 1e-32, and
    // every entry through 2^(-j / 256) 2^(-(256 - j) / 256) = 1/2 and
    // 2^(-1 / 256) 2^(-j / 256) = 2^(-(j + 1) / 256), to 6e-32: the double-
    // double product itself rounds by up to about 4 2^-106 (5e-32).
    struct TableCase {
        int j;
        double hi, lo;
    };
    const TableCase table_cases[] = {
        {1, 0.9972960560854701, 8.954855176001323e-18},
        {37, 0.904673269685516, -4.516320701225015e-17},
        {100, 0.7627990753722692, -5.5124708561712805e-17},
        {128, 0.7071067811865476, -4.833646656726457e-17},
        {201, 0.5802891060137494, -1.630520102708697e-17},
        {255, 0.5013556375251013, -1.818307964346132e-17},
    };
    static_assert(dd::EXP_TABLE_STEPS == 256);
    for (const TableCase &c : table_cases) {
        const rpcalc::decay::DoubleDouble t = dd::exp_table_entry(c.j);
        const double error = std::fabs((t.hi - c.hi) + (t.lo - c.lo));
        report.expect(error <= 1e-32 * c.hi, "exp table against 2^(-j / 256)", c.j, error);
    }
    report.expect(dd::exp_table_entry(0).hi == 1.0 && dd::exp_table_entry(0).lo == 0.0,
                  "exp table starts at 1", 0.0, 0.0);
    for (int j = 1; j < dd::EXP_TABLE_STEPS; ++j) {
        const rpcalc::decay::DoubleDouble half =
            dd::mul(dd::exp_table_entry(j), dd::exp_table_entry(dd::EXP_TABLE_STEPS - j));
        report.expect(std::fabs((half.hi - 0.5) + half.lo) <= 6e-32 * 0.5,
                      "exp table: 2^(-j / 256) 2^(-(256 - j) / 256) = 1/2", j, half.hi - 0.5);
        if (j + 1 == dd::EXP_TABLE_STEPS) continue;
        const rpcalc::decay::DoubleDouble next =
            dd::mul(dd::exp_table_entry(1), dd::exp_table_entry(j));
        const rpcalc::decay::DoubleDouble expected = dd::exp_table_entry(j + 1);
        report.expect(
            std::fabs((next.hi - expected.hi) + (next.lo - expected.lo)) <= 6e-32 * expected.hi,
            "exp table: 2^(-1 / 256) 2^(-j / 256) = 2^(-(j + 1) / 256)", j, next.hi - expected.hi);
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
