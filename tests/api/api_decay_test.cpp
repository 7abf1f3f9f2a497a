// Decay of a mixture to the caller's times.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "api/api_test_support.h"
#include "rpcalc.h"
#include "rpcalc_api.h"

namespace {

using rpcalc::testing::decay;
using rpcalc::testing::DecayResult;
using rpcalc::testing::grams;
using rpcalc::testing::Workspace;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();
// 365.25 days of 86400 s.
constexpr double YEAR_S = 3.15576e7;
constexpr double U_G = 1.660540187e-24; // g per atomic mass unit, as the library uses

constexpr rpcalc_nuclide CS137{55, 137, 0}, BA137M{56, 137, 1}, BA137{56, 137, 0};
constexpr rpcalc_nuclide CO60{27, 60, 0}, FE56{26, 56, 0}, U238{92, 238, 0}, CF252{98, 252, 0};
constexpr rpcalc_nuclide PU238{94, 238, 0}, RA226{88, 226, 0};

// Uses EXPECT because gtest's ASSERT macros do not compile in a function that returns a value; a
// failed lookup marks the test as failed and the caller carries on with whatever d holds.
rpcalc_nuclide_data info(rpcalc_nuclide key) {
    rpcalc_nuclide_data d{};
    EXPECT_EQ(rpcalc_nuclide_info(key, &d), RPCALC_OK);
    return d;
}

// The state takes part in the match, so the branches to Ba-137m and Ba-137 stay apart. A daughter
// that is not among the branches gives 0, which callers must expect.
double branch_fraction(rpcalc_nuclide parent, rpcalc_nuclide daughter) {
    rpcalc_branch b[RPCALC_MAX_BRANCHES];
    size_t n = 0;
    EXPECT_EQ(rpcalc_nuclide_branches(parent, b, RPCALC_MAX_BRANCHES, &n), RPCALC_OK);
    for (size_t i = 0; i < n; ++i)
        if (b[i].daughter.z == daughter.z && b[i].daughter.a == daughter.a &&
            b[i].daughter.state == daughter.state)
            return b[i].fraction;
    return 0;
}

// Runs over every member, the fission entry included, so the sum stays at the initial number of
// atoms even where part of the mixture has fissioned.
double sum_atoms(const DecayResult &r, size_t t) {
    double sum = 0;
    for (size_t m = 0; m < r.members.size(); ++m)
        sum += r.at(m, t).atoms;
    return sum;
}

// Cs-137 -> Ba-137m: the two-member solution in closed form (with expm1, so
// that it does not cancel at early times), independent of the library's
// solver; its inputs are the library's decay constants and branch fraction.
// Cs-137's two evaluated fractions add up to 1 - 1e-8; the engine carries
// every atom that decays into the branches, so the fraction is taken over
// their sum.
TEST(ApiDecay, ParentAndDaughterFollowTheClosedForm) {
    const double lp = info(CS137).decay_constant_per_s;
    const double lm = info(BA137M).decay_constant_per_s;
    // Without this division the closed form would be off by about 1e-8 relative, far outside the
    // 1e-12 tolerance used for the daughter below.
    const double b = branch_fraction(CS137, BA137M) /
                     (branch_fraction(CS137, BA137M) + branch_fraction(CS137, BA137));
    // The 1 g of the call as atoms, about 4.4e21.
    const double n0 = 1.0 / (info(CS137).atomic_mass_u * U_G);
    const std::vector<double> times = {0, 1, 60, 600, 3600, YEAR_S, 30 * YEAR_S, 300 * YEAR_S};
    const DecayResult r = decay({grams(CS137, 1.0)}, times);
    ASSERT_EQ(r.status, RPCALC_OK);
    ASSERT_EQ(r.members.size(), 3u); // Cs-137, then Ba-137m and Ba-137 in the tree's order
    EXPECT_EQ(r.find(CS137), 0);
    // These must be ASSERTs: the results are cast to size_t as member indices below, where a
    // negative one would become a huge index.
    ASSERT_GE(r.find(BA137M), 0);
    ASSERT_GE(r.find(BA137), 0);
    EXPECT_EQ(r.fission(), -1);
    for (size_t t = 0; t < times.size(); ++t) {
        SCOPED_TRACE(times[t]);
        const double parent = n0 * std::exp(-lp * times[t]);
        // The textbook difference exp(-lp t) - exp(-lm t) with exp(-lp t) factored out; what
        // remains, 1 - exp(-(lm - lp) t), is -expm1, hence the leading minus. At t = 0 the value
        // is 0 and so is the tolerance, which demands an exact zero from the library.
        const double daughter =
            -b * lp / (lm - lp) * n0 * std::exp(-lp * times[t]) * std::expm1(-(lm - lp) * times[t]);
        EXPECT_NEAR(r.at(0, t).atoms, parent, 1e-13 * parent);
        const auto &m = r.at(static_cast<size_t>(r.find(BA137M)), t);
        EXPECT_NEAR(m.atoms, daughter, 1e-12 * daughter);
        // Atoms are conserved: what left both is stable Ba-137.
        EXPECT_NEAR(sum_atoms(r, t), n0, 1e-13 * n0);
    }
    // At t = 0 exactly the initial amounts.
    EXPECT_EQ(r.at(0, 0).grams, 1.0);
    EXPECT_EQ(r.at(1, 0).atoms, 0.0);
    EXPECT_EQ(r.at(2, 0).atoms, 0.0);
}

// Each cell's quantities follow from its atoms by the nuclide's own factors,
// and agree with the single-nuclide queries of rpcalc.h (GETSV with the same
// floor set globally, which the interface itself never reads).
TEST(ApiDecay, QuantitiesFollowFromTheAtoms) {
    const std::vector<double> times = {0, 600, YEAR_S};
    for (int floor_ev : {0, 100000, 1173228}) {
        SCOPED_TRACE(floor_ev);
        const DecayResult r =
            decay({grams(CS137, 2.0), grams(CO60, 0.5)}, times, static_cast<double>(floor_ev));
        ASSERT_EQ(r.status, RPCALC_OK);
        SETENERGYMIN(floor_ev);
        for (size_t m = 0; m < r.members.size(); ++m) {
            const rpcalc_nuclide k = r.members[m].nuclide;
            const rpcalc_nuclide_data d = info(k);
            for (size_t t = 0; t < times.size(); ++t) {
                const rpcalc_quantities &q = r.at(m, t);
                EXPECT_NEAR(q.grams, q.atoms * d.atomic_mass_u * U_G, 1e-15 * q.grams);
                EXPECT_NEAR(q.becquerels, GETBEQ(k.z, k.a, k.state, q.grams), 1e-14 * q.becquerels);
                EXPECT_NEAR(q.rate_per_h, GETSV(k.z, k.a, k.state, q.becquerels),
                            1e-14 * q.rate_per_h);
                EXPECT_NEAR(q.ingestion_sv, GETTOXIC(k.z, k.a, k.state, q.grams),
                            1e-14 * q.ingestion_sv);
            }
        }
        SETENERGYMIN(0);
    }
}

// Converts 1e-3 g of Co-60 to atoms and to becquerels with the library's own conversion, then
// decays all three forms. Both the conversion factors and the way decay reads each unit must agree
// for the cells to match.
TEST(ApiDecay, UnitsOfTheInitialAmountsAreEquivalent) {
    double atoms = 0, bq = 0;
    ASSERT_EQ(rpcalc_convert_amount(CO60, 1e-3, RPCALC_UNIT_GRAMS, RPCALC_UNIT_ATOMS, &atoms),
              RPCALC_OK);
    ASSERT_EQ(rpcalc_convert_amount(CO60, 1e-3, RPCALC_UNIT_GRAMS, RPCALC_UNIT_BECQUERELS, &bq),
              RPCALC_OK);
    const std::vector<double> times = {0, 5 * YEAR_S};
    const DecayResult by_g = decay({grams(CO60, 1e-3)}, times);
    const DecayResult by_atoms = decay({{CO60, RPCALC_UNIT_ATOMS, atoms}}, times);
    const DecayResult by_bq = decay({{CO60, RPCALC_UNIT_BECQUERELS, bq}}, times);
    for (const DecayResult *r : {&by_atoms, &by_bq}) {
        ASSERT_EQ(r->status, RPCALC_OK);
        ASSERT_EQ(r->members.size(), by_g.members.size());
        // The parent and times are the same in each run, so cells correspond by their flat index;
        // the member count checked above keeps c within both lists.
        for (size_t c = 0; c < by_g.cells.size(); ++c)
            EXPECT_NEAR(r->cells[c].atoms, by_g.cells[c].atoms, 1e-15 * by_g.cells[c].atoms);
    }
}

// Any finite times >= 0 in any order, repeats included: each column is the
// column a call with that time alone gives.
TEST(ApiDecay, TimesInAnyOrderGiveTheSameCellsAsOneByOne) {
    // Spans 1e-3 s to billions of years, out of order, with 0 and 3600 given twice, so a solver
    // that steps from one time to the next or assumes rising times would show.
    const std::vector<double> times = {1e9 * YEAR_S, 0, 3600, 0, 1e-3, 4.468e9 * YEAR_S, 3600};
    const DecayResult all = decay({grams(U238, 1.0)}, times);
    ASSERT_EQ(all.status, RPCALC_OK);
    for (size_t t = 0; t < times.size(); ++t) {
        const DecayResult one = decay({grams(U238, 1.0)}, {times[t]});
        ASSERT_EQ(one.status, RPCALC_OK);
        ASSERT_EQ(one.members.size(), all.members.size());
        for (size_t m = 0; m < all.members.size(); ++m) {
            // Exact equality on purpose: a column must not pick up even a rounding difference from
            // the other times in the call.
            EXPECT_EQ(one.at(m, 0).atoms, all.at(m, t).atoms) << m << " at " << times[t];
            EXPECT_EQ(one.at(m, 0).becquerels, all.at(m, t).becquerels);
        }
    }
}

// Each member's atoms are the sum of what each parent's tree gives it, the
// fissioned atoms and their grams too: parents whose trees share no member
// (a parent given twice counts with the sum), and parents whose trees share
// most members and can fission (U-238 reaches Ra-226, Pu-238 reaches both
// their chains), on more times than one block of the evaluation holds.
TEST(ApiDecay, AMixtureIsTheSumOfItsParentsAndRepeatsAdd) {
    struct Case {
        std::vector<rpcalc_amount> mixture;
        std::vector<std::vector<rpcalc_amount>> parents;
        size_t members; // in the mixture (0: not checked)
    };
    const Case cases[] = {{{grams(CS137, 1.0), grams(CO60, 2.0), grams(CS137, 0.5)},
                           {{grams(CS137, 1.5)}, {grams(CO60, 2.0)}},
                           5}, // + Ba-137m, Ba-137, Ni-60
                          {{grams(U238, 1.0), grams(PU238, 1e-3), grams(RA226, 1e-6)},
                           {{grams(U238, 1.0)}, {grams(PU238, 1e-3)}, {grams(RA226, 1e-6)}},
                           0}};
    std::vector<double> times = {0};
    for (int t = 0; t < 300; ++t)
        times.push_back(std::pow(10.0, t * 0.06));
    for (const Case &c : cases) {
        const DecayResult mixture = decay(c.mixture, times);
        ASSERT_EQ(mixture.status, RPCALC_OK);
        // The parents first, in the order given, each once.
        for (size_t p = 0; p < c.parents.size(); ++p)
            EXPECT_EQ(mixture.find(c.parents[p][0].nuclide), static_cast<int>(p));
        if (c.members > 0) {
            EXPECT_EQ(mixture.members.size(), c.members);
        }
        std::vector<rpcalc_quantities> sum(mixture.cells.size(), rpcalc_quantities{});
        for (const std::vector<rpcalc_amount> &parent : c.parents) {
            const DecayResult single = decay(parent, times);
            ASSERT_EQ(single.status, RPCALC_OK);
            for (size_t m = 0; m < single.members.size(); ++m) {
                const int i = single.members[m].kind == RPCALC_MEMBER_FISSION
                                  ? mixture.fission()
                                  : mixture.find(single.members[m].nuclide);
                ASSERT_GE(i, 0);
                for (size_t t = 0; t < times.size(); ++t) {
                    sum[static_cast<size_t>(i) * times.size() + t].atoms += single.at(m, t).atoms;
                    sum[static_cast<size_t>(i) * times.size() + t].grams += single.at(m, t).grams;
                }
            }
        }
        for (size_t m = 0; m < mixture.members.size(); ++m)
            for (size_t t = 0; t < times.size(); ++t) {
                const rpcalc_quantities &expected = sum[m * times.size() + t];
                EXPECT_NEAR(mixture.at(m, t).atoms, expected.atoms, 1e-15 * expected.atoms)
                    << "member " << m << " at " << times[t];
                EXPECT_NEAR(mixture.at(m, t).grams, expected.grams, 1e-15 * expected.grams)
                    << "member " << m << " at " << times[t];
            }
    }
}

// A workspace keeps the last decay tree and the dose rates it formed from
// call to call. Whatever it served before (another parent, another energy
// floor, a mixture, bytes of any content, the outputs asked for with no
// room), every call gives the cells and members of a fresh workspace, bit
// for bit.
TEST(ApiDecay, AReusedWorkspaceGivesTheCellsOfAFreshOne) {
    struct Call {
        std::vector<rpcalc_amount> initial;
        double floor_ev;
    };
    const Call calls[] = {{{grams(U238, 1)}, 0},
                          {{grams(U238, 1)}, 0},
                          {{grams(U238, 1)}, 50e3},
                          {{grams(CO60, 1)}, 50e3},
                          {{grams(CS137, 1), grams(U238, 2), grams(RA226, 1e-3)}, 0},
                          {{grams(U238, 1)}, 0},
                          {{grams(RA226, 1)}, 1e5},
                          {{grams(CF252, 1)}, 1e5},
                          {{grams(U238, 1)}, 1e5}};
    std::vector<double> times = {0};
    for (int t = 0; t < 200; ++t)
        times.push_back(std::pow(10.0, t * 0.085));
    Workspace kept;
    std::memset(kept.data(), 0xa5, kept.size());
    for (const Call &call : calls) {
        const DecayResult fresh = decay(call.initial, times, call.floor_ev);
        ASSERT_EQ(fresh.status, RPCALC_OK);
        std::vector<rpcalc_member> members(fresh.members.size());
        std::vector<rpcalc_quantities> cells(fresh.cells.size());
        size_t count = 0;
        EXPECT_EQ(rpcalc_decay(call.initial.data(), call.initial.size(), times.data(), times.size(),
                               call.floor_ev, kept.data(), kept.size(), nullptr, 0, &count, nullptr,
                               0),
                  RPCALC_ERROR_CAPACITY);
        ASSERT_EQ(rpcalc_decay(call.initial.data(), call.initial.size(), times.data(), times.size(),
                               call.floor_ev, kept.data(), kept.size(), members.data(),
                               members.size(), &count, cells.data(), cells.size()),
                  RPCALC_OK);
        ASSERT_EQ(count, fresh.members.size());
        EXPECT_EQ(std::memcmp(members.data(), fresh.members.data(),
                              members.size() * sizeof(rpcalc_member)),
                  0);
        EXPECT_EQ(
            std::memcmp(cells.data(), fresh.cells.data(), cells.size() * sizeof(rpcalc_quantities)),
            0)
            << "after " << &call - calls << " calls";
    }
}

// Po-214 decays 4.2e3 times a second: atoms within a double whose activity
// is not are refused as an overflow, and half the largest activity is not.
TEST(ApiDecay, AResultPastTheLargestDoubleIsAnOverflow) {
    constexpr rpcalc_nuclide PO214{84, 214, 0};
    const double lambda = info(PO214).decay_constant_per_s;
    ASSERT_GT(lambda, 2.0);
    const double largest = std::numeric_limits<double>::max();
    const double times[] = {0.0, 1e-3};
    Workspace ws;
    for (const bool over : {true, false}) {
        const rpcalc_amount initial{PO214, RPCALC_UNIT_ATOMS,
                                    (over ? 2.0 : 0.5) * (largest / lambda)};
        rpcalc_member members[16];
        rpcalc_quantities cells[32];
        size_t count = 0;
        EXPECT_EQ(rpcalc_decay(&initial, 1, times, 2, 0.0, ws.data(), ws.size(), members, 16,
                               &count, cells, 32),
                  over ? RPCALC_ERROR_OVERFLOW : RPCALC_OK)
            << over;
        if (!over) {
            EXPECT_TRUE(std::isfinite(cells[0].becquerels));
            EXPECT_TRUE(std::isfinite(cells[0].rate_per_h));
            EXPECT_TRUE(std::isfinite(cells[0].ingestion_sv));
        }
    }
}

// U-238 at three times on a workspace the test reuses, against the cells of
// a fresh workspace.
struct ReusedWorkspace {
    const std::vector<rpcalc_amount> initial = {grams(U238, 1)};
    const std::vector<double> times = {0, 3600, 1e9 * YEAR_S};
    const DecayResult fresh = decay(initial, times);
    Workspace used;
    std::vector<rpcalc_member> members = std::vector<rpcalc_member>(fresh.members.size());
    std::vector<rpcalc_quantities> cells = std::vector<rpcalc_quantities>(fresh.cells.size());
    size_t count = 0;

    rpcalc_status call() {
        return rpcalc_decay(initial.data(), initial.size(), times.data(), times.size(), 0.0,
                            used.data(), used.size(), members.data(), members.size(), &count,
                            cells.data(), cells.size());
    }
    unsigned char *bytes() { return static_cast<unsigned char *>(used.data()); }
    bool cells_are_fresh() const {
        return std::memcmp(cells.data(), fresh.cells.data(), cells.size() * sizeof(cells[0])) == 0;
    }
};

// A workspace whose memory served something else in between starts afresh
// once its first 64 bytes are zero, whatever the rest holds.
TEST(ApiDecay, ZerosInTheFirstBytesMakeAWorkspaceStartAfresh) {
    ReusedWorkspace w;
    ASSERT_EQ(w.fresh.status, RPCALC_OK);
    ASSERT_EQ(w.call(), RPCALC_OK);
    std::memset(w.bytes() + 64, 0x5a, w.used.size() - 64); // another use of the memory
    std::memset(w.bytes(), 0, 64);
    ASSERT_EQ(w.call(), RPCALC_OK);
    EXPECT_TRUE(w.cells_are_fresh());
}

// Bytes that served a scene in between start afresh in the next decay call:
// the scene call forgets the kept tree (whatever its own layout leaves in
// the first bytes), so what it wrote over the tree is never read as one.
TEST(ApiDecay, AWorkspaceThatServedASceneStartsAfresh) {
    ReusedWorkspace w;
    ASSERT_EQ(w.fresh.status, RPCALC_OK);
    ASSERT_EQ(w.call(), RPCALC_OK);
    std::memset(w.bytes() + 64, 0x5a, w.used.size() - 64); // what a scene may leave there
    const rpcalc_photon_line line{662e3, 0.85, 0.0};
    rpcalc_scene scene{};
    scene.source.shape = RPCALC_BODY_POINT;
    scene.activity = 1e9;
    rpcalc_scene_options options;
    rpcalc_scene_options_default(&options);
    size_t scene_bytes = 0;
    ASSERT_EQ(rpcalc_scene_workspace_size_lines(1, &options, &scene_bytes), RPCALC_OK);
    ASSERT_LE(scene_bytes, w.used.size());
    const rpcalc_dose_point point{{100, 0, 0}};
    rpcalc_scene_dose dose{};
    ASSERT_EQ(rpcalc_scene_dose_rate_lines(&line, 1, &scene, &point, 1, &options, w.used.data(),
                                           w.used.size(), &dose, 1, nullptr, 0, nullptr, nullptr),
              RPCALC_OK);
    ASSERT_EQ(w.call(), RPCALC_OK);
    EXPECT_TRUE(w.cells_are_fresh());
}

// The whole U-238 series to 1e9 years, and its fission share.
TEST(ApiDecay, TheUraniumSeriesToABillionYears) {
    const std::vector<double> times = {0, 1e9 * YEAR_S};
    const DecayResult r = decay({grams(U238, 1.0)}, times);
    ASSERT_EQ(r.status, RPCALC_OK);
    const rpcalc_nuclide series[] = {{90, 234, 0}, {91, 234, 1}, {92, 234, 0}, {90, 230, 0},
                                     {88, 226, 0}, {86, 222, 0}, {84, 218, 0}, {82, 214, 0},
                                     {83, 214, 0}, {84, 214, 0}, {82, 210, 0}, {83, 210, 0},
                                     {84, 210, 0}, {82, 206, 0}};
    // U-238 is the only initial nuclide and so member 0; column 1 is the later time, 1e9 years.
    const double u_activity = r.at(0, 1).becquerels;
    for (const rpcalc_nuclide &k : series) {
        const int m = r.find(k);
        ASSERT_GE(m, 0) << k.z << " " << k.a;
        // Pb-206 is the stable end of the chain and has no activity to compare; it only has to be
        // listed.
        if (k.z == 82 && k.a == 206) continue;
        // Long past every ingrowth: the members of the main line are in
        // secular equilibrium with U-238 (the side branches, Pa-234m's 0.16 %
        // to Pa-234 and Bi-214's to Tl-210, take less than 0.2 %).
        EXPECT_NEAR(r.at(static_cast<size_t>(m), 1).becquerels / u_activity, 1.0, 2e-3)
            << k.z << " " << k.a;
    }
    const int f = r.fission();
    ASSERT_EQ(f, static_cast<int>(r.members.size()) - 1); // the fission entry last
    const double n0 = r.at(0, 0).atoms;
    // Holds only with the fission entry counted, since sum_atoms takes all members.
    EXPECT_NEAR(sum_atoms(r, 1), n0, 1e-12 * n0);
    // Fissioned atoms: U-238's own fission fraction of the atoms that decayed;
    // U-234's spontaneous fission (a fraction of about 1.6e-11, against
    // U-238's 5.5e-7) adds about 3e-5 of that by 1e9 years.
    const double sf = [] {
        // A missing fission branch, which gives 0 here, is caught by the ASSERT_GT below;
        // otherwise the expected value and its tolerance would both be 0.
        rpcalc_branch b[RPCALC_MAX_BRANCHES];
        size_t n = 0;
        rpcalc_nuclide_branches(U238, b, RPCALC_MAX_BRANCHES, &n);
        for (size_t i = 0; i < n; ++i)
            if (b[i].daughter_kind == RPCALC_DAUGHTER_FISSION) return b[i].fraction;
        return 0.0;
    }();
    ASSERT_GT(sf, 0);
    const double decayed = n0 - r.at(0, 1).atoms;
    // The tolerance of 1e-4 leaves room for the 3e-5 that U-234 adds, and the strict comparison
    // after it checks that this addition is really there. Tightening the first below 3e-5 would
    // make the two contradict each other.
    EXPECT_NEAR(r.at(static_cast<size_t>(f), 1).atoms, sf * decayed, 1e-4 * sf * decayed);
    EXPECT_GT(r.at(static_cast<size_t>(f), 1).atoms, sf * decayed);
    // The fission entry has no atomic mass of its own; its grams are those of the atoms that
    // fissioned, here weighed as U-238. U-234's small share is lighter by about 2 %, but the
    // stated tolerance holds the entry to the parent's mass.
    EXPECT_NEAR(r.at(static_cast<size_t>(f), 1).grams,
                r.at(static_cast<size_t>(f), 1).atoms * info(U238).atomic_mass_u * U_G,
                1e-14 * r.at(static_cast<size_t>(f), 1).grams);
    // Fissioned atoms are an end point: they have no activity, and there are none before any time
    // has passed.
    EXPECT_EQ(r.at(static_cast<size_t>(f), 1).becquerels, 0.0);
    EXPECT_EQ(r.at(static_cast<size_t>(f), 0).atoms, 0.0);
}

// Cf-252, a common neutron source: about 3 % of its decays are fissions.
TEST(ApiDecay, CaliforniumReportsItsFissionShare) {
    const double lambda = info(CF252).decay_constant_per_s;
    // One half-life, so exp(-lambda * t) is 1/2 and the expm1 term below comes to 0.5.
    const double t = info(CF252).half_life_s;
    const DecayResult r = decay({grams(CF252, 1e-6)}, {0, t});
    ASSERT_EQ(r.status, RPCALC_OK);
    const int f = r.fission();
    ASSERT_GE(f, 0);
    const double n0 = r.at(0, 0).atoms;
    // Takes everything that does not go to Cm-248 as fission. If that branch were not found,
    // branch_fraction would give 0 and sf would be 1, which the check on 0.0309 catches.
    const double sf = 1.0 - branch_fraction(CF252, {96, 248, 0});
    EXPECT_NEAR(sf, 0.0309, 1e-3);
    // Half the parent decayed. Cm-248 (3.5e5 y, 8 % fission) adds about 1e-5
    // of Cf-252's own fissions in 2.6 years.
    const double fissioned = sf * n0 * -std::expm1(-lambda * t);
    // The tolerance is twice the 1e-5 that Cm-248 contributes, so the closed form can ignore that
    // second source.
    EXPECT_NEAR(r.at(static_cast<size_t>(f), 1).atoms, fissioned, 2e-5 * fissioned);
    // About 1e-6 * 0.0309 * 0.5 = 1.5e-8 g: the fissioned atoms are weighed with Cf-252's mass, so
    // the fraction of atoms is also the fraction of the initial grams.
    EXPECT_NEAR(r.at(static_cast<size_t>(f), 1).grams, 1e-6 * sf * 0.5, 2e-5 * 1e-6 * sf * 0.5);
    EXPECT_NEAR(sum_atoms(r, 1), n0, 1e-12 * n0);
}

// Nuclides of Z >= 100 decay and are listed like any other.
TEST(ApiDecay, HeavyElementsAreMembers) {
    const rpcalc_nuclide fm255{100, 255, 0};
    const DecayResult r = decay({{fm255, RPCALC_UNIT_ATOMS, 1e6}}, {0, 3600, 1e6});
    ASSERT_EQ(r.status, RPCALC_OK);
    EXPECT_EQ(r.find(fm255), 0);
    // The amount was given in atoms, so it must come back exactly at t = 0, with no trip through
    // another unit.
    EXPECT_EQ(r.at(0, 0).atoms, 1e6);
    EXPECT_LT(r.at(0, 2).atoms, 1e6);
    // An absolute 1e-6 on 1e6 atoms, which is 1e-12 relative.
    EXPECT_NEAR(sum_atoms(r, 2), 1e6, 1e-6);
    EXPECT_GT(r.members.size(), 3u);
}

TEST(ApiDecay, AStableNuclideStaysAsItIs) {
    const DecayResult r = decay({grams(FE56, 3.0)}, {0, 1e15});
    ASSERT_EQ(r.status, RPCALC_OK);
    ASSERT_EQ(r.members.size(), 1u);
    EXPECT_EQ(r.at(0, 1).grams, 3.0);
    EXPECT_EQ(r.at(0, 1).becquerels, 0.0);
    EXPECT_EQ(r.at(0, 1).rate_per_h, 0.0);
}

TEST(ApiDecay, NoTimesListsTheMembersAndAnEmptyMixtureHasNone) {
    Workspace ws;
    const rpcalc_amount initial[] = {grams(CS137, 1)};
    rpcalc_member members[8];
    size_t count = 0;
    // With no times there are no cells, so null is accepted for both the times and the cells,
    // while the members are still worked out and listed: Cs-137, Ba-137m and Ba-137.
    ASSERT_EQ(rpcalc_decay(initial, 1, nullptr, 0, 0, ws.data(), ws.size(), members, 8, &count,
                           nullptr, 0),
              RPCALC_OK);
    EXPECT_EQ(count, 3u);
    // Null is accepted for the initial amounts too once their count is 0. The call succeeds and
    // sets count to 0, overwriting the 3 from the call before.
    ASSERT_EQ(rpcalc_decay(nullptr, 0, nullptr, 0, 0, ws.data(), ws.size(), nullptr, 0, &count,
                           nullptr, 0),
              RPCALC_OK);
    EXPECT_EQ(count, 0u);
}

TEST(ApiDecay, AnyAlignmentOfTheWorkspaceWillDo) {
    // The spare byte lets both calls below have a full-sized workspace, one starting at data() + 1
    // and one at data(). Two neighbouring addresses cannot both be even, so at least one of the
    // runs gets a misaligned block.
    std::vector<unsigned char> bytes(rpcalc_workspace_size() + 1);
    const rpcalc_amount initial[] = {grams(CO60, 1)};
    const double times[] = {YEAR_S};
    rpcalc_member members[2];
    rpcalc_quantities odd[2], even[2];
    size_t count = 0;
    ASSERT_EQ(rpcalc_decay(initial, 1, times, 1, 0, bytes.data() + 1, bytes.size() - 1, members, 2,
                           &count, odd, 2),
              RPCALC_OK);
    ASSERT_EQ(rpcalc_decay(initial, 1, times, 1, 0, bytes.data(), bytes.size() - 1, members, 2,
                           &count, even, 2),
              RPCALC_OK);
    // Compares both elements byte for byte, which relies on both having been written: Co-60 and
    // its daughter at one time fill exactly two cells.
    EXPECT_EQ(std::memcmp(odd, even, sizeof odd), 0);
}

TEST(ApiDecay, ShortArraysGetTheCountNeededAndStayUnwritten) {
    Workspace ws;
    const rpcalc_amount initial[] = {grams(U238, 1)};
    const double times[] = {0, 1e6, 1e9};
    // Filled with -1, a value no real result has, to reveal writes. The sizes must exceed what the
    // call needs, as members[needed] and cells[3 * needed] are read at the end: needed has to stay
    // below 40.
    std::vector<rpcalc_member> members(40, rpcalc_member{{-1, -1, -1}, -1});
    std::vector<rpcalc_quantities> cells(200, rpcalc_quantities{-1, -1, -1, -1, -1});
    size_t count = 0;
    // The sizing call: null arrays with capacity 0 give the capacity error, yet count receives the
    // number of members needed.
    ASSERT_EQ(
        rpcalc_decay(initial, 1, times, 3, 0, ws.data(), ws.size(), nullptr, 0, &count, nullptr, 0),
        RPCALC_ERROR_CAPACITY);
    const size_t needed = count;
    ASSERT_GT(needed, 20u);
    struct Capacities {
        size_t members, cells;
    };
    // One member too few, one cell too few, and room for one time where three are asked for. The
    // cells needed are members times times, so each case falls short in just one of the two
    // arrays.
    for (Capacities c : {Capacities{needed - 1, 3 * needed}, Capacities{needed, 3 * needed - 1},
                         Capacities{needed, needed}}) {
        // Cleared so that a count left over from the previous call cannot pass for a fresh one.
        count = 0;
        EXPECT_EQ(rpcalc_decay(initial, 1, times, 3, 0, ws.data(), ws.size(), members.data(),
                               c.members, &count, cells.data(), c.cells),
                  RPCALC_ERROR_CAPACITY);
        EXPECT_EQ(count, needed);
        // Looks at the whole array and not just its first entry, so results written before the
        // shortage was noticed would show as well.
        for (const rpcalc_member &m : members)
            EXPECT_EQ(m.kind, -1);
        for (const rpcalc_quantities &q : cells)
            EXPECT_EQ(q.atoms, -1.0);
    }
    // Exactly the capacity needed must be enough; a check that is off by one would refuse this
    // call.
    EXPECT_EQ(rpcalc_decay(initial, 1, times, 3, 0, ws.data(), ws.size(), members.data(), needed,
                           &count, cells.data(), 3 * needed),
              RPCALC_OK);
    EXPECT_EQ(members[needed].kind, -1); // nothing past the members
    EXPECT_EQ(cells[3 * needed].atoms, -1.0);
}

// One row of the table below: what labels the row in failure messages, and status is the result
// the call must return.
struct BadCall {
    const char *what;
    std::vector<rpcalc_amount> initial;
    std::vector<double> times;
    double floor_ev;
    rpcalc_status status;
};

// Each bad argument by itself, with a clear status and nothing written.
const BadCall BAD_CALLS[] = {
    {"negative time", {grams(CO60, 1)}, {0, -1}, 0, RPCALC_ERROR_BAD_TIME},
    {"NaN time", {grams(CO60, 1)}, {NaN}, 0, RPCALC_ERROR_BAD_TIME},
    {"infinite time", {grams(CO60, 1)}, {1, INF}, 0, RPCALC_ERROR_BAD_TIME},
    {"minus infinite time", {grams(CO60, 1)}, {-INF}, 0, RPCALC_ERROR_BAD_TIME},
    {"NaN floor", {grams(CO60, 1)}, {0}, NaN, RPCALC_ERROR_BAD_ENERGY},
    {"infinite floor", {grams(CO60, 1)}, {0}, INF, RPCALC_ERROR_BAD_ENERGY},
    {"negative amount", {grams(CO60, -1)}, {0}, 0, RPCALC_ERROR_BAD_AMOUNT},
    {"NaN amount", {grams(CO60, NaN)}, {0}, 0, RPCALC_ERROR_BAD_AMOUNT},
    {"infinite amount", {grams(CO60, INF)}, {0}, 0, RPCALC_ERROR_BAD_AMOUNT},
    {"unknown unit", {{CO60, 3, 1.0}}, {0}, 0, RPCALC_ERROR_BAD_UNIT},
    {"no such nuclide", {grams({27, 99, 0}, 1)}, {0}, 0, RPCALC_ERROR_UNKNOWN_NUCLIDE},
    {"the fission sink", {grams({110, 270, 0}, 1)}, {0}, 0, RPCALC_ERROR_UNKNOWN_NUCLIDE},
    {"becquerels of a stable nuclide",
     {{FE56, RPCALC_UNIT_BECQUERELS, 1.0}},
     {0},
     0,
     RPCALC_ERROR_NOT_RADIOACTIVE},
    {"more atoms than a double holds",
     {{U238, RPCALC_UNIT_BECQUERELS, 1e300}},
     {0},
     0,
     RPCALC_ERROR_OVERFLOW},
    {"a bad amount after a good one",
     {grams(CO60, 1), grams(CS137, -2)},
     {0},
     0,
     RPCALC_ERROR_BAD_AMOUNT},
};

class ApiDecayErrors : public testing::TestWithParam<BadCall> {};

TEST_P(ApiDecayErrors, AreNamedAndWriteNothing) {
    const BadCall &c = GetParam();
    Workspace ws;
    rpcalc_member members[8];
    // A byte pattern instead of a field value, so that a change to any byte of members can be
    // detected afterwards.
    std::memset(members, 0x5a, sizeof members);
    rpcalc_quantities cells[16];
    std::memset(cells, 0x5a, sizeof cells);
    // An arbitrary marker: a bad argument must leave count alone, unlike the capacity error, which
    // reports the number needed through it.
    size_t count = 12345;
    // The row with too many atoms uses U-238, whose list is longer than the 8 members allowed
    // here. It still expects the overflow status, so the amounts must be judged before the
    // capacities.
    EXPECT_EQ(rpcalc_decay(c.initial.data(), c.initial.size(), c.times.data(), c.times.size(),
                           c.floor_ev, ws.data(), ws.size(), members, 8, &count, cells, 16),
              c.status)
        << c.what;
    EXPECT_EQ(count, 12345u) << c.what;
    // The vector is a byte copy of members, which lets the loop compare each byte with the fill
    // pattern whatever the struct's layout.
    for (const unsigned char byte :
         std::vector<unsigned char>(reinterpret_cast<unsigned char *>(members),
                                    reinterpret_cast<unsigned char *>(members) + sizeof members))
        ASSERT_EQ(byte, 0x5a) << c.what;
}

// Makes each row of BAD_CALLS a test case of its own, so the ASSERT that ends one case does not
// stop the others. A new row needs no further code.
INSTANTIATE_TEST_SUITE_P(Cases, ApiDecayErrors, testing::ValuesIn(BAD_CALLS));

TEST(ApiDecay, PointerWorkspaceAndCountErrors) {
    Workspace ws;
    const rpcalc_amount initial[] = {grams(CO60, 1)};
    const double times[] = {0};
    rpcalc_member members[4];
    rpcalc_quantities cells[4];
    size_t count = 0;
    // Fixes the energy floor at 0 and passes the rest through. The calls below spoil one argument
    // at a time of an otherwise good call, so the status can be traced to that argument.
    auto call = [&](const rpcalc_amount *in, size_t n, const double *ts, size_t nt, void *w,
                    size_t wsize, rpcalc_member *mem, size_t mcap, size_t *cnt,
                    rpcalc_quantities *cl, size_t ccap) {
        return rpcalc_decay(in, n, ts, nt, 0, w, wsize, mem, mcap, cnt, cl, ccap);
    };
    // A null array is an error here because its count is 1; with a count of 0 the same pointer is
    // accepted, as the test without times shows.
    EXPECT_EQ(call(nullptr, 1, times, 1, ws.data(), ws.size(), members, 4, &count, cells, 4),
              RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(call(initial, 1, nullptr, 1, ws.data(), ws.size(), members, 4, &count, cells, 4),
              RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(call(initial, 1, times, 1, ws.data(), ws.size(), nullptr, 4, &count, cells, 4),
              RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(call(initial, 1, times, 1, ws.data(), ws.size(), members, 4, nullptr, cells, 4),
              RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(call(initial, 1, times, 1, ws.data(), ws.size(), members, 4, &count, nullptr, 4),
              RPCALC_ERROR_NULL_ARGUMENT);
    // A null workspace is reported as a workspace error, not as a null argument, and so shares its
    // status with one that is a single byte too small.
    EXPECT_EQ(call(initial, 1, times, 1, nullptr, ws.size(), members, 4, &count, cells, 4),
              RPCALC_ERROR_WORKSPACE);
    EXPECT_EQ(call(initial, 1, times, 1, ws.data(), ws.size() - 1, members, 4, &count, cells, 4),
              RPCALC_ERROR_WORKSPACE);
    // One more than the limit, all of the same nuclide: the limit applies to the entries passed
    // in, before repeats are added together.
    std::vector<rpcalc_amount> many(RPCALC_MAX_INITIAL + 1, grams(CO60, 1));
    EXPECT_EQ(call(many.data(), many.size(), times, 1, ws.data(), ws.size(), members, 4, &count,
                   cells, 4),
              RPCALC_ERROR_TOO_LARGE);
    // The most initial amounts a call takes are accepted.
    many.pop_back();
    EXPECT_EQ(call(many.data(), many.size(), times, 1, ws.data(), ws.size(), members, 4, &count,
                   cells, 4),
              RPCALC_OK);
    // All the repeats add up to one Co-60 parent, which with its daughter makes two members; that
    // is why arrays of 4 are enough for so many amounts.
    EXPECT_EQ(count, 2u);
    // Each entry is 1 g and the time is 0, so the first cell holds as many grams as there were
    // entries.
    EXPECT_NEAR(cells[0].grams, RPCALC_MAX_INITIAL, 1e-9);
}

} // namespace

namespace {

// Every nuclide of the tables in one mixture: the largest a call can meet.
// Every member is listed once, nothing is refused, atoms are conserved, and
// its spectrum (every line of every radioactive nuclide) fits the workspace.
TEST(ApiDecay, EveryNuclideOfTheTablesAtOnce) {
    std::vector<rpcalc_amount> all;
    // Tries every key in the range, 111 * 270 * 3 = 89910 of them, and keeps those the library
    // knows. The last corner includes 110/270/0, the fission sink of BAD_CALLS: the query must not
    // know it, or decay would refuse the whole mixture.
    for (int Z = 0; Z <= 110; ++Z)
        for (int A = 1; A <= 270; ++A)
            for (int state = 0; state <= 2; ++state) {
                rpcalc_nuclide_data d{};
                // Calls the library directly because most keys are expected to fail here, which
                // the info helper would record as test failures.
                if (rpcalc_nuclide_info({Z, A, state}, &d) == RPCALC_OK)
                    all.push_back({{Z, A, state}, RPCALC_UNIT_ATOMS, 1e10});
            }
    ASSERT_GT(all.size(), 3000u);
    // If the tables outgrow the limit, this stops the test with a clear cause before decay is
    // called with too many amounts.
    ASSERT_LE(all.size(), static_cast<size_t>(RPCALC_MAX_INITIAL));
    const DecayResult r = decay(all, {0, 1e3});
    ASSERT_EQ(r.status, RPCALC_OK);
    // Each nuclide once (they are all initial), and the fission entry.
    ASSERT_EQ(r.members.size(), all.size() + 1);
    // The fission entry comes after all the nuclides, so its 0-based index equals their number.
    EXPECT_EQ(r.fission(), static_cast<int>(all.size()));
    const double n0 = 1e10 * static_cast<double>(all.size());
    EXPECT_NEAR(sum_atoms(r, 0), n0, 1e-12 * n0);
    // Looser than at t = 0, where the sum only adds up the initial amounts; here it also carries
    // the rounding of every chain's solution.
    EXPECT_NEAR(sum_atoms(r, 1), n0, 1e-9 * n0);
    const rpcalc::testing::SpectrumResult s = rpcalc::testing::spectrum(all, 0);
    ASSERT_EQ(s.status, RPCALC_OK);
    EXPECT_GT(s.lines.size(), 10000u);
}

} // namespace
