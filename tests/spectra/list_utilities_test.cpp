// The index sort and the consolidation of equal neighbours, through the plain
// exports and the MathFuncs::MyMathFuncs members.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <random>
#include <vector>

#include "rpcalc.h"

namespace {

// Positions, group heads and distances are never negative, so this value cannot be mistaken for a
// result.
constexpr int CANARY = -777;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

using IndexSort = int (*)(const double *, int *, int);
using Consolidate = int (*)(const double *, int *, int *, int);

// values as a 1-based array (element 0 unused), with room around for canaries.
struct Sorted {
    int status;
    std::vector<int> index; // index[1..n]; element 0 and n + 1 are canaries
};

// Shifts the values up by one for the 1-based export and gives the index array one extra element
// at each end, so that a write to position 0 or n + 1 shows.
Sorted index_sort(IndexSort f, const std::vector<double> &values) {
    const int n = static_cast<int>(values.size());
    std::vector<double> v(values.size() + 2, 0.0);
    for (size_t k = 0; k < values.size(); ++k)
        v[k + 1] = values[k];
    Sorted s{0, std::vector<int>(values.size() + 2, CANARY)};
    s.status = f(v.data(), s.index.data(), n);
    return s;
}

std::vector<int> positions(const Sorted &s) {
    std::vector<int> p;
    for (size_t k = 1; k + 1 < s.index.size(); ++k)
        p.push_back(s.index[k]);
    return p;
}

struct IndexCase {
    const char *name;
    std::vector<double> values;
    std::vector<int> index;
};

// Without this operator GoogleTest would print a failing parameter as raw bytes.
std::ostream &operator<<(std::ostream &out, const IndexCase &c) {
    return out << c.name;
}

class IndexSortCases : public testing::TestWithParam<IndexCase> {};

// Element k of the result is the position of the k-th smallest value: for {3, 1, 2} the smallest
// stands at position 2, the next at 3 and the largest at 1.
TEST_P(IndexSortCases, GivesTheDocumentedPermutation) {
    const IndexCase &c = GetParam();
    for (IndexSort f : {&GETIDXTAB, &MathFuncs::MyMathFuncs::GETIDXTAB}) {
        const Sorted s = index_sort(f, c.values);
        EXPECT_EQ(s.status, 0);
        EXPECT_EQ(positions(s), c.index);
        EXPECT_EQ(s.index.front(), CANARY);
        EXPECT_EQ(s.index.back(), CANARY);
    }
}

// The order of ties is part of what is checked, and it is not always the input order: in the
// alternating list the four ones come out as 8, 6, 4, 2. Replacing the algorithm, even by a stable
// sort, would break these cases.
INSTANTIATE_TEST_SUITE_P(
    Lists, IndexSortCases,
    testing::Values(
        IndexCase{"ThreeValues", {3, 1, 2}, {2, 3, 1}},
        IndexCase{"ShortEqualRunKeepsInputOrder", {5, 5, 5}, {1, 2, 3}},
        IndexCase{"AlternatingEight", {2, 1, 2, 1, 2, 1, 2, 1}, {8, 6, 4, 2, 5, 3, 7, 1}},
        IndexCase{"TenEqualValuesPassThePartition",
                  std::vector<double>(10, 4.0),
                  {1, 7, 9, 8, 5, 6, 2, 4, 3, 10}},
        IndexCase{"TenDescending", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        IndexCase{"OneValue", {42}, {1}}),
    [](const testing::TestParamInfo<IndexCase> &info) { return info.param.name; });

TEST(IndexSort, EmptyOrNegativeLengthWritesNothing) {
    // A length of zero or below counts as an empty list: status 0, not an error.
    for (int n : {0, -1, -100}) {
        std::vector<int> index(4, CANARY);
        const double values[4] = {1, 2, 3, 4};
        EXPECT_EQ(GETIDXTAB(values, index.data(), n), 0);
        EXPECT_EQ(MathFuncs::MyMathFuncs::GETIDXTAB(values, index.data(), n), 0);
        EXPECT_EQ(index, std::vector<int>(4, CANARY));
    }
}

// The sorted copy must read 1, 2, 3 and so on, which rules out repeated and missing positions as
// well as leftover canaries.
bool is_permutation_of_positions(const std::vector<int> &p) {
    std::vector<int> sorted = p;
    std::sort(sorted.begin(), sorted.end());
    for (size_t k = 0; k < sorted.size(); ++k) {
        if (sorted[k] != static_cast<int>(k) + 1) return false;
    }
    return true;
}

TEST(IndexSort, RandomListsComeOutAscending) {
    // A fixed seed repeats the same lists in every run with the same library.
    std::mt19937 random(20261218);
    for (int n : {2, 7, 8, 9, 50, 333, 1000, 20000}) {
        // Three distinct values force long runs of ties, while a million leave the values mostly
        // distinct.
        for (int distinct : {3, 1000000}) {
            std::uniform_int_distribution<int> pick(0, distinct - 1);
            std::vector<double> values(static_cast<size_t>(n));
            for (double &v : values)
                v = pick(random) * 0.25;
            const Sorted s = index_sort(&GETIDXTAB, values);
            ASSERT_EQ(s.status, 0) << "n " << n;
            const std::vector<int> p = positions(s);
            // Must come before the loop below, which uses these positions as subscripts: a
            // leftover -777 would read outside the vector.
            ASSERT_TRUE(is_permutation_of_positions(p)) << "n " << n;
            for (int k = 1; k < n; ++k) {
                // Positions count from 1 and the vector from 0, hence the inner - 1. Equal
                // neighbours are allowed.
                ASSERT_LE(values[p[k - 1] - 1], values[p[k] - 1]) << "n " << n << " k " << k;
            }
            EXPECT_EQ(s.index.front(), CANARY);
            EXPECT_EQ(s.index.back(), CANARY);
        }
    }
}

// Presorted and rising-then-falling lists are classic bad cases for partitioning sorts. The second
// list climbs from 0 to 2499 and then falls from 2500 to 1.
TEST(IndexSort, SortedAndOrganPipeInputsComeOutAscending) {
    std::vector<double> ascending, organ_pipe;
    for (int k = 0; k < 5000; ++k)
        ascending.push_back(k);
    for (int k = 0; k < 2500; ++k)
        organ_pipe.push_back(k);
    for (int k = 2500; k > 0; --k)
        organ_pipe.push_back(k);
    for (const auto &values : {ascending, organ_pipe}) {
        const Sorted s = index_sort(&GETIDXTAB, values);
        ASSERT_EQ(s.status, 0);
        const std::vector<int> p = positions(s);
        for (size_t k = 1; k < p.size(); ++k) {
            ASSERT_LE(values[static_cast<size_t>(p[k - 1] - 1)],
                      values[static_cast<size_t>(p[k] - 1)]);
        }
    }
}

TEST(IndexSort, NotANumberStaysInsideTheListAndGivesAPermutation) {
    // Comparisons with NaN are all false; the sort must still touch only
    // positions 1..n and end with every position once.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-10.0, 10.0);
    std::bernoulli_distribution nan_share(0.3);
    for (int n : {1, 3, 8, 9, 10, 17, 64, 500, 4000}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<double> values(static_cast<size_t>(n));
            for (double &v : values)
                v = nan_share(random) ? NaN : value(random);
            // The first round for each length holds nothing but NaN; the later rounds mix in about
            // 30 percent.
            if (round == 0) std::fill(values.begin(), values.end(), NaN);
            const Sorted s = index_sort(&GETIDXTAB, values);
            EXPECT_EQ(s.status, 0);
            EXPECT_EQ(s.index.front(), CANARY);
            EXPECT_EQ(s.index.back(), CANARY);
            // Only the permutation is checked, because values that include NaN have no ascending
            // order to compare with.
            EXPECT_TRUE(is_permutation_of_positions(positions(s))) << "n " << n;
        }
    }
}

TEST(IndexSort, InfinitiesSortToTheEnds) {
    const double inf = std::numeric_limits<double>::infinity();
    const Sorted s = index_sort(&GETIDXTAB, {3, inf, -inf, 0, 2, -1, 7, 1, inf, -inf});
    ASSERT_EQ(s.status, 0);
    const std::vector<int> p = positions(s);
    // Negative infinity stands at positions 3 and 10. Which of them comes first is left open, as
    // it is for the positive pair at 2 and 9.
    EXPECT_TRUE(p[0] == 3 || p[0] == 10);
    EXPECT_TRUE(p[1] == 3 || p[1] == 10);
    EXPECT_TRUE(p[8] == 2 || p[8] == 9);
    EXPECT_TRUE(p[9] == 2 || p[9] == 9);
    const std::vector<int> middle{p[2], p[3], p[4], p[5], p[6], p[7]};
    EXPECT_EQ(middle, (std::vector<int>{6, 4, 8, 5, 1, 7}));
}

// The trimmed lists hold just the elements that the export defines, while the raw arrays keep the
// canaries around them.
struct Consolidated {
    int groups;
    std::vector<int> heads;     // heads[1..groups]
    std::vector<int> distances; // distances[2..n]
    std::vector<int> raw_heads, raw_distances;
};

Consolidated consolidate(Consolidate f, const std::vector<double> &values) {
    const int n = static_cast<int>(values.size());
    std::vector<double> v(values.size() + 2, 0.0);
    for (size_t k = 0; k < values.size(); ++k)
        v[k + 1] = values[k];
    Consolidated c{0,
                   {},
                   {},
                   std::vector<int>(values.size() + 2, CANARY),
                   std::vector<int>(values.size() + 2, CANARY)};
    c.groups = f(v.data(), c.raw_heads.data(), c.raw_distances.data(), n);
    for (int g = 1; g <= c.groups; ++g)
        c.heads.push_back(c.raw_heads[static_cast<size_t>(g)]);
    // Starts at 2 because the first position always opens a group and its distance is not written.
    for (int k = 2; k <= n; ++k)
        c.distances.push_back(c.raw_distances[static_cast<size_t>(k)]);
    return c;
}

struct ConsolidateCase {
    const char *name;
    std::vector<double> values;
    std::vector<int> heads;
    std::vector<int> distances; // positions 2..n
};

std::ostream &operator<<(std::ostream &out, const ConsolidateCase &c) {
    return out << c.name;
}

class ConsolidateCases : public testing::TestWithParam<ConsolidateCase> {};

TEST_P(ConsolidateCases, GroupsEqualNeighbours) {
    const ConsolidateCase &c = GetParam();
    for (Consolidate f : {&LISTCONSOL, &MathFuncs::MyMathFuncs::LISTCONSOL}) {
        const Consolidated got = consolidate(f, c.values);
        EXPECT_EQ(got.groups, static_cast<int>(c.heads.size()));
        EXPECT_EQ(got.heads, c.heads);
        EXPECT_EQ(got.distances, c.distances);
        // Element 0 of both arrays and position 1 of the distances stay untouched.
        EXPECT_EQ(got.raw_heads[0], CANARY);
        EXPECT_EQ(got.raw_distances[0], CANARY);
        EXPECT_EQ(got.raw_distances[1], CANARY);
        EXPECT_EQ(got.raw_distances.back(), CANARY);
    }
}

// A head is the position where a run starts, and a distance counts back to it, with 0 marking a
// new head. For {5, 5, 3, 3, 3, 1} the runs start at 1, 3 and 6, so positions 2 to 6 get 1, 0, 1,
// 2, 0. Equality is exact: the next double after 1.0 opens a new group.
INSTANTIATE_TEST_SUITE_P(
    Lists, ConsolidateCases,
    testing::Values(
        ConsolidateCase{"DescendingRuns", {5, 5, 3, 3, 3, 1}, {1, 3, 6}, {1, 0, 1, 2, 0}},
        ConsolidateCase{"AscendingRuns", {1, 3, 3, 3, 5, 5}, {1, 2, 5}, {0, 1, 2, 0, 1}},
        ConsolidateCase{"OneValue", {8}, {1}, {}},
        ConsolidateCase{"AllEqual", {2, 2, 2, 2}, {1}, {1, 2, 3}},
        ConsolidateCase{"OnlyNeighboursCount", {4, 1, 4, 4, 1}, {1, 2, 3, 5}, {0, 0, 1, 0}},
        ConsolidateCase{"LastBitDiffers", {1.0, std::nextafter(1.0, 2.0)}, {1, 2}, {0}},
        ConsolidateCase{"NotANumberEqualsNothing", {NaN, NaN, 3, 3}, {1, 2, 3}, {0, 0, 1}},
        ConsolidateCase{"SignedZerosAreEqual", {0.0, -0.0}, {1}, {1}}),
    [](const testing::TestParamInfo<ConsolidateCase> &info) { return info.param.name; });

// The first value always opens a group, so the length must be checked before heads[1] is written.
TEST(Consolidate, EmptyOrNegativeLengthReturnsZeroAndWritesNothing) {
    for (int n : {0, -1, -50}) {
        const double values[3] = {1, 1, 1};
        std::vector<int> heads(3, CANARY), distances(3, CANARY);
        EXPECT_EQ(LISTCONSOL(values, heads.data(), distances.data(), n), 0);
        EXPECT_EQ(MathFuncs::MyMathFuncs::LISTCONSOL(values, heads.data(), distances.data(), n), 0);
        EXPECT_EQ(heads, std::vector<int>(3, CANARY));
        EXPECT_EQ(distances, std::vector<int>(3, CANARY));
    }
}

} // namespace
