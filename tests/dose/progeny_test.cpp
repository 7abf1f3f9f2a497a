// Progeny counted with a parent: the regulatory examples, the half-life rule,
// and equilibrium activity ratios from the stored decay constants.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "data/nuclide_lookup.h"
#include "dose/progeny.h"

namespace {

using rpcalc::core::Status;
using rpcalc::dose::DEFAULT_PROGENY_LIMIT_S;
using rpcalc::dose::PhotonSource;
using rpcalc::dose::select_progeny;

struct Key {
    int Z, A, state;
    bool operator==(const Key &) const = default;
};

int row_of(Key k) {
    return rpcalc::data::find_row(k.Z, k.A, k.state);
}

Key key_of(int row) {
    const auto &r = rpcalc::data::record(row);
    return {r.Z, r.A, r.state};
}

double lambda(Key k) {
    return rpcalc::data::record(row_of(k)).decay_constant_per_s;
}

// Branching (fraction) of parent -> daughter from the parent's branch rows.
double branching(Key parent, Key daughter) {
    const int head = row_of(parent);
    const int entry = rpcalc::data::index_entry(parent.Z, parent.A, parent.state);
    double sum = 0;
    for (int r = head; r < head + rpcalc::data::row_count_of(entry); ++r) {
        const auto &b = rpcalc::data::record(r);
        if (parent.Z + b.dZ == daughter.Z && parent.A + b.dA == daughter.A &&
            parent.state + b.dstate == daughter.state)
            sum += b.branch_percent / 100;
    }
    return sum;
}

std::vector<Key> members(const PhotonSource &s) {
    std::vector<Key> out;
    for (int i = 0; i < s.nuclide_count; ++i)
        out.push_back(key_of(s.nuclides[i].row));
    return out;
}

double ratio_of(const PhotonSource &s, Key k) {
    for (int i = 0; i < s.nuclide_count; ++i)
        if (key_of(s.nuclides[i].row) == k) return s.nuclides[i].activity_ratio;
    return -1;
}

PhotonSource progeny(Key parent, double limit_s = DEFAULT_PROGENY_LIMIT_S) {
    PhotonSource s{};
    EXPECT_GT(select_progeny(row_of(parent), limit_s, s).value, 0);
    return s;
}

// The two-member cases of the regulations, with the ratio b * l / (l - lp).
TEST(Progeny, TwoMemberSourcesAndTheirEquilibriumRatios) {
    struct Case {
        Key parent, daughter;
    };
    const Case cases[] = {{{55, 137, 0}, {56, 137, 1}}, // Cs-137+: Ba-137m (secular)
                          {{38, 90, 0}, {39, 90, 0}},   // Sr-90+: Y-90 (secular)
                          {{42, 99, 0}, {43, 99, 1}}};  // Mo-99 + Tc-99m (transient)
    for (const Case &c : cases) {
        const PhotonSource s = progeny(c.parent);
        ASSERT_EQ(members(s), (std::vector<Key>{c.parent, c.daughter})) << c.parent.A;
        EXPECT_EQ(s.nuclides[0].activity_ratio, 1.0);
        const double ld = lambda(c.daughter), lp = lambda(c.parent);
        EXPECT_NEAR(ratio_of(s, c.daughter), branching(c.parent, c.daughter) * ld / (ld - lp),
                    1e-12);
    }
    // Ba-137m takes about 94.7 % of Cs-137 decays; Tc-99m in transient
    // equilibrium exceeds its 87.6 % branching by the factor 1 / (1 - 6.0 h / 65.9 h).
    EXPECT_NEAR(ratio_of(progeny({55, 137, 0}), {56, 137, 1}), 0.947, 0.002);
    EXPECT_NEAR(ratio_of(progeny({42, 99, 0}), {43, 99, 1}), 0.967, 0.003);
}

TEST(Progeny, RadiumStopsBeforeLead210) {
    const PhotonSource s = progeny({88, 226, 0});
    for (Key k :
         {Key{86, 222, 0}, Key{84, 218, 0}, Key{82, 214, 0}, Key{83, 214, 0}, Key{84, 214, 0}})
        EXPECT_NEAR(ratio_of(s, k), 1.0, 1e-3) << k.Z << "-" << k.A;
    for (Key k : {Key{82, 210, 0}, Key{83, 210, 0}, Key{84, 210, 0}})
        EXPECT_EQ(ratio_of(s, k), -1) << k.Z << "-" << k.A;
    // Every member decays faster than 100 days.
    for (int i = 1; i < s.nuclide_count; ++i)
        EXPECT_LT(rpcalc::data::record(s.nuclides[i].row).mean_life_s * std::log(2.0),
                  DEFAULT_PROGENY_LIMIT_S);
}

TEST(Progeny, UraniumIsThorium234AndProtactinium234m) {
    const PhotonSource s = progeny({92, 238, 0});
    EXPECT_NEAR(ratio_of(s, {90, 234, 0}), 1.0, 1e-9);
    EXPECT_NEAR(ratio_of(s, {91, 234, 1}), 1.0, 1e-6);
    // Pa-234 (6.7 h) follows from Pa-234m's isomeric branch of about 0.16 %.
    EXPECT_NEAR(ratio_of(s, {91, 234, 0}), 0.0016, 0.0002);
    EXPECT_EQ(s.nuclide_count, 4);
    EXPECT_EQ(ratio_of(s, {92, 234, 0}), -1);
}

TEST(Progeny, TheLimitAndTheParentsHalfLifeBothBound) {
    // Ba-137m lives 2.55 min: a limit of 1 min leaves Cs-137 alone.
    EXPECT_EQ(progeny({55, 137, 0}, 60.0).nuclide_count, 1);
    EXPECT_EQ(progeny({55, 137, 0}, 0.0).nuclide_count, 1);
    // I-131 (8.0 d) decays partly to Xe-131m (11.9 d): longer-lived than the parent.
    EXPECT_EQ(progeny({53, 131, 0}).nuclide_count, 1);
    // Th-232's daughter Ra-228 (5.75 y) is beyond 100 days; with a 10-year limit
    // the chain continues to Ac-228 and beyond, down to the next long-lived member.
    EXPECT_EQ(progeny({90, 232, 0}).nuclide_count, 1);
    const PhotonSource wide = progeny({90, 232, 0}, 10 * 3.156e7);
    EXPECT_GT(ratio_of(wide, {88, 228, 0}), 0.99);
    EXPECT_GT(ratio_of(wide, {89, 228, 0}), 0.99);
    // A stable nuclide is its own source.
    EXPECT_EQ(progeny({26, 56, 0}).nuclide_count, 1);
}

TEST(Progeny, RefusedArguments) {
    PhotonSource s{};
    EXPECT_EQ(select_progeny(0, DEFAULT_PROGENY_LIMIT_S, s).status, Status::unknown_nuclide);
    EXPECT_EQ(select_progeny(-5, DEFAULT_PROGENY_LIMIT_S, s).status, Status::unknown_nuclide);
    EXPECT_EQ(select_progeny(rpcalc::data::FISSION_SINK, DEFAULT_PROGENY_LIMIT_S, s).status,
              Status::unknown_nuclide);
    // Cs-137 has two branch rows: the second is not a nuclide of its own.
    EXPECT_EQ(select_progeny(row_of({55, 137, 0}) + 1, DEFAULT_PROGENY_LIMIT_S, s).status,
              Status::unknown_nuclide);
    EXPECT_EQ(select_progeny(row_of({55, 137, 0}), std::nan(""), s).status,
              Status::bad_progeny_limit);
    EXPECT_EQ(select_progeny(row_of({55, 137, 0}), -1.0, s).status, Status::bad_progeny_limit);
    EXPECT_EQ(rpcalc::dose::parent_only(row_of({55, 137, 0}), s).value, 1);
}

} // namespace
