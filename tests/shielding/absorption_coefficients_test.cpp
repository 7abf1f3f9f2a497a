// Soft-tissue and dry-air energy-absorption coefficients: the stored rows and
// the lookup with its fit below 1 keV.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/attenuation_data.h"
#include "rpcalc.h"
#include "shielding/absorption_coefficients.h"

namespace {

using rpcalc::data::AIR_ABSORPTION_LN_E;
using rpcalc::data::AIR_ABSORPTION_LN_MU_EN;
using rpcalc::data::AIR_ABSORPTION_ROW_COUNT;
using rpcalc::data::TISSUE_ABSORPTION_LN_E;
using rpcalc::data::TISSUE_ABSORPTION_LN_MU_EN;
using rpcalc::data::TISSUE_ABSORPTION_ROW_COUNT;

// Stored rows that show the rounding to nine decimals, the edges and the last
// energy rounded up: compared exactly with the nine-decimal values of the NIST
// coefficients.
struct StoredRow {
    const char *what;
    const double *ln_e;
    const double *ln_mu_en;
    int row;
    double want_ln_e;
    double want_ln_mu_en;
};

const StoredRow STORED_ROWS[] = {
    {"tissue 1 keV", TISSUE_ABSORPTION_LN_E, TISSUE_ABSORPTION_LN_MU_EN, 0, -6.907755279,
     8.216358332},
    {"tissue Na edge below", TISSUE_ABSORPTION_LN_E, TISSUE_ABSORPTION_LN_MU_EN, 2, -6.838135937,
     8.032360148},
    {"tissue Na edge above", TISSUE_ABSORPTION_LN_E, TISSUE_ABSORPTION_LN_MU_EN, 3, -6.838135937,
     8.03592637},
    {"tissue 1 MeV", TISSUE_ABSORPTION_LN_E, TISSUE_ABSORPTION_LN_MU_EN, 37, 0.0, -3.482190541},
    {"tissue 20 MeV", TISSUE_ABSORPTION_LN_E, TISSUE_ABSORPTION_LN_MU_EN,
     TISSUE_ABSORPTION_ROW_COUNT - 1, 2.995732274, -4.296215978},
    {"air 1 keV", AIR_ABSORPTION_LN_E, AIR_ABSORPTION_LN_MU_EN, 0, -6.907755279, 8.188411308},
    {"air Ar edge below", AIR_ABSORPTION_LN_E, AIR_ABSORPTION_LN_MU_EN, 4, -5.74369863,
     4.890349128},
    {"air Ar edge above", AIR_ABSORPTION_LN_E, AIR_ABSORPTION_LN_MU_EN, 5, -5.74369863,
     4.983606622},
    {"air 1 MeV", AIR_ABSORPTION_LN_E, AIR_ABSORPTION_LN_MU_EN, 26, 0.0, -3.579487077},
    {"air 20 MeV", AIR_ABSORPTION_LN_E, AIR_ABSORPTION_LN_MU_EN, AIR_ABSORPTION_ROW_COUNT - 1,
     2.995732274, -4.334379981},
};

TEST(AbsorptionTables, RowCounts) {
    EXPECT_EQ(TISSUE_ABSORPTION_ROW_COUNT, 49);
    EXPECT_EQ(AIR_ABSORPTION_ROW_COUNT, 38);
}

TEST(AbsorptionTables, TellingRowsAreStoredExactly) {
    for (const StoredRow &r : STORED_ROWS) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.ln_e[r.row], r.want_ln_e);
        EXPECT_EQ(r.ln_mu_en[r.row], r.want_ln_mu_en);
    }
}

TEST(AbsorptionTables, LastEnergyHoldsExactly20MeV) {
    // ln 20 = 2.99573227355..., so the rounded-up last row keeps 20 MeV inside.
    EXPECT_LT(std::log(20e6 / 1e6), TISSUE_ABSORPTION_LN_E[TISSUE_ABSORPTION_ROW_COUNT - 1]);
    EXPECT_LT(std::log(20e6 / 1e6), AIR_ABSORPTION_LN_E[AIR_ABSORPTION_ROW_COUNT - 1]);
}

TEST(AbsorptionTables, EnergiesAscendWithEdgesAsPairs) {
    const struct {
        const double *ln_e;
        int count;
        int edges;
    } tables[] = {{TISSUE_ABSORPTION_LN_E, TISSUE_ABSORPTION_ROW_COUNT, 5},
                  {AIR_ABSORPTION_LN_E, AIR_ABSORPTION_ROW_COUNT, 1}};
    for (const auto &t : tables) {
        int edges = 0;
        for (int i = 1; i < t.count; ++i) {
            ASSERT_LE(t.ln_e[i - 1], t.ln_e[i]) << "row " << i;
            if (t.ln_e[i - 1] == t.ln_e[i]) {
                ++edges;
                ASSERT_TRUE(i + 1 < t.count && t.ln_e[i + 1] > t.ln_e[i]) << "row " << i;
            }
        }
        EXPECT_EQ(edges, t.edges);
    }
}

// Export values; tolerance half a unit of the last digit quoted.
struct AbsorptionCase {
    const char *what;
    double (*coefficient)(double);
    double energy_ev;
    double want;
    double tolerance;
};

class AbsorptionLookup : public testing::TestWithParam<AbsorptionCase> {};

TEST_P(AbsorptionLookup, GivesTheCoefficient) {
    const AbsorptionCase &c = GetParam();
    EXPECT_NEAR(c.coefficient(c.energy_ev), c.want, c.tolerance) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    TissueAndAir, AbsorptionLookup,
    testing::Values(
        AbsorptionCase{"tissue 0 eV", GETABSORB, 0.0, -9.0, 0.0},
        AbsorptionCase{"air -1 eV", GETEXPOSURE, -1.0, -9.0, 0.0},
        AbsorptionCase{"tissue 100 eV fit", GETABSORB, 100.0, 427490.8, 0.05},
        AbsorptionCase{"air 100 eV fit", GETEXPOSURE, 100.0, 427490.8, 0.05},
        AbsorptionCase{"tissue 500 eV fit", GETABSORB, 500.0, 20037.7, 0.05},
        AbsorptionCase{"air 500 eV fit", GETEXPOSURE, 500.0, 20037.7, 0.05},
        AbsorptionCase{"tissue 999 eV fit", GETABSORB, 999.0, 3699.8, 0.05},
        AbsorptionCase{"air 999 eV fit", GETEXPOSURE, 999.0, 3699.8, 0.05},
        AbsorptionCase{"tissue 999.999 eV fit", GETABSORB, 999.999, 3690.3, 0.05},
        AbsorptionCase{"tissue 1 keV", GETABSORB, 1000.0, 3701.0, 0.05},
        AbsorptionCase{"air 1 keV", GETEXPOSURE, 1000.0, 3599.0, 0.05},
        AbsorptionCase{"tissue at the Na edge: below value", GETABSORB, 1072.1, 3079.0, 0.05},
        AbsorptionCase{"tissue just above the Na edge", GETABSORB, 1072.2, 3089.2, 0.05},
        AbsorptionCase{"tissue 662 keV", GETABSORB, 662e3, 0.032271, 5e-7},
        AbsorptionCase{"air 662 keV", GETEXPOSURE, 662e3, 0.029285, 5e-7},
        AbsorptionCase{"tissue 1 MeV", GETABSORB, 1e6, 0.03074, 5e-9},
        AbsorptionCase{"air 1 MeV", GETEXPOSURE, 1e6, 0.02789, 5e-9},
        AbsorptionCase{"tissue 20 MeV", GETABSORB, 20e6, 0.01362, 5e-9},
        AbsorptionCase{"air 20 MeV", GETEXPOSURE, 20e6, 0.01311, 5e-9},
        AbsorptionCase{"tissue 20.0001 MeV", GETABSORB, 20.0001e6, -9.0, 0.0},
        AbsorptionCase{"air 20.0001 MeV", GETEXPOSURE, 20.0001e6, -9.0, 0.0}));

// At an edge energy itself the search stops at the below-edge row only when
// ln(E / 1 MeV) is not above the stored nine-decimal value; where rounding
// put the stored value below it, the above-edge row answers. The published
// below and above values of each edge (NIST, 4 digits).
struct EdgeCase {
    const char *what;
    double (*coefficient)(double);
    double energy_ev;
    double below;
    double above;
};

class AbsorptionEdges : public testing::TestWithParam<EdgeCase> {};

TEST_P(AbsorptionEdges, TakeTheSideTheStoredEnergyGives) {
    const EdgeCase &c = GetParam();
    const double *ln_e = c.coefficient == GETABSORB ? TISSUE_ABSORPTION_LN_E : AIR_ABSORPTION_LN_E;
    const int count =
        c.coefficient == GETABSORB ? TISSUE_ABSORPTION_ROW_COUNT : AIR_ABSORPTION_ROW_COUNT;
    const double d = std::log(c.energy_ev / 1e6);
    int row = 0;
    while (row + 1 < count && !(ln_e[row] == ln_e[row + 1] && std::fabs(ln_e[row] - d) < 1e-8))
        ++row;
    ASSERT_LT(row + 1, count) << c.what << ": no edge there";
    const double want = d <= ln_e[row] ? c.below : c.above;
    EXPECT_NEAR(c.coefficient(c.energy_ev), want, want * 1e-6) << c.what;
    // Just above the edge energy the above-edge row answers in every case.
    EXPECT_NEAR(c.coefficient(c.energy_ev * (1 + 1e-7)), c.above, c.above * 1e-4) << c.what;
}

INSTANTIATE_TEST_SUITE_P(TissueAndAir, AbsorptionEdges,
                         testing::Values(EdgeCase{"tissue Na K", GETABSORB, 1072.1, 3079.0, 3090.0},
                                         EdgeCase{"tissue P K", GETABSORB, 2145.5, 456.6, 462.9},
                                         EdgeCase{"tissue S K", GETABSORB, 2472.0, 308.6, 313.7},
                                         EdgeCase{"tissue Cl K", GETABSORB, 2822.4, 214.2, 216.9},
                                         EdgeCase{"tissue K K", GETABSORB, 3607.4, 106.1, 108.9},
                                         EdgeCase{"air Ar K", GETEXPOSURE, 3202.9, 133.0, 146.0}));

TEST(AbsorptionEdges, SodiumAndArgonFallOnOppositeSides) {
    // ln(1.0721 keV) lies below its rounded value, ln(3.2029 keV) above. The
    // stored nine-decimal logarithms hold the values to about 5e-10.
    EXPECT_NEAR(GETABSORB(1072.1), 3079.0, 3079.0 * 1e-9);
    EXPECT_NEAR(GETEXPOSURE(3202.9), 146.0, 146.0 * 1e-4);
}

TEST(AbsorptionFit, IsTheSameForBothTablesBelow1keV) {
    for (double e : {1.0, 10.0, 250.0, 700.0, 999.99}) {
        EXPECT_EQ(GETABSORB(e), GETEXPOSURE(e)) << e;
        EXPECT_EQ(GETABSORB(e), rpcalc::shielding::low_energy_absorption_fit(std::log(e / 1e6)))
            << e;
    }
}

TEST(AbsorptionFit, StaysFiniteForTheSmallestEnergies) {
    // E / 1 MeV underflows to 0 below about 5e-318 eV; the fit's value there is
    // exp of a very negative number, 0, as it is at 1e-300 eV.
    for (double e : {std::numeric_limits<double>::denorm_min(), 1e-320, 1e-310, 1e-300}) {
        EXPECT_EQ(GETABSORB(e), 0.0) << e;
        EXPECT_EQ(GETEXPOSURE(e), 0.0) << e;
        EXPECT_EQ(GETELEM_ATTEN(1, e), -10.0) << e;
    }
    EXPECT_EQ(GETABSORB(std::numeric_limits<double>::infinity()), -9.0);
    EXPECT_EQ(GETABSORB(std::numeric_limits<double>::quiet_NaN()), -9.0);
}

TEST(AbsorptionLookup, IsPositiveEverywhereInside) {
    // From just above 0 to 20 MeV every energy yields a positive coefficient.
    for (double e = 1e-3; e <= 20e6; e *= 1.07) {
        EXPECT_GT(GETABSORB(e), 0.0) << e;
        EXPECT_GT(GETEXPOSURE(e), 0.0) << e;
    }
}

} // namespace
