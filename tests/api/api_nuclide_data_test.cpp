// A nuclide's own data, its decay branches and amount conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "rpcalc.h"
#include "rpcalc_api.h"

namespace {

// Checks rpcalc_nuclide_info, rpcalc_nuclide_branches and rpcalc_convert_amount against the
// queries of rpcalc.h, such as HALFLIFE, GETMASS and GETDECAYMODE, and against a few literal
// values. table_keys() supplies the sweeps over the whole tables, so a nuclide added to them is
// covered without being listed here. The branch cases form a parameterised suite that runs one row
// of BRANCH_CASES at a time. The refusal tests preset an output or a count to an impossible value,
// so that a stray write by a refused call can be seen.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Every key of the tables that the interface accepts.
std::vector<rpcalc_nuclide> table_keys() {
    // The neutron goes in by hand because the loops start at Z = 1. Users of the list that call
    // rpcalc.h must therefore skip Z = 0 themselves.
    std::vector<rpcalc_nuclide> keys{{0, 1, 0}};
    // The loops try 110 * 270 * 3 = 89100 keys and keep those for which HALFLIFE does not return
    // -2.0, its answer for a key without an entry. {110, 270, 0} is left out by name because the
    // interface refuses it, as RefusesWhatIsNoNuclide checks.
    for (int Z = 1; Z <= 110; ++Z)
        for (int A = 1; A <= 270; ++A)
            for (int state = 0; state <= 2; ++state)
                if (HALFLIFE(Z, A, state) != -2.0 && !(Z == 110 && A == 270 && state == 0))
                    keys.push_back({Z, A, state});
    return keys;
}

TEST(ApiNuclideInfo, AgreesWithTheSingleNuclideQueries) {
    for (const rpcalc_nuclide &k : table_keys()) {
        if (k.z == 0) continue; // the queries of rpcalc.h do not take the neutron
        rpcalc_nuclide_data d{};
        // An ASSERT, since after a failed call d would hold only its zeros and the checks below
        // would report misleading differences.
        ASSERT_EQ(rpcalc_nuclide_info(k, &d), RPCALC_OK);
        // Compared exactly: both routes must hand out the same table value with no conversion
        // between them.
        EXPECT_EQ(d.half_life_s, HALFLIFE(k.z, k.a, k.state));
        // Compares two truth values: a half-life of 0 marks a stable nuclide, and it must go with
        // a decay constant of 0 and with no other.
        EXPECT_EQ(d.decay_constant_per_s == 0.0, d.half_life_s == 0.0);
        EXPECT_GT(d.atomic_mass_u, 0.0);
        // 1 Bq of a decaying nuclide has its ingestion coefficient as dose.
        if (d.decay_constant_per_s > 0) {
            // GETMASS turns 1 Bq into grams and GETTOXIC turns those grams into a dose, so the
            // decay constant cancels and the coefficient per Bq is left. The tolerance is
            // relative; for a coefficient of 0 it is 0 too, and the dose must then be exactly 0.
            const double g = GETMASS(k.z, k.a, k.state, 1.0);
            EXPECT_NEAR(GETTOXIC(k.z, k.a, k.state, g), d.ingestion_sv_per_bq,
                        1e-12 * d.ingestion_sv_per_bq);
        }
        EXPECT_EQ(d.reserved, 0);
    }
}

TEST(ApiNuclideInfo, KnownValues) {
    rpcalc_nuclide_data co60{}, fe56{}, neutron{};
    ASSERT_EQ(rpcalc_nuclide_info({27, 60, 0}, &co60), RPCALC_OK);
    ASSERT_EQ(rpcalc_nuclide_info({26, 56, 0}, &fe56), RPCALC_OK);
    ASSERT_EQ(rpcalc_nuclide_info({0, 1, 0}, &neutron), RPCALC_OK);
    // Co-60: 5.2714 y in the evaluation (1.6635e8 s); ln 2 / T = lambda.
    EXPECT_NEAR(co60.half_life_s / 1.6635e8, 1.0, 1e-3);
    // The product has no unit and should be 0.693147..., whatever the evaluated half-life is, so
    // this holds the two fields together even if the data are updated.
    EXPECT_NEAR(co60.decay_constant_per_s * co60.half_life_s, std::log(2.0), 1e-8);
    EXPECT_NEAR(co60.atomic_mass_u, 59.93, 0.01);
    EXPECT_EQ(co60.branch_count, 1);
    EXPECT_EQ(fe56.half_life_s, 0.0);
    EXPECT_EQ(fe56.branch_count, 0);
    EXPECT_NEAR(neutron.atomic_mass_u, 1.00866, 1e-4);
    EXPECT_GT(neutron.half_life_s, 600.0); // the free neutron decays, about 10 min
    EXPECT_LT(neutron.half_life_s, 620.0);
}

TEST(ApiNuclideInfo, RefusesWhatIsNoNuclide) {
    rpcalc_nuclide_data d{};
    // The key is a good one here, so the null output is the only thing that can be refused.
    EXPECT_EQ(rpcalc_nuclide_info({27, 60, 0}, nullptr), RPCALC_ERROR_NULL_ARGUMENT);
    // Four ways to miss the tables: Z = 0 with a mass number other than the neutron's 1, the one
    // key that table_keys() drops by name, a state above 2, and a Z far beyond the last element.
    for (rpcalc_nuclide k : {rpcalc_nuclide{0, 0, 0}, {110, 270, 0}, {27, 60, 3}, {200, 1, 0}})
        EXPECT_EQ(rpcalc_nuclide_info(k, &d), RPCALC_ERROR_UNKNOWN_NUCLIDE);
}

// One row of the parameterised test. The order of expected matters, because branch i of the answer
// is compared with entry i and not searched for.
struct BranchCase {
    rpcalc_nuclide parent;
    std::vector<rpcalc_branch> expected; // fraction compared to 1e-4
};

// Evaluated fractions to four figures, in the order of the evaluated files.
const BranchCase BRANCH_CASES[] = {
    {{27, 60, 0}, {{{28, 60, 0}, RPCALC_DAUGHTER_NUCLIDE, 7, 0, 1.0}}},
    {{83, 212, 0},
     {{{81, 208, 0}, RPCALC_DAUGHTER_NUCLIDE, 2, 0, 0.3594},
      {{84, 212, 0}, RPCALC_DAUGHTER_NUCLIDE, 7, 0, 0.6406}}},
    {{98, 252, 0},
     {{{96, 248, 0}, RPCALC_DAUGHTER_NUCLIDE, 2, 0, 0.96908},
      {{0, 0, 0}, RPCALC_DAUGHTER_FISSION, 1, 0, 0.03092}}},
    {{55, 137, 0},
     {{{56, 137, 0}, RPCALC_DAUGHTER_NUCLIDE, 7, 0, 0.053},
      {{56, 137, 1}, RPCALC_DAUGHTER_NUCLIDE, 8, 0, 0.947}}},
    {{56, 137, 1}, {{{56, 137, 0}, RPCALC_DAUGHTER_NUCLIDE, 4, 0, 1.0}}},
};

// Carries no state; it only ties the parameter type to the suite name.
class ApiBranches : public testing::TestWithParam<BranchCase> {};

TEST_P(ApiBranches, DaughtersModesAndFractions) {
    const BranchCase &c = GetParam();
    rpcalc_branch branches[RPCALC_MAX_BRANCHES];
    size_t count = 0;
    ASSERT_EQ(rpcalc_nuclide_branches(c.parent, branches, RPCALC_MAX_BRANCHES, &count), RPCALC_OK);
    // Must stop the test on a mismatch, or the loop would index c.expected past its end.
    ASSERT_EQ(count, c.expected.size());
    // A fission branch goes through the same comparisons: its row holds the key {0, 0, 0}, so the
    // call has to write zeros there and not leave the fields as they were.
    for (size_t i = 0; i < count; ++i) {
        const rpcalc_branch &got = branches[i];
        const rpcalc_branch &want = c.expected[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(got.daughter.z, want.daughter.z);
        EXPECT_EQ(got.daughter.a, want.daughter.a);
        EXPECT_EQ(got.daughter.state, want.daughter.state);
        EXPECT_EQ(got.daughter_kind, want.daughter_kind);
        EXPECT_EQ(got.mode, want.mode);
        EXPECT_NEAR(got.fraction, want.fraction, 1e-4);
        EXPECT_EQ(got.reserved, 0);
    }
}

// Makes one test for each of the five rows, named Cases/ApiBranches.DaughtersModesAndFractions/0
// to /4. A new row at the end of the array is picked up with no change here.
INSTANTIATE_TEST_SUITE_P(Cases, ApiBranches, testing::ValuesIn(BRANCH_CASES));

// Over the whole tables: a decaying nuclide's branches carry the modes of
// GETDECAYMODE in order, add up to 1 within the evaluation's rounding, and
// lead to keys the interface knows; a nuclide that does not decay has none.
TEST(ApiBranches, EveryNuclideOfTheTables) {
    for (const rpcalc_nuclide &k : table_keys()) {
        rpcalc_nuclide_data d{};
        ASSERT_EQ(rpcalc_nuclide_info(k, &d), RPCALC_OK);
        rpcalc_branch branches[RPCALC_MAX_BRANCHES];
        // Starts at an implausible 99 so that a call which succeeds without writing the count
        // fails the comparison with branch_count.
        size_t count = 99;
        ASSERT_EQ(rpcalc_nuclide_branches(k, branches, RPCALC_MAX_BRANCHES, &count), RPCALC_OK);
        ASSERT_EQ(count, static_cast<size_t>(d.branch_count));
        // Leaves the loop body early for a stable nuclide: its fractions would sum to 0 and fail
        // the check for 1 at the end.
        if (d.decay_constant_per_s == 0) {
            EXPECT_EQ(count, 0u) << k.z << " " << k.a << " " << k.state;
            continue;
        }
        if (k.z > 0) {
            // GETDECAYMODE puts its first mode at index 1, so branch i is paired with codes[i +
            // 1], and eight elements have room for seven modes.
            int codes[8];
            double percents[8];
            const int modes = GETDECAYMODE(codes, percents, k.z, k.a, k.state);
            // Ties modes to count before the loop, which uses modes as its limit but reads
            // branches, where only count entries were filled.
            ASSERT_EQ(static_cast<size_t>(modes), count) << k.z << " " << k.a << " " << k.state;
            for (int i = 0; i < modes; ++i)
                EXPECT_EQ(branches[i].mode, codes[i + 1]);
        }
        double sum = 0;
        for (size_t i = 0; i < count; ++i) {
            // Added before the fission test below skips the rest, so the fission share counts
            // towards the sum of 1.
            sum += branches[i].fraction;
            // Fission has no single daughter to look up, so only its mode is checked: it has to be
            // 1 or 20.
            if (branches[i].daughter_kind == RPCALC_DAUGHTER_FISSION) {
                EXPECT_EQ(branches[i].mode == 1 || branches[i].mode == 20, true);
                continue;
            }
            rpcalc_nuclide_data daughter{};
            // An EXPECT, so that one run lists every parent whose daughter is unknown to the
            // interface.
            EXPECT_EQ(rpcalc_nuclide_info(branches[i].daughter, &daughter), RPCALC_OK)
                << k.z << " " << k.a << " " << k.state << " branch " << i;
        }
        EXPECT_NEAR(sum, 1.0, 2e-6) << k.z << " " << k.a << " " << k.state;
    }
}

TEST(ApiBranches, AShortArrayGetsTheCountNeeded) {
    rpcalc_branch branches[2];
    // A fraction cannot be negative, so -1 shows later whether the refused call touched the array.
    branches[0].fraction = -1;
    size_t count = 0;
    // The way to ask for the size: no array and capacity 0 give the capacity error together with
    // the count needed.
    EXPECT_EQ(rpcalc_nuclide_branches({83, 212, 0}, nullptr, 0, &count), RPCALC_ERROR_CAPACITY);
    EXPECT_EQ(count, 2u);
    // One element is too few for the two branches. The count is again the number needed, not the
    // number that would have fitted.
    EXPECT_EQ(rpcalc_nuclide_branches({83, 212, 0}, branches, 1, &count), RPCALC_ERROR_CAPACITY);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(branches[0].fraction, -1.0); // nothing written
    // A stable nuclide needs none, so no array at all will do.
    EXPECT_EQ(rpcalc_nuclide_branches({26, 56, 0}, nullptr, 0, &count), RPCALC_OK);
    EXPECT_EQ(count, 0u);
    // A null array goes with capacity 0 only; with a capacity of 2 it is a null argument and not a
    // request for the count.
    EXPECT_EQ(rpcalc_nuclide_branches({83, 212, 0}, nullptr, 2, &count),
              RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(rpcalc_nuclide_branches({83, 212, 0}, branches, 2, nullptr),
              RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(rpcalc_nuclide_branches({110, 270, 0}, branches, 2, &count),
              RPCALC_ERROR_UNKNOWN_NUCLIDE);
}

TEST(ApiConvert, AgreesWithTheActivityAndMassQueries) {
    // The four keys include a metastable state and span half-lives from hours to billions of
    // years, so the conversions are tried with very different decay constants.
    const rpcalc_nuclide keys[] = {{27, 60, 0}, {92, 238, 0}, {43, 99, 1}, {1, 3, 0}};
    for (const rpcalc_nuclide &k : keys) {
        double bq = 0, g = 0, atoms = 0, back = 0;
        ASSERT_EQ(rpcalc_convert_amount(k, 1.0, RPCALC_UNIT_GRAMS, RPCALC_UNIT_BECQUERELS, &bq),
                  RPCALC_OK);
        // The tolerance is relative, 1e-14 of the value or roughly 45 times the spacing of doubles
        // near 1: room for a different order of multiplication, but not for a different constant.
        EXPECT_NEAR(bq, GETBEQ(k.z, k.a, k.state, 1.0), 1e-14 * bq);
        ASSERT_EQ(rpcalc_convert_amount(k, 1e6, RPCALC_UNIT_BECQUERELS, RPCALC_UNIT_GRAMS, &g),
                  RPCALC_OK);
        EXPECT_NEAR(g, GETMASS(k.z, k.a, k.state, 1e6), 1e-14 * g);
        ASSERT_EQ(rpcalc_convert_amount(k, 2.5, RPCALC_UNIT_GRAMS, RPCALC_UNIT_ATOMS, &atoms),
                  RPCALC_OK);
        rpcalc_nuclide_data d{};
        ASSERT_EQ(rpcalc_nuclide_info(k, &d), RPCALC_OK);
        // Grams divided by the mass of one atom, which is its mass in u times the grams in one u.
        // For H-3, with about 3.016 u, 2.5 g gives close to 4.99e23 atoms.
        EXPECT_NEAR(atoms, 2.5 / (d.atomic_mass_u * 1.660540187e-24), 1e-14 * atoms);
        // Takes the atoms just computed back to grams, so the pair of conversions has to undo
        // itself.
        ASSERT_EQ(rpcalc_convert_amount(k, atoms, RPCALC_UNIT_ATOMS, RPCALC_UNIT_GRAMS, &back),
                  RPCALC_OK);
        EXPECT_NEAR(back, 2.5, 1e-14);
    }
}

// -0 is an amount of 0: every conversion of it gives +0, in every pair of
// units, and a decay of it has no negative zero in its cells.
TEST(ApiConvert, MinusZeroGivesPlusZero) {
    const rpcalc_nuclide co60{27, 60, 0};
    for (int32_t from : {RPCALC_UNIT_ATOMS, RPCALC_UNIT_GRAMS, RPCALC_UNIT_BECQUERELS})
        for (int32_t to : {RPCALC_UNIT_ATOMS, RPCALC_UNIT_GRAMS, RPCALC_UNIT_BECQUERELS}) {
            double out = -1;
            ASSERT_EQ(rpcalc_convert_amount(co60, -0.0, from, to, &out), RPCALC_OK);
            EXPECT_EQ(out, 0.0);
            // The equality above cannot see the sign, since -0.0 == 0.0 is true; signbit can.
            EXPECT_FALSE(std::signbit(out)) << from << " to " << to;
        }
    std::vector<unsigned char> workspace(rpcalc_workspace_size());
    const rpcalc_amount initial{co60, RPCALC_UNIT_GRAMS, -0.0};
    const double times[] = {0.0, 1e8};
    // Room for four members, and below it for 4 members * 2 times = 8 cells. The loop reads the
    // first 2 * count cells, one for each member at each time.
    rpcalc_member members[4];
    rpcalc_quantities cells[8];
    size_t count = 0;
    ASSERT_EQ(rpcalc_decay(&initial, 1, times, 2, 0.0, workspace.data(), workspace.size(), members,
                           4, &count, cells, 8),
              RPCALC_OK);
    for (size_t c = 0; c < 2 * count; ++c)
        for (double v : {cells[c].atoms, cells[c].grams, cells[c].becquerels})
            EXPECT_FALSE(std::signbit(v)) << c;
}

TEST(ApiConvert, ErrorPaths) {
    // Stays -1 through all the refusals below, which shares one check among them: the first write
    // by a refused call would show at the comparison after the overflow case.
    double out = -1;
    const rpcalc_nuclide co60{27, 60, 0}, fe56{26, 56, 0};
    EXPECT_EQ(rpcalc_convert_amount(co60, 1, RPCALC_UNIT_GRAMS, RPCALC_UNIT_ATOMS, nullptr),
              RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(rpcalc_convert_amount({0, 0, 0}, 1, 1, 0, &out), RPCALC_ERROR_UNKNOWN_NUCLIDE);
    // The unit is checked on both sides: 3 is no unit to convert from, and -1 in the next call is
    // no unit to convert to.
    EXPECT_EQ(rpcalc_convert_amount(co60, 1, 3, 0, &out), RPCALC_ERROR_BAD_UNIT);
    EXPECT_EQ(rpcalc_convert_amount(co60, 1, 0, -1, &out), RPCALC_ERROR_BAD_UNIT);
    for (double bad : {-1.0, NaN, INF, -INF})
        EXPECT_EQ(rpcalc_convert_amount(co60, bad, 1, 0, &out), RPCALC_ERROR_BAD_AMOUNT) << bad;
    // Going from becquerels to an amount divides by the decay constant, which is 0 for Fe-56. The
    // opposite direction has an answer and is tested at the end.
    EXPECT_EQ(rpcalc_convert_amount(fe56, 1, RPCALC_UNIT_BECQUERELS, 1, &out),
              RPCALC_ERROR_NOT_RADIOACTIVE);
    // U-238 lives so long that 1e300 Bq of it are more atoms than a double holds.
    EXPECT_EQ(
        rpcalc_convert_amount({92, 238, 0}, 1e300, RPCALC_UNIT_BECQUERELS, RPCALC_UNIT_ATOMS, &out),
        RPCALC_ERROR_OVERFLOW);
    // The number of atoms is the activity times the mean life, about 2e17 s for U-238. That makes
    // 2e317, past the largest double near 1.8e308, and the call has to report it without writing
    // an infinity.
    EXPECT_EQ(out, -1.0);
    // A stable nuclide has no activity: 0 Bq, not an error.
    ASSERT_EQ(rpcalc_convert_amount(fe56, 1, RPCALC_UNIT_GRAMS, RPCALC_UNIT_BECQUERELS, &out),
              RPCALC_OK);
    EXPECT_EQ(out, 0.0);
}

} // namespace
