// Buildup of mixtures at their equivalent atomic number: a mixture of one G-P
// element is that element, water and the G-P data's concrete typed as mixtures
// against the G-P data's own water and concrete, the ratio from partial cross
// sections, the rule of the Compton band, the ends of the element range and
// the refused compositions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "data/equivalent_z_data.h"
#include "shielding/equivalent_z.h"

namespace {

using namespace rpcalc::shielding;
using rpcalc::core::Status;

Composition parts(std::initializer_list<MaterialPart> list) {
    Composition c{};
    for (const MaterialPart &p : list)
        c.parts[c.count++] = p;
    return c;
}

// Water (NIST's H2O) and the ordinary concrete the G-P coefficients were
// fitted for (NBS 04, mass fractions as in PNNL-15870 Rev. 1), by elements.
const Composition WATER = parts({{1, 0.111894}, {8, 0.888106}});
const Composition CONCRETE = parts({{1, 0.005558},
                                    {8, 0.498076},
                                    {11, 0.017101},
                                    {12, 0.002565},
                                    {13, 0.045746},
                                    {14, 0.315092},
                                    {16, 0.001283},
                                    {19, 0.019239},
                                    {20, 0.082941},
                                    {26, 0.012398}});

int medium_of_z(int z) {
    for (int m = 0; m < gp_medium_count(); ++m)
        if (rpcalc::data::GP_MEDIA[m].Z == z) return m;
    return -1;
}

constexpr double DEPTHS[] = {0.5, 1, 2, 3, 5, 7, 10, 15, 20};

// Energies of the grid and between them, eV.
std::vector<double> energies(double from_mev, double to_mev) {
    std::vector<double> out;
    for (int k = 0; k < rpcalc::data::EQZ_ENERGY_COUNT; ++k) {
        const double e = std::exp(rpcalc::data::EQZ_LN_E[k]);
        if (e < from_mev * (1 - 1e-12) || e > to_mev * (1 + 1e-12)) continue;
        out.push_back(e * 1e6);
        if (k + 1 < rpcalc::data::EQZ_ENERGY_COUNT) {
            const double next = std::exp(rpcalc::data::EQZ_LN_E[k + 1]);
            if (next <= to_mev * (1 + 1e-12)) out.push_back(std::sqrt(e * next) * 1e6);
        }
    }
    return out;
}

TEST(EquivalentZ, AMixtureOfOneElementIsThatElement) {
    // Away from the K edges of the heavy elements, where their ratios cross.
    for (int z : {4, 5, 6, 7, 8, 11, 13, 14, 20, 26, 29}) {
        const int medium = medium_of_z(z);
        ASSERT_GE(medium, 0) << z;
        const Composition c = parts({{z, 1.0}});
        for (double e : energies(0.015, 15)) {
            for (double x : DEPTHS) {
                const BuildupResult own = gp_buildup(medium, e, x);
                const BuildupResult eq = equivalent_z_buildup(c, e, x);
                EXPECT_NEAR(eq.factor, own.factor, 1e-12 * own.factor) << z << " " << e << " " << x;
            }
            // Halves of the element, and the element by two parts, are the same mixture.
            const BuildupResult whole = equivalent_z_buildup(c, e, 7);
            const BuildupResult halves = equivalent_z_buildup(parts({{z, 0.5}, {z, 0.5}}), e, 7);
            EXPECT_NEAR(halves.factor, whole.factor, 1e-12 * whole.factor);
        }
    }
}

struct Deviation {
    double low = 0;  // most negative eq / own - 1
    double high = 0; // most positive
    double energy_ev = 0;
    double depth = 0; // where |deviation| is largest
};

Deviation deviation_from(const Composition &mixture, const char *medium, double from_mev,
                         double to_mev) {
    Deviation w;
    const int m = find_gp_medium(medium).value;
    double largest = 0;
    for (double e : energies(from_mev, to_mev)) {
        for (double x : DEPTHS) {
            const double d =
                equivalent_z_buildup(mixture, e, x).factor / gp_buildup(m, e, x).factor - 1;
            w.low = std::min(w.low, d);
            w.high = std::max(w.high, d);
            if (std::fabs(d) > largest) {
                largest = std::fabs(d);
                w.energy_ev = e;
                w.depth = x;
            }
        }
    }
    return w;
}

// The G-P data's own water and concrete (fitted to transport results of the
// compounds) against their elements' coefficients at the equivalent Z, 0.5 to
// 20 mfp, bounded by the measured extremes (a change that makes them worse
// fails). Concrete stays within 5 % from 0.1 to 10 MeV (worst -2.66 % at
// 0.15 MeV, 15 mfp). Water does from 0.3 to 10 MeV (worst +3.31 % at 0.3 MeV,
// 20 mfp), not from 0.1 to 0.3 MeV: its ratio puts it at Z 7.50 at every
// energy from 0.03 to 0.8 MeV, where its own coefficients would need 7.55 to
// 7.63 between nitrogen's and oxygen's, and the mixture's factor lies up to
// 8.67 % above water's (0.15 MeV, 20 mfp) and 3.5 % below (0.2 MeV, 1 mfp).
// Below 0.1 MeV, where the photoelectric share leaves Z no doubt, the same gap
// gives up to +16.3 % (0.04 MeV, 20 mfp): a property of the rule, not of
// the Compton-dominated range.
TEST(EquivalentZ, WaterAndConcreteAsMixturesReproduceTheirOwnCoefficients) {
    const struct {
        const Composition *mixture;
        const char *medium;
        double from_mev, to_mev, low, high;
    } cases[] = {{&CONCRETE, "concrete", 0.1, 10, -0.0275, 0.0220},
                 {&WATER, "water", 0.3, 10, -0.0040, 0.0340},
                 {&WATER, "water", 0.1, 0.3, -0.0360, 0.0875},
                 {&WATER, "water", 0.015, 0.1, -0.0060, 0.1640}};
    for (const auto &c : cases) {
        const Deviation w = deviation_from(*c.mixture, c.medium, c.from_mev, c.to_mev);
        const std::string where = std::string(c.medium) + " at " +
                                  std::to_string(w.energy_ev / 1e6) + " MeV, " +
                                  std::to_string(w.depth) + " mfp";
        EXPECT_GE(w.low, c.low) << where;
        EXPECT_LE(w.high, c.high) << where;
    }
}

bool from_partials(const Composition &c, int k) {
    for (int i = 0; i < c.count; ++i)
        if (!rpcalc::data::EQZ_FROM_PARTIALS[c.parts[i].row][k]) return false;
    return true;
}

// With photoelectric and incoherent cross sections of one library the light
// elements' ratios are ordered as physics orders them (the photoelectric share
// per electron grows with Z), where the four-digit totals put carbon's above 1
// at 0.3 MeV; water's Z_eq is then steady where R is within 0.5 % of 1.
TEST(EquivalentZ, TheRatioFromPartialCrossSectionsIsOrderedAndSteady) {
    const int light[] = {4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 18, 19, 20, 26, 29};
    int with_partials = 0;
    double z_min = HUGE_VAL;
    double z_max = -HUGE_VAL;
    for (int k = 0; k < rpcalc::data::EQZ_ENERGY_COUNT; ++k) {
        const double e = std::exp(rpcalc::data::EQZ_LN_E[k]);
        const bool partials = e <= 0.8 * (1 + 1e-12);
        EXPECT_EQ(from_partials(WATER, k), partials) << e;
        if (!partials) continue;
        ++with_partials;
        double previous = 1.0;
        for (int z : light) {
            ASSERT_TRUE(rpcalc::data::EQZ_FROM_PARTIALS[z][k]) << z << " " << e;
            const double r = compton_ratio(parts({{z, 1.0}}), k).value;
            EXPECT_LT(r, previous) << z << " at " << e << " MeV";
            previous = r;
        }
        if (e >= 0.03) {
            z_min = std::min(z_min, equivalent_z(WATER, k).z);
            z_max = std::max(z_max, equivalent_z(WATER, k).z);
        }
    }
    EXPECT_EQ(with_partials, 15);
    EXPECT_LT(z_max - z_min, 0.05) << z_min << " .. " << z_max;
}

TEST(EquivalentZ, ZOfWaterAndConcreteAndTheComptonBand) {
    for (int k = 0; k < rpcalc::data::EQZ_ENERGY_COUNT; ++k) {
        const EquivalentZ w = equivalent_z(WATER, k);
        const EquivalentZ c = equivalent_z(CONCRETE, k);
        EXPECT_GT(w.z, 6.3) << k;
        EXPECT_LT(w.z, 7.8) << k;
        EXPECT_GT(c.z, 11) << k;
        EXPECT_LT(c.z, 14) << k;
        for (const EquivalentZ &q : {w, c}) {
            EXPECT_GE(q.z, rpcalc::data::EQZ_ELEMENTS[q.lower].Z);
            EXPECT_LE(q.z, rpcalc::data::EQZ_ELEMENTS[q.upper].Z);
            EXPECT_GE(q.weight, 0);
            EXPECT_LE(q.weight, 1);
        }
    }
    // Where R is from the four-digit totals and within the band of 1, it does
    // not decide: the Z of the nearest lower energy where it does. For water
    // that is 1 to 2 MeV, above 0.8 MeV and below the pair term's 1 %.
    int outside = -1;
    std::vector<double> in_band;
    for (int k = 0; k < rpcalc::data::EQZ_ENERGY_COUNT; ++k) {
        const double r = compton_ratio(WATER, k).value;
        ASSERT_GT(r, 0);
        if (1 - r >= COMPTON_BAND_SHARE || from_partials(WATER, k)) {
            outside = k;
        } else {
            ASSERT_GE(outside, 0);
            in_band.push_back(std::exp(rpcalc::data::EQZ_LN_E[k]));
            EXPECT_NEAR(equivalent_z(WATER, k).z, equivalent_z(WATER, outside).z, 1e-12);
        }
    }
    ASSERT_EQ(in_band.size(), 3u);
    EXPECT_NEAR(in_band[0], 1.0, 1e-12);
    EXPECT_NEAR(in_band[2], 2.0, 1e-12);
}

TEST(EquivalentZ, LighterThanTheLightestElementIsHeldThere) {
    const Composition hydrogen = parts({{1, 1.0}});
    const Composition polyethylene = parts({{1, 0.143716}, {6, 0.856284}});
    for (int k = 0; k < rpcalc::data::EQZ_ENERGY_COUNT; ++k) {
        const EquivalentZ h = equivalent_z(hydrogen, k);
        EXPECT_EQ(h.z, 4.0);
        EXPECT_TRUE(h.notes & EQUIVALENT_Z_HELD);
        const EquivalentZ pe = equivalent_z(polyethylene, k);
        EXPECT_GE(pe.z, 4.0);
        EXPECT_LT(pe.z, 6.0);
    }
    const BuildupResult b = equivalent_z_buildup(hydrogen, 1e6, 5);
    EXPECT_TRUE(b.notes & EQUIVALENT_Z_HELD);
    EXPECT_NEAR(b.factor, gp_buildup(find_gp_medium("beryllium").value, 1e6, 5).factor,
                1e-12 * b.factor);
}

TEST(EquivalentZ, EnergiesOutsideTheGridAndRefusedArguments) {
    const BuildupResult low = equivalent_z_buildup(WATER, 10e3, 3);
    EXPECT_TRUE(low.notes & BUILDUP_BELOW_TABLE);
    EXPECT_EQ(low.factor, equivalent_z_buildup(WATER, 15e3, 3).factor);
    const BuildupResult high = equivalent_z_buildup(WATER, 18e6, 3);
    EXPECT_TRUE(high.notes & BUILDUP_ABOVE_TABLE);
    EXPECT_EQ(high.factor, equivalent_z_buildup(WATER, 15e6, 3).factor);
    EXPECT_TRUE(equivalent_z_buildup(WATER, 1e6, 60).notes & BUILDUP_PAST_FIT_DEPTH);
    // Lead starts at 30 keV: a mixture of lead alone at 20 keV takes that row.
    const BuildupResult lead = equivalent_z_buildup(parts({{82, 1.0}}), 20e3, 1);
    EXPECT_TRUE(lead.notes & BUILDUP_BELOW_TABLE);
    EXPECT_NEAR(lead.factor, gp_buildup(find_gp_medium("lead").value, 20e3, 1).factor, 1e-12);
    for (double e : {0.0, -1.0, std::nan(""), HUGE_VAL})
        EXPECT_EQ(equivalent_z_buildup(WATER, e, 1).status, Status::energy_not_positive) << e;
    for (double x : {-1.0, std::nan(""), HUGE_VAL})
        EXPECT_EQ(equivalent_z_buildup(WATER, 1e6, x).status, Status::depth_out_of_table) << x;
    const Composition bad[] = {Composition{},      parts({{100, 1.0}}),        parts({{0, 1.0}}),
                               parts({{8, -0.1}}), parts({{8, std::nan("")}}), parts({{8, 0.0}})};
    for (const Composition &c : bad)
        EXPECT_EQ(equivalent_z_buildup(c, 1e6, 1).status, Status::bad_layer);
    EXPECT_EQ(compton_ratio(WATER, -1).status, Status::bad_grid_index);
    EXPECT_EQ(compton_ratio(WATER, rpcalc::data::EQZ_ENERGY_COUNT).status, Status::bad_grid_index);
}

} // namespace
