// DECAY against published radioactive-equilibrium physics. The expected
// values are analytic forms evaluated with the stored decay constants and
// branch percentages; where a textbook figure exists, DECAY's answer is also
// held to it within the difference that the evaluated data make.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

#include "data/nuclide_lookup.h"
#include "decay/inventory_store.h"
#include "nuclide/properties.h"
#include "rpcalc.h"

namespace {

using rpcalc::data::NuclideKey;

constexpr double SECONDS_PER_YEAR = 365.25 * 86400.0;
constexpr double EQUILIBRIUM_TOLERANCE = 1e-4;

const rpcalc::data::NuclideRecord &head_record(const NuclideKey &k) {
    return rpcalc::data::record(rpcalc::data::find_row(k.Z, k.A, k.state));
}

double decay_constant(const NuclideKey &k) {
    return head_record(k).decay_constant_per_s;
}

int zas(const NuclideKey &k) {
    return k.Z * 10000 + k.state * 1000 + k.A;
}

// Secular (or transient) equilibrium of a series whose parent outlives every
// member: the activity of member X over the parent's is the sum over the
// paths to X of the product of the branch fractions and of
// lambda_i / (lambda_i - lambda_parent) for every member i after the parent.
// Keyed by ZAS code; radioactive members only, the parent (ratio 1)
// included.
std::map<int, double> equilibrium_ratios(const NuclideKey &parent) {
    std::map<int, double> ratios;
    const double lambda_parent = decay_constant(parent);
    struct Step {
        NuclideKey key;
        double ratio;
    };
    std::vector<Step> pending{{parent, 1.0}};
    while (!pending.empty()) {
        const Step step = pending.back();
        pending.pop_back();
        ratios[zas(step.key)] += step.ratio;
        const int entry = rpcalc::data::index_entry(step.key.Z, step.key.A, step.key.state);
        const int first = rpcalc::data::head_row_of(entry);
        for (int row = first; row < first + rpcalc::data::row_count_of(entry); ++row) {
            const rpcalc::data::NuclideRecord &branch = rpcalc::data::record(row);
            if (step.key.Z + branch.dZ >= rpcalc::data::FISSION_DZ) continue;
            const NuclideKey daughter{step.key.Z + branch.dZ, step.key.A + branch.dA,
                                      step.key.state + branch.dstate};
            const double lambda = decay_constant(daughter);
            if (lambda == 0.0) continue;
            pending.push_back({daughter, step.ratio * branch.branch_percent * 0.01 * lambda /
                                             (lambda - lambda_parent)});
        }
    }
    return ratios;
}

// DECAY of 1 g of a parent on the grid {0, t} in one mode, on an emptied
// inventory: the quantity at t per ZAS code.
std::map<int, double> decay_at(const NuclideKey &parent, double amount_g, double t_s, int mode) {
    std::vector<double> result(rpcalc::decay::MATRIX_CELLS);
    RESETMEM();
    const int count =
        DECAY(result.data(), parent.Z, parent.A, parent.state, amount_g, 0.0, t_s, 2, mode);
    RESETMEM();
    std::map<int, double> by_code;
    EXPECT_GT(count, 0);
    for (int j = 1; j <= count; ++j) {
        by_code[static_cast<int>(result[rpcalc::decay::cell(0, j)])] =
            result[rpcalc::decay::cell(2, j)];
    }
    return by_code;
}

struct Series {
    const char *name;
    const char *id; // the test name's part
    NuclideKey parent;
    double time_s;        // long after every member's equilibrium, short of the parent's decay
    int expected_members; // radioactive members (the parent too) with a ratio of 1e-6 or more
};

class SeriesEquilibrium : public testing::TestWithParam<Series> {};

// Every radioactive member whose equilibrium ratio is 1e-6 or more: its
// activity over the parent's, against the analytic ratio.
TEST_P(SeriesEquilibrium, ActivityRatiosAreTheLambdaRatios) {
    const Series &s = GetParam();
    const std::map<int, double> expected = equilibrium_ratios(s.parent);
    const std::map<int, double> activity = decay_at(s.parent, 1.0, s.time_s, 2);
    ASSERT_TRUE(activity.count(zas(s.parent)));
    const double parent_activity = activity.at(zas(s.parent));
    int members = 0;
    for (const auto &[code, ratio] : expected) {
        if (ratio < 1e-6) continue;
        ++members;
        ASSERT_TRUE(activity.count(code)) << s.name << ": " << code << " not listed";
        EXPECT_NEAR(activity.at(code) / parent_activity / ratio, 1.0, EQUILIBRIUM_TOLERANCE)
            << s.name << ": member " << code << ", analytic ratio " << ratio;
    }
    EXPECT_EQ(members, s.expected_members) << s.name;
}

// A member's mass is its own: in equilibrium N_X = N_parent * ratio *
// lambda_parent / lambda_X, and each mass is N times its own atomic mass.
TEST_P(SeriesEquilibrium, MassesAreTrueMasses) {
    const Series &s = GetParam();
    const std::map<int, double> expected = equilibrium_ratios(s.parent);
    const std::map<int, double> mass = decay_at(s.parent, 1.0, s.time_s, 1);
    const double parent_mass = mass.at(zas(s.parent));
    const double lambda_parent = decay_constant(s.parent);
    const double parent_atomic_mass = head_record(s.parent).atomic_mass_u;
    for (const auto &[code, ratio] : expected) {
        if (ratio < 1e-6 || code == zas(s.parent)) continue;
        const rpcalc::data::NuclideKey key = rpcalc::data::decode_zas(code);
        const double want = parent_mass * ratio * lambda_parent / decay_constant(key) *
                            head_record(key).atomic_mass_u / parent_atomic_mass;
        ASSERT_TRUE(mass.count(code)) << s.name << ": " << code << " not listed";
        EXPECT_NEAR(mass.at(code) / want, 1.0, EQUILIBRIUM_TOLERANCE)
            << s.name << ": member " << code;
    }
}

// U-238 after 1e7 years (U-234, the slowest member, has passed 400 of its
// mean lives), Th-232 after 1e11 s (Ra-228 past 380 mean lives).
INSTANTIATE_TEST_SUITE_P(
    Series, SeriesEquilibrium,
    testing::Values(Series{"U-238", "U238", {92, 238, 0}, 1e7 * SECONDS_PER_YEAR, 18},
                    Series{"Th-232", "Th232", {90, 232, 0}, 1e11, 11}),
    [](const testing::TestParamInfo<Series> &info) { return std::string(info.param.id); });

TEST(PublishedEquilibrium, ThoriumSeriesFeedsThalliumThroughTheBismuthBranch) {
    // Tl-208 carries the alpha branch of Bi-212: 35.94 % in the evaluated
    // data, 0.3594 in the textbooks (the same figure).
    const NuclideKey th232{90, 232, 0}, tl208{81, 208, 0};
    const std::map<int, double> activity = decay_at(th232, 1.0, 1e11, 2);
    const double ratio = activity.at(zas(tl208)) / activity.at(zas(th232));
    EXPECT_NEAR(ratio / equilibrium_ratios(th232).at(zas(tl208)), 1.0, EQUILIBRIUM_TOLERANCE);
    EXPECT_NEAR(ratio, 0.3594, 0.3594 * EQUILIBRIUM_TOLERANCE);
}

TEST(PublishedEquilibrium, RadonGrowsIntoRadiumForThirtyDays) {
    // 1 MBq of Ra-226: A_Rn(t) = A_Ra(0) lambda_Rn / (lambda_Rn - lambda_Ra)
    // (e^(-lambda_Ra t) - e^(-lambda_Rn t)).
    const NuclideKey ra226{88, 226, 0}, rn222{86, 222, 0};
    const double lambda_ra = decay_constant(ra226), lambda_rn = decay_constant(rn222);
    const double grams =
        1e6 * head_record(ra226).atomic_mass_u * rpcalc::nuclide::ATOMIC_MASS_UNIT_G / lambda_ra;
    const double t = 30.0 * 86400.0;
    const double analytic = 1e6 * lambda_rn / (lambda_rn - lambda_ra) *
                            (std::exp(-lambda_ra * t) - std::exp(-lambda_rn * t));
    const std::map<int, double> activity = decay_at(ra226, grams, t, 2);
    EXPECT_NEAR(activity.at(zas(rn222)), analytic, 1e-9 * analytic);
    // The textbook's 995,656 Bq comes from an older evaluation of the radon
    // half-life; the stored constants give 995,625 Bq (3e-5 lower).
    EXPECT_NEAR(activity.at(zas(rn222)), 995656.0, 40.0);
}

TEST(PublishedEquilibrium, TotalActivityOfOneGramOfUraniumInEquilibrium) {
    // The sum over the series of the analytic ratios times U-238's activity;
    // about 14 times U-238's 12.4 kBq (its 13 main descendants in
    // equilibrium; the 0.16 % branch through Pa-234 and the smaller ones
    // add 1.2e-4).
    const NuclideKey u238{92, 238, 0};
    const double t = 1e7 * SECONDS_PER_YEAR;
    double ratio_sum = 0.0;
    for (const auto &[code, ratio] : equilibrium_ratios(u238))
        ratio_sum += ratio;
    const std::map<int, double> activity = decay_at(u238, 1.0, t, 2);
    double total = 0.0;
    for (const auto &[code, bq] : activity)
        total += bq;
    const double parent_now = GETBEQ(92, 238, 0, 1.0) * std::exp(-decay_constant(u238) * t);
    EXPECT_NEAR(total / (ratio_sum * parent_now), 1.0, EQUILIBRIUM_TOLERANCE);
    EXPECT_NEAR(total / parent_now, 14.0, 14.0 * 2e-4);
}

} // namespace
