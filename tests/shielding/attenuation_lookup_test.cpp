// The attenuation table and its one-coefficient lookup.
#include <gtest/gtest.h>

#include <cmath>

#include "data/attenuation_data.h"
#include "rpcalc.h"
#include "shielding/attenuation_lookup.h"
#include "shielding/log_log_table.h"

namespace {

using rpcalc::data::ATTENUATION_LN_E;
using rpcalc::data::ATTENUATION_LN_MU;
using rpcalc::data::ATTENUATION_LN_MU_EN;
using rpcalc::data::ATTENUATION_ROWS;
using rpcalc::data::MATERIAL_ROW_MAX;

// Within a row an absorption edge is stored as two neighbouring points of equal energy, so equal
// neighbours are counted. Starting at k = 1 keeps the comparison inside the row and gives 0 for an
// empty row.
int edge_count(int row) {
    const auto range = ATTENUATION_ROWS[row];
    int edges = 0;
    for (int k = 1; k < range.count; ++k)
        edges += ATTENUATION_LN_E[range.first + k] == ATTENUATION_LN_E[range.first + k - 1];
    return edges;
}

// The published energy of a point: its ln(E / 1 MeV) back to eV, rounded to
// the six significant digits of the published grid.
double published_energy_ev(double ln_e) {
    const double e = std::exp(ln_e) * 1e6;
    // Number of decimals that leaves six significant digits. For 7112 eV the floor of log10 is 3,
    // so digits is 2 and the value is rounded to 0.01 eV. If exp returns a hair under 1000, digits
    // is 3 instead of 2 and the rounding still gives 1000.
    const int digits = 5 - static_cast<int>(std::floor(std::log10(e)));
    if (digits >= 0) {
        const double scale = std::pow(10.0, digits);
        return std::round(e * scale) / scale;
    }
    // From 1 MeV upwards the rounding step is larger than 1 eV. Dividing by a whole power of ten
    // avoids a factor such as 0.01, which a double cannot hold exactly; callers compare the result
    // with ==. For 20 MeV digits is -2 and the step is 100 eV.
    const double scale = std::pow(10.0, -digits);
    return std::round(e / scale) * scale;
}

// The points of all rows lie one after another in shared arrays, and each row is a run given by
// first and count. Comparing first with the end of the previous run rules out gaps as well as
// overlaps.
TEST(AttenuationTable, RowLayout) {
    int total = 0;
    int next_first = 0;
    for (int row = 1; row <= MATERIAL_ROW_MAX; ++row) {
        const auto range = ATTENUATION_ROWS[row];
        // Rows 93 to 119, between the elements and the compounds and mixtures, exist but have no
        // points; their first is not checked.
        const bool empty_row = row >= 93 && row <= 119;
        EXPECT_EQ(range.count == 0, empty_row) << "row " << row;
        if (range.count > 0) {
            EXPECT_EQ(range.first, next_first) << "row " << row << ": runs must not overlap";
            EXPECT_GE(range.count, 36) << "row " << row;
            EXPECT_LE(range.count, 74) << "row " << row;
            next_first = range.first + range.count;
        }
        total += range.count;
    }
    EXPECT_EQ(ATTENUATION_ROWS[0].count, 0);
    EXPECT_EQ(total, rpcalc::data::ATTENUATION_POINT_COUNT);
    EXPECT_EQ(total, 6023);
    for (int z = 1; z <= 10; ++z)
        EXPECT_EQ(ATTENUATION_ROWS[z].count, 36) << "Z " << z;
    EXPECT_EQ(ATTENUATION_ROWS[82].count, 58);
    EXPECT_EQ(ATTENUATION_ROWS[92].count, 66);
}

TEST(AttenuationTable, EveryRowRunsFrom1keVTo20MeVInAscendingEnergy) {
    for (int row = 1; row <= MATERIAL_ROW_MAX; ++row) {
        const auto range = ATTENUATION_ROWS[row];
        // An empty row has no first or last point to read; x[range.count - 1] would be x[-1].
        if (range.count == 0) continue;
        const double *x = ATTENUATION_LN_E + range.first;
        // Row 132 is the one row whose grid starts above 1 keV.
        const double first_ev = row == 132 ? 1035.42 : 1000.0;
        EXPECT_EQ(published_energy_ev(x[0]), first_ev) << "row " << row;
        EXPECT_EQ(published_energy_ev(x[range.count - 1]), 20e6) << "row " << row;
        for (int k = 1; k < range.count; ++k) {
            ASSERT_LE(x[k - 1], x[k]) << "row " << row << " point " << k;
            // Two equal energies are the lower and upper side of an edge. A third would leave no
            // way to tell which values belong to which side.
            if (k >= 2) {
                ASSERT_FALSE(x[k] == x[k - 1] && x[k] == x[k - 2]) << "row " << row;
            }
        }
        // With no edge at either end, the first and last intervals have a width above zero and can
        // be interpolated.
        EXPECT_LT(x[0], x[1]) << "row " << row << ": no edge at the first point";
        EXPECT_LT(x[range.count - 2], x[range.count - 1]) << "row " << row;
    }
}

// Rows 120..154: points, edges, mu/rho at the first point and at 1 MeV.
struct MaterialRowCase {
    // The mu values are the published four-digit numbers, while the table stores their logarithms.
    int row;
    int points;
    int edges;
    double mu_first;
    double mu_1mev;
};

const MaterialRowCase MATERIAL_ROWS[] = {
    {120, 38, 1, 2259, 0.06992},  {121, 44, 3, 2628, 0.07078},  {122, 38, 1, 3606, 0.06358},
    {123, 36, 0, 3064, 0.06862},  {124, 36, 0, 2484, 0.06723},  {125, 51, 6, 3806, 0.07007},
    {126, 38, 1, 3211, 0.06723},  {127, 49, 5, 3781, 0.06566},  {128, 49, 5, 3697, 0.07037},
    {129, 47, 4, 3263, 0.07031},  {130, 38, 1, 3764, 0.06365},  {131, 69, 13, 6349, 0.06112},
    {132, 52, 7, 3164, 0.06495},  {133, 47, 4, 3599, 0.06969},  {134, 36, 0, 2594, 0.06926},
    {135, 46, 4, 3164, 0.06337},  {136, 74, 15, 4816, 0.06914}, {137, 49, 5, 3803, 0.07013},
    {138, 49, 5, 3719, 0.07007},  {139, 49, 5, 3835, 0.07026},  {140, 56, 8, 4155, 0.06281},
    {141, 70, 14, 4813, 0.06019}, {142, 36, 0, 2024, 0.06894},  {143, 36, 0, 2911, 0.06628},
    {144, 36, 0, 1894, 0.07262},  {145, 36, 0, 2794, 0.0687},   {146, 36, 0, 2040, 0.06847},
    {147, 36, 0, 4823, 0.06115},  {148, 38, 1, 2457, 0.06532},  {149, 36, 0, 2439, 0.07003},
    {150, 36, 0, 2993, 0.07004},  {151, 36, 0, 2721, 0.07008},  {152, 36, 0, 3829, 0.07003},
    {153, 49, 5, 3712, 0.07006},  {154, 36, 0, 4078, 0.07072},
};

class MaterialRows : public testing::TestWithParam<MaterialRowCase> {};

TEST_P(MaterialRows, PointsEdgesAndValues) {
    const MaterialRowCase &c = GetParam();
    EXPECT_EQ(ATTENUATION_ROWS[c.row].count, c.points);
    EXPECT_EQ(edge_count(c.row), c.edges);
    // The first value has to be asked for at the row's own first energy; at 1 keV row 132 would
    // answer -10.
    const double first_ev = c.row == 132 ? 1035.42 : 1000.0;
    // The stored value is the logarithm of the published 4-digit number.
    EXPECT_NEAR(GETELEM_ATTEN(c.row, first_ev), c.mu_first, c.mu_first * 1e-13);
    EXPECT_NEAR(GETELEM_ATTEN(c.row, 1e6), c.mu_1mev, c.mu_1mev * 1e-13);
}

INSTANTIATE_TEST_SUITE_P(CompoundsAndMixtures, MaterialRows, testing::ValuesIn(MATERIAL_ROWS),
                         [](const testing::TestParamInfo<MaterialRowCase> &info) {
                             // Each row number occurs once in MATERIAL_ROWS, so names such as
                             // row120 are unique, as GoogleTest requires.
                             return "row" + std::to_string(info.param.row);
                         });

// Single lookups, with the reason for each tolerance.
struct LookupCase {
    // The function pointer lets one list of cases cover both the mu and the mu_en lookup.
    const char *what;
    double (*lookup)(int, double);
    int row;
    double energy_ev;
    double want;
    double tolerance;
};

class ElementLookup : public testing::TestWithParam<LookupCase> {};

TEST_P(ElementLookup, GivesTheCoefficient) {
    const LookupCase &c = GetParam();
    // Error codes are listed with tolerance 0, which makes the comparison exact.
    EXPECT_NEAR(c.lookup(c.row, c.energy_ev), c.want, c.tolerance) << c.what;
}

// The tolerance is absolute. It suits values up to a few hundred; near 3164 neighbouring doubles
// are already 4.5e-13 apart, so that case uses 1e-9.
constexpr double AT_POINT = 1e-12; // a tabulated point: the published value itself

// The code cases also fix the order of the checks. Energy 0 with row 155 gives -9, so a
// non-positive energy is caught before the row. Row 100 at 500 eV gives -2, so a row without
// points is caught before the lower energy limit. The -10 depends on the first point of the row
// asked for: row 132 gives it at 1 keV and at 1035.41 eV, but has a value at 1035.42 eV.
INSTANTIATE_TEST_SUITE_P(
    TellingPoints, ElementLookup,
    testing::Values(
        LookupCase{"H mu 1 keV", GETELEM_ATTEN, 1, 1e3, 7.217, AT_POINT},
        LookupCase{"H mu_en 1 keV", GETELEM_ATTEN_ENG, 1, 1e3, 6.820, AT_POINT},
        LookupCase{"H mu 1 MeV", GETELEM_ATTEN, 1, 1e6, 0.1263, AT_POINT},
        LookupCase{"H mu_en 1 MeV", GETELEM_ATTEN_ENG, 1, 1e6, 0.05556, AT_POINT},
        LookupCase{"Fe mu at K edge (below)", GETELEM_ATTEN, 26, 7112.0, 53.19, AT_POINT},
        LookupCase{"Fe mu_en at K edge (below)", GETELEM_ATTEN_ENG, 26, 7112.0, 51.33, AT_POINT},
        // 1 meV above the edge: the above-edge value, interpolated a hair.
        LookupCase{"Fe mu above K edge", GETELEM_ATTEN, 26, 7112.001, 407.6, 1e-3},
        LookupCase{"Fe mu_en above K edge", GETELEM_ATTEN_ENG, 26, 7112.001, 297.8, 1e-3},
        LookupCase{"Pb mu at K edge (below)", GETELEM_ATTEN, 82, 88004.5, 1.910, AT_POINT},
        LookupCase{"Pb mu_en at K edge (below)", GETELEM_ATTEN_ENG, 82, 88004.5, 1.482, AT_POINT},
        LookupCase{"Pb mu above K edge", GETELEM_ATTEN, 82, 88004.501, 7.683, 1e-5},
        LookupCase{"Pb mu_en above K edge", GETELEM_ATTEN_ENG, 82, 88004.501, 2.160, 1e-5},
        // 4.5 eV below and 5.5 eV above the edge: interpolated, quoted to 4 digits.
        LookupCase{"Pb mu 88.0 keV", GETELEM_ATTEN, 82, 88.0e3, 1.910, 5e-4},
        LookupCase{"Pb mu 88.01 keV", GETELEM_ATTEN, 82, 88.01e3, 7.682, 5e-4},
        LookupCase{"Pb mu 1 MeV", GETELEM_ATTEN, 82, 1e6, 0.07102, AT_POINT},
        LookupCase{"Pb mu_en 1 MeV", GETELEM_ATTEN_ENG, 82, 1e6, 0.03654, AT_POINT},
        LookupCase{"water mu 1 MeV", GETELEM_ATTEN, 154, 1e6, 0.07072, AT_POINT},
        LookupCase{"water mu_en 1 MeV", GETELEM_ATTEN_ENG, 154, 1e6, 0.03103, AT_POINT},
        LookupCase{"water mu 20 MeV", GETELEM_ATTEN, 154, 20e6, 0.01813, AT_POINT},
        LookupCase{"water mu_en 20 MeV", GETELEM_ATTEN_ENG, 154, 20e6, 0.01382, AT_POINT},
        LookupCase{"row 134 mu 1 MeV", GETELEM_ATTEN, 134, 1e6, 0.06926, AT_POINT},
        LookupCase{"row 134 mu_en 20 keV", GETELEM_ATTEN_ENG, 134, 20e3, 0.2990, AT_POINT},
        LookupCase{"row 132 first point", GETELEM_ATTEN, 132, 1035.42, 3164.0, 1e-9},
        LookupCase{"row 132 at 1.04 keV", GETELEM_ATTEN, 132, 1040.0, 3127.7, 0.05},
        LookupCase{"row 132 just below its first point", GETELEM_ATTEN, 132, 1035.41, -10.0, 0.0},
        LookupCase{"row 132 at 1 keV", GETELEM_ATTEN, 132, 1000.0, -10.0, 0.0},
        LookupCase{"above 20 MeV", GETELEM_ATTEN, 82, 20.000001e6, -9.0, 0.0},
        LookupCase{"energy 0, bad row", GETELEM_ATTEN, 155, 0.0, -9.0, 0.0},
        LookupCase{"energy -1", GETELEM_ATTEN_ENG, 1, -1.0, -9.0, 0.0},
        LookupCase{"row 0", GETELEM_ATTEN, 0, 1e6, -2.0, 0.0},
        LookupCase{"row 155", GETELEM_ATTEN_ENG, 155, 1e6, -2.0, 0.0},
        LookupCase{"row -1", GETELEM_ATTEN, -1, 1e6, -2.0, 0.0},
        LookupCase{"row 93 without points", GETELEM_ATTEN, 93, 1e6, -2.0, 0.0},
        LookupCase{"row 119 without points", GETELEM_ATTEN_ENG, 119, 1e6, -2.0, 0.0},
        LookupCase{"row 100 below any grid", GETELEM_ATTEN, 100, 500.0, -2.0, 0.0}));

TEST(ElementLookup, Below1keVIsBelowEveryRow) {
    for (int row = 1; row <= MATERIAL_ROW_MAX; ++row) {
        // Rows without points answer -2 even though the energy is too low as well.
        const double want = ATTENUATION_ROWS[row].count > 0 ? -10.0 : -2.0;
        EXPECT_EQ(GETELEM_ATTEN(row, 999.0), want) << "row " << row;
        EXPECT_EQ(GETELEM_ATTEN_ENG(row, 999.0), want) << "row " << row;
    }
}

TEST(ElementLookup, LastGridEnergyIsInsideAndAnythingAboveIsNot) {
    for (int row = 1; row <= MATERIAL_ROW_MAX; ++row) {
        const auto range = ATTENUATION_ROWS[row];
        if (range.count == 0) continue;
        const int last = range.first + range.count - 1;
        EXPECT_NEAR(GETELEM_ATTEN(row, 20e6), std::exp(ATTENUATION_LN_MU[last]),
                    std::exp(ATTENUATION_LN_MU[last]) * 1e-13)
            << "row " << row;
        // The next double above 20e6 is about 3.7e-9 eV higher and shifts the logarithm by about
        // 1.9e-16, less than the spacing of doubles near ln 20. The upper limit therefore cannot
        // rest on comparing logarithms.
        EXPECT_EQ(GETELEM_ATTEN(row, std::nextafter(20e6, 1e9)), -9.0) << "row " << row;
    }
}

// Every point of every row: the lookup at the tabulated energy gives the
// tabulated value; at an edge, the below-edge value.
TEST(ElementLookup, EveryTabulatedPointIsReturned) {
    int checked = 0;
    for (int row = 1; row <= MATERIAL_ROW_MAX; ++row) {
        const auto range = ATTENUATION_ROWS[row];
        for (int k = 0; k < range.count; ++k) {
            const int p = range.first + k;
            // Both points of an edge give the same energy here, so the lookup is asked twice for
            // the same value.
            const double e = published_energy_ev(ATTENUATION_LN_E[p]);
            // The stored energy was computed from the energy in eV as the lookup does.
            ASSERT_EQ(rpcalc::shielding::ln_energy_mev(e), ATTENUATION_LN_E[p])
                << "row " << row << " point " << k;
            // The second point of an equal pair holds the above-edge value, which the lookup does
            // not return at the edge energy itself. For both iron points at 7112 eV the expected
            // mu is 53.19, not 407.6. This relies on the exact match asserted above: a logarithm
            // one bit higher would fall on the upper side.
            const bool above_edge = k > 0 && ATTENUATION_LN_E[p - 1] == ATTENUATION_LN_E[p];
            const int expect = above_edge ? p - 1 : p;
            const double mu = std::exp(ATTENUATION_LN_MU[expect]);
            const double mu_en = std::exp(ATTENUATION_LN_MU_EN[expect]);
            EXPECT_NEAR(GETELEM_ATTEN(row, e), mu, mu * 1e-13) << "row " << row << " point " << k;
            EXPECT_NEAR(GETELEM_ATTEN_ENG(row, e), mu_en, mu_en * 1e-13)
                << "row " << row << " point " << k;
            ++checked;
        }
    }
    // Guards against a loop that skips rows and passes without having looked at every point.
    EXPECT_EQ(checked, 6023);
}

// Halfway (in ln E) between two points of one interval the value is the
// geometric mean of the two: linear in the logarithms.
TEST(ElementLookup, InterpolatesLinearlyInTheLogarithms) {
    // Row 1 has no edge, 26 and 82 are elements with edges, 132 starts late and has seven edges,
    // and 154 is a mixture row without edges.
    for (int row : {1, 26, 82, 132, 154}) {
        const auto range = ATTENUATION_ROWS[row];
        for (int k = 1; k < range.count; ++k) {
            const int p = range.first + k;
            // An edge pair has no interior. Its midpoint is the edge energy, where the lookup
            // gives the lower value and not the mean of the two sides; for iron at 7112 eV that
            // mean would be about 147 against 53.19.
            if (ATTENUATION_LN_E[p] == ATTENUATION_LN_E[p - 1]) continue;
            // The middle in ln E is the geometric mean of the energies: between 1 and 4 MeV it
            // would be 2 MeV, not 2.5.
            const double mid = 0.5 * (ATTENUATION_LN_E[p - 1] + ATTENUATION_LN_E[p]);
            const double want = std::exp(0.5 * (ATTENUATION_LN_MU[p - 1] + ATTENUATION_LN_MU[p]));
            // The midpoint goes through exp to eV and back through the logarithm in the lookup,
            // which adds rounding, so the tolerance is wider than the 1e-13 used at tabulated
            // points.
            EXPECT_NEAR(GETELEM_ATTEN(row, std::exp(mid) * 1e6), want, want * 1e-9)
                << "row " << row << " interval " << k;
        }
    }
}

} // namespace
