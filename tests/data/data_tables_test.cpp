// Invariants of the generated nuclide and line tables, and telling rows checked
// against the ENDF/B-VIII.1 decay files and the ICRP 68 worker coefficients.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "data/nuclide_data.h"
#include "data/nuclide_lookup.h"

namespace {

using namespace rpcalc::data;
namespace gen = rpcalc::data::generated;

// Turns an AWR into an atomic mass in u. The table masses are compared with this product exactly,
// so one changed digit here fails TellingRowTest.
constexpr double NEUTRON_MASS_U = 1.00866491595;
// 1/ln 2 rounded to ten digits. Mean lives are compared exactly, so a closer value such as
// 1/std::log(2) would no longer match the table.
constexpr double MEAN_LIFE_PER_HALF_LIFE = 1.442695041;

// One index entry, decoded: the nuclide owns table rows head to head + rows - 1, one row per decay
// branch.
struct Nuclide {
    int Z, A, state, head, rows;
};

// Every nuclide of the index, in index order.
std::vector<Nuclide> all_nuclides() {
    // The loops must keep A outermost, then Z, then state: the row order test takes this sequence
    // as the order the rows should follow.
    std::vector<Nuclide> out;
    for (int A = 0; A <= A_MAX; ++A)
        for (int Z = 0; Z <= Z_MAX; ++Z)
            for (int s = 0; s <= STATE_MAX; ++s) {
                // An entry packs 10 * head row + row count, so 11 means row 1 with one row; -1
                // marks a key that names no nuclide.
                const int entry = gen::NUCLIDE_INDEX[index_position(Z, A, s)];
                if (entry != -1) out.push_back({Z, A, s, head_row_of(entry), row_count_of(entry)});
            }
    return out;
}

// Compares what all rows of a nuclide share. The branch fields are left out because they differ by
// row, as the 5.300549 % and 94.69945 % rows of Cs-137 do.
bool same_record(const NuclideRecord &a, const NuclideRecord &b) {
    return a.A == b.A && a.Z == b.Z && a.state == b.state && a.atomic_mass_u == b.atomic_mass_u &&
           a.mean_life_s == b.mean_life_s && a.decay_constant_per_s == b.decay_constant_per_s &&
           a.ingestion_sv_per_bq == b.ingestion_sv_per_bq;
}

// The key is not tested, so the fission sink, which has a nonzero Z and A, can pass as well as row
// 0.
bool all_zero_after_key(const NuclideRecord &r) {
    return r.atomic_mass_u == 0 && r.mean_life_s == 0 && r.decay_constant_per_s == 0 &&
           r.ingestion_sv_per_bq == 0 && r.dA == 0 && r.dZ == 0 && r.dstate == 0 &&
           r.branch_percent == 0;
}

// find_row returns 0 for a key without a nuclide, so whatever is read through that row has to come
// out as zero or as an empty run.
TEST(NuclideTableInvariants, RowZeroIsAllZero) {
    const NuclideRecord &r = gen::NUCLIDE_ROWS[0];
    EXPECT_EQ(r.A, 0);
    EXPECT_EQ(r.Z, 0);
    EXPECT_EQ(r.state, 0);
    EXPECT_TRUE(all_zero_after_key(r));
    EXPECT_EQ(gen::DECAY_MODE_RUNS[0].count, 0);
    EXPECT_EQ(gen::DECAY_ENERGY_START[0], 0);
    EXPECT_EQ(gen::GAMMA_RUNS[0].count, 0);
    EXPECT_EQ(gen::XRAY_RUNS[0].count, 0);
}

// The sink is a nuclide that goes nowhere: its mean life, branch and runs are all zero, and its
// index entry claims a single row.
TEST(NuclideTableInvariants, FissionSinkIsTheLastRow) {
    ASSERT_EQ(FISSION_SINK_ROW, ROW_TABLE_SIZE - 1);
    const NuclideRecord &r = gen::NUCLIDE_ROWS[FISSION_SINK_ROW];
    EXPECT_EQ(r.A, FISSION_SINK_A);
    EXPECT_EQ(r.Z, FISSION_SINK_Z);
    EXPECT_EQ(r.state, 0);
    EXPECT_TRUE(all_zero_after_key(r));
    EXPECT_EQ(gen::NUCLIDE_INDEX[index_position(FISSION_SINK_Z, FISSION_SINK_A, 0)],
              10 * FISSION_SINK_ROW + 1);
    EXPECT_EQ(gen::DECAY_MODE_RUNS[FISSION_SINK_ROW].count, 0);
    EXPECT_EQ(gen::DECAY_ENERGY_START[FISSION_SINK_ROW], 0);
    EXPECT_EQ(gen::GAMMA_RUNS[FISSION_SINK_ROW].count, 0);
    EXPECT_EQ(gen::XRAY_RUNS[FISSION_SINK_ROW].count, 0);
}

TEST(NuclideTableInvariants, EveryIndexEntryDecodesToItsOwnRows) {
    const std::vector<Nuclide> nuclides = all_nuclides();
    ASSERT_EQ(static_cast<int>(nuclides.size()), NUCLIDE_COUNT);
    // Counts how many nuclides claim each row; the last loop then needs exactly one claim for each
    // row after row 0.
    std::vector<int> owners(ROW_TABLE_SIZE, 0);
    for (const Nuclide &n : nuclides) {
        ASSERT_GE(n.head, 1) << n.Z << "-" << n.A << "-" << n.state;
        ASSERT_GE(n.rows, 1);
        // The count is the last decimal digit of an index entry, so ten rows would carry into the
        // head row.
        ASSERT_LE(n.rows, 9);
        // Stops the test before the inner loop could read past the table; head + rows may equal
        // the table size because the last row read is one less.
        ASSERT_LE(n.head + n.rows, ROW_TABLE_SIZE);
        for (int k = n.head; k < n.head + n.rows; ++k) {
            const NuclideRecord &r = gen::NUCLIDE_ROWS[k];
            EXPECT_EQ(std::tie(r.Z, r.A, r.state), std::tie(n.Z, n.A, n.state)) << "row " << k;
            EXPECT_TRUE(same_record(r, gen::NUCLIDE_ROWS[n.head])) << "row " << k;
            ++owners[k];
        }
    }
    // Rows 1..sink belong to exactly one nuclide each: no gaps, no overlaps.
    for (int k = 1; k < ROW_TABLE_SIZE; ++k)
        EXPECT_EQ(owners[k], 1) << "row " << k;
}

// all_nuclides walks the index by A, Z and state, so strictly rising head rows show that the table
// is sorted the same way.
TEST(NuclideTableInvariants, RowsAscendByMassNumberThenAtomicNumberThenState) {
    const std::vector<Nuclide> nuclides = all_nuclides();
    for (size_t i = 1; i < nuclides.size(); ++i)
        EXPECT_LT(nuclides[i - 1].head, nuclides[i].head);
    EXPECT_EQ(nuclides.front().head, 1); // the neutron
    EXPECT_EQ(nuclides.front().A, 1);
    EXPECT_EQ(nuclides.front().Z, 0);
}

TEST(NuclideTableInvariants, EveryBranchOfARadioactiveNuclideResolves) {
    int radioactive = 0;
    for (const Nuclide &n : all_nuclides()) {
        const NuclideRecord &head = gen::NUCLIDE_ROWS[n.head];
        // A mean life of zero stands for no known decay, so such a nuclide's branches are not
        // followed.
        if (head.mean_life_s <= 0) continue;
        ++radioactive;
        for (int k = n.head; k < n.head + n.rows; ++k) {
            const NuclideRecord &b = gen::NUCLIDE_ROWS[k];
            // A fission branch has a marker in dZ instead of a shift: U-238 carries 1000, and 92 +
            // 1000 is no atomic number to look up. Its alpha branch (-4, -2, 0) does resolve, to Z
            // 90, A 234.
            if (n.Z + b.dZ >= FISSION_DZ) continue;
            EXPECT_GE(find_row(n.Z + b.dZ, n.A + b.dA, n.state + b.dstate), 1)
                << "row " << k << " of " << n.Z << "-" << n.A << "-" << n.state;
        }
    }
    // Keeps the test from passing without having checked anything, should the mean lives be lost
    // from the table.
    EXPECT_GT(radioactive, 3000);
}

TEST(NuclideTableInvariants, DecayConstantIsTheInverseMeanLife) {
    for (int k = 1; k < ROW_TABLE_SIZE; ++k) {
        const NuclideRecord &r = gen::NUCLIDE_ROWS[k];
        EXPECT_GE(r.mean_life_s, 0.0);
        if (r.mean_life_s > 0) {
            // Equality is exact, so the stored constant must be the double that 1.0 / mean life
            // gives, not a separately rounded decimal.
            EXPECT_EQ(r.decay_constant_per_s, 1.0 / r.mean_life_s) << "row " << k;
        } else {
            EXPECT_EQ(r.decay_constant_per_s, 0.0) << "row " << k;
        }
    }
}

TEST(NuclideTableInvariants, NuclidesThatDoNotDecayHaveOneZeroBranch) {
    for (const Nuclide &n : all_nuclides()) {
        const NuclideRecord &r = gen::NUCLIDE_ROWS[n.head];
        // What is left has one row, no half-life and no decay modes, like Fe-56; its only branch
        // must be all zeros.
        if (r.mean_life_s > 0 || (n.rows > 1) || gen::DECAY_MODE_RUNS[n.head].count > 0)
            continue; // radioactive, or not decaying by want of a half-life (branches kept)
        EXPECT_EQ(std::tie(r.dA, r.dZ, r.dstate), std::make_tuple(0, 0, 0))
            << n.Z << "-" << n.A << "-" << n.state;
        EXPECT_EQ(r.branch_percent, 0.0);
    }
}

TEST(DecayModeInvariants, RunsFollowEachOtherFromPositionOne) {
    // Position 0 belongs to no run, so a start of 0 can mean "no modes". Each later run begins
    // where the one before ended: two modes at position 5 put the next start at 7.
    int next = 1;
    for (int k = 0; k < ROW_TABLE_SIZE; ++k) {
        const rpcalc::data::Run run = gen::DECAY_MODE_RUNS[k];
        if (run.count == 0) {
            EXPECT_EQ(run.start, 0) << "row " << k;
            continue;
        }
        EXPECT_EQ(run.start, next) << "row " << k;
        // Looks up the row's own key again: the second or a later branch row would give an earlier
        // head row and fail.
        const int entry =
            index_entry(gen::NUCLIDE_ROWS[k].Z, gen::NUCLIDE_ROWS[k].A, gen::NUCLIDE_ROWS[k].state);
        EXPECT_EQ(head_row_of(entry), k) << "modes on a row that is not a head row";
        next = run.start + run.count;
    }
    // The last run has to end exactly at the end of the pool, so no entry is left without an
    // owner.
    EXPECT_EQ(next, DECAY_MODE_POOL_SIZE);
    // Hosts index their own name tables by the documented codes 1..20.
    EXPECT_LE(MAX_DECAY_MODE_CODE, 20);
    for (int p = 1; p < DECAY_MODE_POOL_SIZE; ++p) {
        EXPECT_GE(gen::DECAY_MODES[p].code, 1);
        EXPECT_LE(gen::DECAY_MODES[p].code, MAX_DECAY_MODE_CODE);
        EXPECT_GE(gen::DECAY_MODES[p].percent, 0.0);
    }
}

// Each block holds electrons, photons, heavy particles and their sum. For Co-60 that is 96769.1 +
// 2503844 + 0 = 2600613.1 eV.
TEST(DecayEnergyInvariants, BlocksOfFourWithTheirExactSum) {
    EXPECT_EQ(gen::DECAY_ENERGY[0], 0.0);
    int next = 1;
    for (int k = 0; k < ROW_TABLE_SIZE; ++k) {
        const int s = gen::DECAY_ENERGY_START[k];
        // Position 0 holds a lone zero, and a start of 0 means that the row has no block.
        if (s == 0) continue;
        EXPECT_EQ(s, next) << "row " << k;
        next = s + 4;
        // Must come before the reads below, since e[3] is the entry at next - 1.
        ASSERT_LE(next, DECAY_ENERGY_POOL_SIZE);
        const double *e = gen::DECAY_ENERGY + s;
        // Floating-point addition depends on order, so the sum is exact only when added as
        // electrons, photons, then heavy particles.
        EXPECT_EQ(e[3], e[0] + e[1] + e[2]) << "row " << k;
        for (int i = 0; i < 4; ++i)
            EXPECT_GE(e[i], 0.0) << "row " << k;
    }
    EXPECT_EQ(next, DECAY_ENERGY_POOL_SIZE);
}

// The arrays of one kind of line, so that the same checks run on the gamma and the X-ray tables.
struct LineTable {
    const char *name;
    const Run *runs;
    const double *energy;
    const double *intensity;
    int pool_size;
};

class LineTableInvariants : public ::testing::TestWithParam<LineTable> {};

// A block is a header followed by its lines. Run.count includes the header, but Run.start points
// at the first line: six lines with the header at 0 give start 1, count 7 and the next header at
// 7.
TEST_P(LineTableInvariants, BlocksAreConsecutiveAndAscending) {
    const LineTable &t = GetParam();
    int next_header = 0;
    int largest = 0;
    for (int k = 0; k < ROW_TABLE_SIZE; ++k) {
        const rpcalc::data::Run run = t.runs[k];
        if (run.count == 0) continue;
        // Zero was skipped above, so this rejects a negative count. A count of 1 is a header
        // without lines.
        ASSERT_GE(run.count, 1);
        EXPECT_EQ(run.start - 1, next_header) << "row " << k;
        EXPECT_EQ(t.intensity[run.start - 1], 0.0) << "header of row " << k;
        EXPECT_GE(t.energy[run.start - 1], 0.0) << "header of row " << k;
        for (int i = run.start; i < run.start + run.count - 1; ++i) {
            EXPECT_GT(t.energy[i], 0.0);
            EXPECT_GE(t.intensity[i], 0.0);
            // The entry before the first line is the header, whose mean energy may be higher: for
            // Co-60 it is 2503843 eV against a first line of 347140 eV. Equal energies of
            // neighbouring lines are allowed.
            if (i > run.start) {
                EXPECT_LE(t.energy[i - 1], t.energy[i]) << "row " << k;
            }
        }
        next_header = run.start + run.count - 1;
        largest = std::max(largest, run.count - 1);
    }
    EXPECT_EQ(next_header, t.pool_size);
    // Checks one kind at a time, while the limit covers gamma and X-ray lines together, as the
    // Ag-97 test shows.
    EXPECT_LE(largest, MAX_LINES_PER_NUCLIDE);
}

INSTANTIATE_TEST_SUITE_P(Kinds, LineTableInvariants,
                         ::testing::Values(LineTable{"gamma", gen::GAMMA_RUNS, gen::GAMMA_ENERGY,
                                                     gen::GAMMA_INTENSITY, GAMMA_POOL_SIZE},
                                           LineTable{"xray", gen::XRAY_RUNS, gen::XRAY_ENERGY,
                                                     gen::XRAY_INTENSITY, XRAY_POOL_SIZE}),
                         [](const ::testing::TestParamInfo<LineTable> &info) {
                             // Becomes part of the test name, so it may hold only letters, digits
                             // and underscores and must be unique in the suite.
                             return std::string(info.param.name);
                         });

// Telling rows: half-life and AWR as the ENDF/B-VIII.1 files give them, the
// ICRP 68 default-row coefficient, and the branches (dA, dZ, dstate, percent).
struct Branch {
    // Added to the parent's A, Z and state to give the daughter; for Tc-99m a dstate of -1 leads
    // from state 1 to the ground state.
    int dA, dZ, dstate;
    double percent;
};

struct TellingRow {
    const char *name;
    int Z, A, state;
    double half_life_s;
    double awr;
    double ingestion_sv_per_bq;
    // In row order: entry i is compared with the row at head + i.
    std::vector<Branch> branches;
    std::vector<DecayModeEntry> modes;
    double energies_ev[3]; // electrons, photons, heavy particles
    // Lines only, without the header entry that Run.count includes.
    int gamma_lines, xray_lines;
};

// The rows cover different shapes: a single branch (Co-60), a split between two states of one
// daughter (Cs-137), a fall to a lower state (Tc-99m), a fission branch (U-238) and a nuclide that
// does not decay (Fe-56).
const TellingRow TELLING_ROWS[] = {
    {"Co60",
     27,
     60,
     0,
     1.663442e8,
     59.41896,
     3.4e-9,
     {{0, 1, 0, 100.0}},
     {{7, 100.0}},
     {96769.1, 2.503844e6, 0.0},
     6,
     10},
    {"Cs137",
     55,
     137,
     0,
     9.492526e8,
     135.731,
     1.3e-8,
     {{0, 1, 0, 5.300549}, {0, 1, 1, 94.69945}},
     {{7, 5.300549}, {8, 94.69945}},
     {179446.0, 1.6443, 0.0},
     1,
     0},
    {"Tc99m",
     43,
     99,
     1,
     21624.12,
     98.0566,
     2.2e-11,
     {{0, 1, -1, 0.0037}, {0, 0, -1, 99.9963}},
     {{7, 0.0037}, {4, 99.9963}},
     {15749.06, 126470.1, 0.0},
     6,
     28},
    {"U238",
     92,
     238,
     0,
     1.40999e17,
     236.0058,
     4.4e-8,
     {{0, 1000, 0, 5.46e-5}, {-4, -2, 0, 100.0}},
     {{1, 5.46e-5}, {2, 100.0}},
     {8359.98, 1281.735, 4257592.0},
     2,
     15},
    {"Fe56", 26, 56, 0, 0.0, 55.45443, 0.0, {{0, 0, 0, 0.0}}, {}, {0.0, 0.0, 0.0}, 0, 0},
};

class TellingRowTest : public ::testing::TestWithParam<TellingRow> {};

TEST_P(TellingRowTest, MatchesTheEvaluatedData) {
    const TellingRow &t = GetParam();
    const int entry = index_entry(t.Z, t.A, t.state);
    const int row = head_row_of(entry);
    ASSERT_GE(row, 1);
    // Has to stop the test on a mismatch, because the branch loop would otherwise read rows of the
    // next nuclide.
    ASSERT_EQ(row_count_of(entry), static_cast<int>(t.branches.size()));
    const NuclideRecord &r = record(row);
    // For Co-60, 1.663442e8 s * 1.442695041 is about 2.39984e8 s; the mass below is 59.41896 *
    // 1.00866491595, about 59.9338 u.
    EXPECT_EQ(r.mean_life_s, t.half_life_s * MEAN_LIFE_PER_HALF_LIFE);
    EXPECT_EQ(r.atomic_mass_u, t.awr * NEUTRON_MASS_U);
    EXPECT_EQ(r.ingestion_sv_per_bq, t.ingestion_sv_per_bq);
    for (size_t i = 0; i < t.branches.size(); ++i) {
        const NuclideRecord &b = record(row + static_cast<int>(i));
        EXPECT_EQ(b.dA, t.branches[i].dA) << "branch " << i;
        EXPECT_EQ(b.dZ, t.branches[i].dZ) << "branch " << i;
        EXPECT_EQ(b.dstate, t.branches[i].dstate) << "branch " << i;
        // 100 x BR in double arithmetic: equal to the decimal within one rounding
        EXPECT_DOUBLE_EQ(b.branch_percent, t.branches[i].percent) << "branch " << i;
    }
    const auto modes = decay_modes(row);
    ASSERT_EQ(modes.size(), t.modes.size());
    for (size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(modes[i].code, t.modes[i].code);
        EXPECT_DOUBLE_EQ(modes[i].percent, t.modes[i].percent);
    }
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(decay_energy(row, e), t.energies_ev[e]) << e;
    // Index 3 is the stored sum; it is added here in the same order as in the table so that exact
    // equality holds.
    EXPECT_EQ(decay_energy(row, 3), t.energies_ev[0] + t.energies_ev[1] + t.energies_ev[2]);
    EXPECT_EQ(gamma_lines(row).count, t.gamma_lines);
    EXPECT_EQ(xray_lines(row).count, t.xray_lines);
}

INSTANTIATE_TEST_SUITE_P(Nuclides, TellingRowTest, ::testing::ValuesIn(TELLING_ROWS),
                         [](const ::testing::TestParamInfo<TellingRow> &info) {
                             return std::string(info.param.name);
                         });

TEST(TellingLines, Co60GammaLines) {
    const LineSpan g = gamma_lines(find_row(27, 60, 0));
    const double energy[] = {347140.0, 826100.0, 1173228.0, 1332492.0, 2158570.0, 2505692.0};
    const double intensity[] = {7.5e-5, 7.6e-5, 0.9985, 0.999826, 1.2e-5, 2.0e-8};
    ASSERT_EQ(g.count, 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g.energy_ev[i], energy[i]);
        EXPECT_EQ(g.intensity[i], intensity[i]);
    }
    // The span points into the pool just after its header, so index -1 is valid here. The value is
    // the sum of energy * intensity over the six lines, about 2503843 eV.
    EXPECT_EQ(g.energy_ev[-1], 2.503843e6); // header: ERAV of the gamma spectrum
}

TEST(TellingLines, Co60XrayBlockHoldsTwoLinesNear8288eV) {
    const LineSpan x = xray_lines(find_row(27, 60, 0));
    ASSERT_EQ(x.count, 10);
    EXPECT_EQ(x.energy_ev[0], 751.0021);
    EXPECT_EQ(x.energy_ev[8], 8287.88);
    // Only 0.261 eV above the line before it; the two stay separate entries and are not merged.
    EXPECT_EQ(x.energy_ev[9], 8288.141);
    EXPECT_EQ(x.energy_ev[-1], 0.797242);
}

// The 661.657 keV line seen from Cs-137 sources is stored with the daughter that emits it, so a
// Cs-137 lookup alone does not give it.
TEST(TellingLines, Ba137mGammaLine) {
    const LineSpan g = gamma_lines(find_row(56, 137, 1));
    ASSERT_EQ(g.count, 1);
    EXPECT_EQ(g.energy_ev[0], 661657.0);
    EXPECT_EQ(g.intensity[0], 0.899);
}

TEST(TellingLines, Ag97HasTheMostLines) {
    const int row = find_row(47, 97, 0);
    EXPECT_EQ(gamma_lines(row).count + xray_lines(row).count, 617);
    EXPECT_EQ(MAX_LINES_PER_NUCLIDE, 617);
}

TEST(TellingRows, NeutronDecaysToHydrogen) {
    // 10 * 1 + 1: head row 1, one row.
    EXPECT_EQ(index_entry(0, 1, 0), 11);
    const NuclideRecord &n = record(1);
    EXPECT_EQ(std::tie(n.dA, n.dZ, n.dstate), std::make_tuple(0, 1, 0));
    EXPECT_EQ(n.branch_percent, 100.0);
    EXPECT_EQ(n.mean_life_s, 613.9 * MEAN_LIFE_PER_HALF_LIFE); // ENDF/B-VIII.1 value
}

TEST(TellingRows, HalfLivesAgreeWithTheOlderEvaluationWithinItsDifference) {
    // Half-lives of an older evaluation; ENDF/B-VIII.1 differs by less than 0.2 %
    // for these long-measured nuclides (Co-60: 1.66239e8 s against 1.663442e8 s).
    const struct {
        int Z, A, state;
        double half_life_s;
    } older[] = {{27, 60, 0, 1.66239e8}, {1, 3, 0, 3.88839e8}, {55, 137, 0, 9.49252e8}};
    for (const auto &o : older) {
        const double half_life =
            record(find_row(o.Z, o.A, o.state)).mean_life_s / MEAN_LIFE_PER_HALF_LIFE;
        // The tolerance is relative: Co-60 differs by about 1.05e5 s where about 3.32e5 s is
        // allowed.
        EXPECT_NEAR(half_life, o.half_life_s, 2e-3 * o.half_life_s) << o.Z << "-" << o.A;
    }
}

TEST(TellingRows, KeyWithoutNuclideAndZasCodes) {
    // The raw index answers -1 for a key without a nuclide, while find_row turns that into row 0;
    // callers must test for the right one.
    EXPECT_EQ(index_entry(43, 98, 2), -1);
    EXPECT_EQ(find_row(43, 98, 2), 0);
    // The code is Z * 10000 + state * 1000 + A: 27 * 10000 + 60 here, and 560000 + 1000 + 137 for
    // Ba-137m.
    EXPECT_EQ(zas_code(find_row(27, 60, 0)), 270060);
    EXPECT_EQ(zas_code(find_row(56, 137, 1)), 561137);
    EXPECT_EQ(zas_code(FISSION_SINK_ROW), 1100270);
}

} // namespace
