// Upper bounds of ln B over depth intervals: at every depth of a dense sweep
// (the interval nodes, just below them and between them) no medium's
// factor, by the G-P form as buildup_ln_at evaluates it, lies above its
// bound, for every built-in medium and equivalent-Z mixtures at energies on,
// between and outside the tabulated rows; the bounds are tight enough to
// tell water's factor from iron's; none beyond the fitted depth.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "shielding/equivalent_z.h"
#include "shielding/gp_bounds.h"

namespace {

using namespace rpcalc::shielding;

constexpr double ENERGIES[] = {10e3,   15e3, 20e3, 31.817e3, 88e3, 100e3, 283.5e3, 661.657e3,
                               1173e3, 1e6,  2e6,  2.5057e6, 8e6,  15e6,  18e6};

Composition parts(std::initializer_list<MaterialPart> list) {
    Composition c{};
    for (const MaterialPart &p : list)
        c.parts[c.count++] = p;
    return c;
}

// Depths from 2^-12 to 40 mfp: every eighth-octave node, the double just below
// it, and points between.
std::vector<double> depths() {
    std::vector<double> out;
    for (int e = -12; e <= 5; ++e)
        for (int j = 0; j < 8; ++j) {
            const double node = std::ldexp(1.0 + j / 8.0, e);
            if (node > 40) break;
            out.push_back(node);
            out.push_back(std::nextafter(node, 0.0));
            for (int k = 1; k < 8; ++k)
                out.push_back(node * (1.0 + k / 64.0));
        }
    out.push_back(40.0);
    return out;
}

// Checks the bounds of one resolution over the sweep; returns the depths checked.
int check_bounds(BuildupAtEnergy b, const char *what, double energy) {
    std::vector<double> upper(DEPTH_INTERVAL_COUNT);
    clear_depth_bounds(upper.data());
    int checked = 0;
    for (double x : depths()) {
        if (x > 40) continue;
        unsigned notes = 0u;
        const double ln_b = buildup_ln_at(b, x, notes);
        const double u = buildup_ln_upper(b, x, upper.data());
        EXPECT_LE(ln_b, u) << what << " at " << energy << " eV, " << x << " mfp";
        ++checked;
    }
    return checked;
}

TEST(GpBounds, NoFactorLiesAboveItsBoundAtAnyDepthOfItsInterval) {
    const Composition concrete = parts({{1, 0.0056},
                                        {8, 0.498},
                                        {11, 0.0171},
                                        {13, 0.0457},
                                        {14, 0.315},
                                        {19, 0.0192},
                                        {20, 0.0829},
                                        {26, 0.0124}});
    const Composition lead_glass = parts({{8, 0.156}, {14, 0.08}, {82, 0.764}});
    for (double e : ENERGIES) {
        for (int m = 0; m < gp_medium_count(); ++m) {
            const BuildupAtEnergy b = gp_at_energy(m, e);
            ASSERT_EQ(b.status, rpcalc::core::Status::ok);
            EXPECT_GT(check_bounds(b, gp_medium_name(m), e), 1000);
        }
        for (const Composition *c : {&concrete, &lead_glass}) {
            const BuildupAtEnergy b = equivalent_z_at_energy(*c, e);
            ASSERT_EQ(b.status, rpcalc::core::Status::ok);
            check_bounds(b, "mixture", e);
        }
    }
}

TEST(GpBounds, TightEnoughToTellWaterFromIronAndNoneBeyondTheFit) {
    const int water = find_gp_medium("water").value;
    const int iron = find_gp_medium("iron").value;
    for (double e : {31.817e3, 661.657e3}) {
        BuildupAtEnergy w = gp_at_energy(water, e);
        const BuildupAtEnergy fe = gp_at_energy(iron, e);
        std::vector<double> upper(DEPTH_INTERVAL_COUNT);
        clear_depth_bounds(upper.data());
        int decided = 0;
        int total = 0;
        for (double x : depths()) {
            // Below about 0.07 mfp at 662 keV the two factors cross.
            if (x < 0.1) continue;
            unsigned notes = 0u;
            decided += buildup_ln_upper(fe, x, upper.data()) < buildup_ln_at(w, x, notes);
            ++total;
        }
        EXPECT_GT(decided, 0.95 * total) << e;
        const double inf = std::numeric_limits<double>::infinity();
        for (double x : {0.0, -1.0, 40.5, 1e3, std::nan("")})
            EXPECT_EQ(buildup_ln_upper(fe, x, upper.data()), inf) << x;
    }
}

} // namespace
