// Buildup tables: loading, interpolation, and the Taylor coefficient store.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "frame/legacy_codes.h"
#include "rpcalc.h"
#include "shielding/buildup_table.h"
#include "shielding/taylor_store.h"

namespace {

using rpcalc::shielding::BUILDUP_MATRIX_STRIDE;
using rpcalc::shielding::BuildupTable;

// A caller's matrix of 501 doubles per row (kept off the stack).
class Matrix {
  public:
    explicit Matrix(int rows) : cells_(static_cast<size_t>(rows) * BUILDUP_MATRIX_STRIDE, 0.0) {}
    double &at(int i, int j) { return cells_[static_cast<size_t>(i) * BUILDUP_MATRIX_STRIDE + j]; }
    const double *data() const { return cells_.data(); }

  private:
    std::vector<double> cells_;
};

// Energies 0.5, 1, 2; depths 4, 2, 1; factors by depth row and energy column.
Matrix small_table() {
    Matrix m(4);
    const double energies[] = {0.5, 1.0, 2.0};
    const double depths[] = {4.0, 2.0, 1.0};
    const double factors[3][3] = {{3.0, 2.5, 2.0}, {2.0, 1.8, 1.6}, {1.5, 1.4, 1.3}};
    for (int j = 1; j <= 3; ++j)
        m.at(0, j) = energies[j - 1];
    for (int i = 1; i <= 3; ++i) {
        m.at(i, 0) = depths[i - 1];
        for (int j = 1; j <= 3; ++j)
            m.at(i, j) = factors[i - 1][j - 1];
    }
    return m;
}

struct BuildupCase {
    const char *what;
    double energy;
    double depth;
    double want;
    double tolerance;
};

class SmallBuildupTable : public testing::TestWithParam<BuildupCase> {
  protected:
    static BuildupTable &table() {
        static BuildupTable t; // 2 MB
        return t;
    }
};

TEST_P(SmallBuildupTable, Interpolates) {
    const Matrix m = small_table();
    ASSERT_EQ(table().load(m.data(), 3, 3), rpcalc::core::Status::ok);
    const BuildupCase &c = GetParam();
    // A failure as GETBUILDUP's code for it.
    EXPECT_NEAR(rpcalc::frame::legacy_double(table().factor(c.energy, c.depth),
                                             rpcalc::frame::CodeSet::buildup_reader),
                c.want, c.tolerance)
        << c.what;
}

// Results quoted to six decimals where they are not exact.
INSTANTIATE_TEST_SUITE_P(
    TenCases, SmallBuildupTable,
    testing::Values(BuildupCase{"on a grid point", 1, 2, 1.8, 1e-12},
                    BuildupCase{"largest depth", 1, 4, 2.5, 1e-12},
                    BuildupCase{"between depths", 1, 3, 2.15, 1e-12},
                    BuildupCase{"between the smallest depth and 0", 1, 0.5, 1.2, 1e-12},
                    BuildupCase{"depth 0", 1, 0, 1.0, 1e-12},
                    BuildupCase{"between energies: geometric mean", 1.5, 2, 1.697056, 5e-7},
                    BuildupCase{"above the last energy", 3, 2, 1.422222, 5e-7},
                    BuildupCase{"below the first energy", 0.25, 2, 2.108185, 5e-7},
                    BuildupCase{"beyond the largest depth", 1, 5, -10, 0},
                    BuildupCase{"energy 0", 0, 1, -13, 0},
                    BuildupCase{"negative depth", 1, -0.1, -10, 0},
                    BuildupCase{"negative energy", -1, 1, -13, 0}));

// Arguments that are not numbers, or so large that the energy weight
// overflows, give codes rather than NaN.
TEST(BuildupExports, NonFiniteArgumentsGiveCodes) {
    const Matrix m = small_table();
    ASSERT_EQ(LOAD_BUILDUPT(m.data(), 3, 3), 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(GETBUILDUP(nan, 1.0), -13.0);
    EXPECT_EQ(GETBUILDUP(nan, 0.0), -13.0);
    EXPECT_EQ(GETBUILDUP(1.0, nan), -10.0);
    EXPECT_EQ(GETBUILDUP(1.0, inf), -10.0);
    EXPECT_EQ(GETBUILDUP(inf, 1.0), -14.0);
    EXPECT_EQ(GETBUILDUP(inf, 0.0), -14.0);
    // At depth 0 the closing rows are flat: any finite weight gives 1.
    EXPECT_EQ(GETBUILDUP(std::numeric_limits<double>::max(), 0.0), 1.0);
    // Far above the table with factors falling in energy: the logarithm goes
    // to -inf and the factor to 0, a number.
    const double falling = GETBUILDUP(1e300, 2.0);
    EXPECT_FALSE(std::isnan(falling));
    // A last energy interval narrower than 1: the weight itself overflows.
    Matrix narrow = small_table();
    narrow.at(0, 3) = 1.5;
    ASSERT_EQ(LOAD_BUILDUPT(narrow.data(), 3, 3), 0);
    EXPECT_EQ(GETBUILDUP(std::numeric_limits<double>::max(), 0.0), -14.0);
}

// The loader takes any axis values. Where the interpolation meets a depth
// or an energy that is not a finite number, the result is a code: -10 for a
// depth of the interval, -14 for an energy; intervals of finite values still
// interpolate.
struct AxisCase {
    const char *what;
    int i, j; // the axis cell that is changed: [0][j] an energy, [i][0] a depth
    double axis_value;
    double energy;
    double depth;
    double want;
};

class NonFiniteAxis : public testing::TestWithParam<AxisCase> {};

TEST_P(NonFiniteAxis, GivesCodesOrFiniteValues) {
    const AxisCase &c = GetParam();
    Matrix m = small_table();
    m.at(c.i, c.j) = c.axis_value;
    ASSERT_EQ(LOAD_BUILDUPT(m.data(), 3, 3), 0) << c.what;
    const double b = GETBUILDUP(c.energy, c.depth);
    if (c.want < 0)
        EXPECT_EQ(b, c.want) << c.what;
    else
        EXPECT_NEAR(b, c.want, 5e-7) << c.what;
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// Depths 4, 2, 1 and energies 0.5, 1, 2 before the change.
INSTANTIATE_TEST_SUITE_P(
    Cases, NonFiniteAxis,
    testing::Values(AxisCase{"NaN middle depth, at it", 2, 0, NaN, 1, 2, -10},
                    AxisCase{"NaN middle depth, above it", 2, 0, NaN, 1, 3, -10},
                    AxisCase{"NaN middle depth, below it", 2, 0, NaN, 1, 1.5, -10},
                    AxisCase{"NaN middle depth, under the smallest", 2, 0, NaN, 1, 0.5, 1.2},
                    AxisCase{"NaN middle depth, at 0", 2, 0, NaN, 1, 0, 1},
                    AxisCase{"NaN largest depth, far beyond", 1, 0, NaN, 1, 1e6, -10},
                    AxisCase{"NaN largest depth, next interval", 1, 0, NaN, 1, 3, -10},
                    AxisCase{"NaN largest depth, finite interval", 1, 0, NaN, 1, 1.5, 1.6},
                    AxisCase{"infinite largest depth", 1, 0, INF, 1, 1e6, -10},
                    AxisCase{"infinite largest depth, infinite depth", 1, 0, INF, 1, INF, -10},
                    AxisCase{"minus infinite smallest depth", 3, 0, -INF, 1, 0.5, -10},
                    AxisCase{"NaN middle energy, inside", 0, 2, NaN, 1.5, 2, -14},
                    AxisCase{"NaN middle energy, first interval", 0, 2, NaN, 0.75, 2, -14},
                    AxisCase{"NaN middle energy, extrapolated", 0, 2, NaN, 3, 2, -14},
                    AxisCase{"NaN middle energy, at depth 0", 0, 2, NaN, 1.5, 0, -14},
                    AxisCase{"infinite last energy", 0, 3, INF, 1.5, 2, -14},
                    AxisCase{"infinite last energy, first interval", 0, 3, INF, 0.75, 2,
                             1.897367}, // 2 x sqrt(0.9), the geometric mean of 2.0 and 1.8
                    AxisCase{"minus infinite first energy", 0, 1, -INF, 0.75, 2, -14}));

// Finite depths so far apart that their difference overflows: the depth
// weight would be inf / inf.
TEST(BuildupExports, DepthIntervalBeyondTheDoubleRangeGivesMinus10) {
    Matrix m = small_table();
    m.at(1, 0) = 1.7e308;
    m.at(2, 0) = -1.7e308;
    m.at(3, 0) = -1.75e308;
    ASSERT_EQ(LOAD_BUILDUPT(m.data(), 3, 3), 0);
    EXPECT_EQ(GETBUILDUP(1.0, 1.7e308), -10.0);
    EXPECT_EQ(GETBUILDUP(1.0, 1e308), -10.0);
}

TEST(BuildupExports, LoadThenInterpolate) {
    const Matrix m = small_table();
    EXPECT_EQ(LOAD_BUILDUPT(m.data(), 3, 3), 0);
    EXPECT_NEAR(GETBUILDUP(1.0, 3.0), 2.15, 1e-12);
    EXPECT_NEAR(GETBUILDUP(1.5, 2.0), std::sqrt(1.8 * 1.6), 1e-12);
}

struct DimensionCase {
    int depth_count;
    int energy_count;
    int want;
};

class BuildupDimensions : public testing::TestWithParam<DimensionCase> {};

// Every failure leaves no table, also when one was loaded before.
TEST_P(BuildupDimensions, AreChecked) {
    const DimensionCase &c = GetParam();
    const Matrix m = small_table();
    ASSERT_EQ(LOAD_BUILDUPT(m.data(), 3, 3), 0);
    EXPECT_EQ(LOAD_BUILDUPT(m.data(), c.depth_count, c.energy_count), c.want);
    EXPECT_EQ(GETBUILDUP(1.0, 2.0), -14.0);
}

INSTANTIATE_TEST_SUITE_P(Limits, BuildupDimensions,
                         testing::Values(DimensionCase{501, 3, -11}, DimensionCase{3, 501, -11},
                                         DimensionCase{2, 3, -12}, DimensionCase{3, 2, -12},
                                         DimensionCase{600, 2, -11}, DimensionCase{-1, 3, -12}));

TEST(BuildupExports, NonPositiveFactorRejectsTheTable) {
    for (double bad : {0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
        Matrix m = small_table();
        ASSERT_EQ(LOAD_BUILDUPT(m.data(), 3, 3), 0);
        m.at(3, 3) = bad;
        EXPECT_EQ(LOAD_BUILDUPT(m.data(), 3, 3), -13);
        EXPECT_EQ(GETBUILDUP(1.0, 2.0), -14.0);
    }
}

TEST(BuildupExports, AxisRowAndColumnMayHoldZero) {
    Matrix m = small_table();
    m.at(0, 0) = 0.0;
    m.at(0, 1) = 0.0; // an energy of 0
    m.at(3, 0) = 0.0; // a depth of 0
    EXPECT_EQ(LOAD_BUILDUPT(m.data(), 3, 3), 0);
}

TEST(BuildupExports, ExtrapolationBeyondOverflowGivesMinus14) {
    Matrix m = small_table();
    m.at(1, 3) = 1e300; // ln ratio about 690 per energy interval at the largest depth
    ASSERT_EQ(LOAD_BUILDUPT(m.data(), 3, 3), 0);
    EXPECT_EQ(GETBUILDUP(4.0, 3.0), -14.0);
    EXPECT_GT(GETBUILDUP(1.5, 3.0), 0.0);
}

// The grid has room for the two closing rows also at the largest depth
// counts the range check accepts.
TEST(BuildupExports, LargestDepthCountsWork) {
    for (int R : {498, 499, 500}) {
        Matrix m(R + 1);
        for (int j = 1; j <= 3; ++j)
            m.at(0, j) = j;
        for (int i = 1; i <= R; ++i) {
            m.at(i, 0) = R + 1 - i; // depths R .. 1
            for (int j = 1; j <= 3; ++j)
                m.at(i, j) = 1.0 + 0.01 * (R + 1 - i);
        }
        ASSERT_EQ(LOAD_BUILDUPT(m.data(), R, 3), 0) << R;
        EXPECT_NEAR(GETBUILDUP(2.0, R), 1.0 + 0.01 * R, 1e-12) << R;
        EXPECT_NEAR(GETBUILDUP(2.0, 0.5), 1.005, 1e-12) << R;
        EXPECT_EQ(GETBUILDUP(2.0, 0.0), 1.0) << R;
    }
}

// ------------------------------------------------------------ Taylor store

using rpcalc::shielding::current_taylor_store;

TEST(TaylorStore, CopiesNPlusOneElementsIntoTheSlot) {
    const double first[] = {3.0, 1.1, 1.2, 1.3, 1.4, 99.0};
    const double second[] = {7.0, 2.1, 2.2, 2.3, 2.4, 99.0};
    const double third[] = {3.5, 3.1, 3.2, 3.3, 3.4, 99.0};
    const double fourth[] = {4.0, 4.1, 4.2, 4.3, 4.4, 99.0};
    EXPECT_EQ(LOAD_TAYLORS(first, second, third, fourth), 0);
    const auto &store = current_taylor_store();
    const double *arrays[] = {first, second, third, fourth};
    for (int t = 0; t < 4; ++t) {
        for (int k = 0; k <= 4; ++k)
            EXPECT_EQ(store.tables[t][k][7], arrays[t][k]);
        EXPECT_EQ(store.tables[t][5][7], 0.0); // element 5 not copied
        EXPECT_EQ(store.tables[t][0][6], 0.0); // other slots untouched
    }
    EXPECT_EQ(store.tables[1][0][7], 7.0); // row 0 of table 2 holds the slot
}

TEST(TaylorStore, ReloadingASlotClearsItFirst) {
    const double long_first[] = {3.0, 1, 1, 1, 1};
    const double long_other[] = {5.0, 1, 1, 1, 1};
    ASSERT_EQ(MathFuncs::MyMathFuncs::LOAD_TAYLORS(long_first, long_other, long_other, long_other),
              0);
    const double short_first[] = {0.0, 2};
    const double short_other[] = {5.0, 2};
    ASSERT_EQ(LOAD_TAYLORS(short_first, short_other, short_other, short_other), 0);
    const auto &store = current_taylor_store();
    EXPECT_EQ(store.tables[2][1][5], 2.0);
    EXPECT_EQ(store.tables[2][2][5], 0.0);
    EXPECT_EQ(store.tables[2][4][5], 0.0);
    // N below 0 only clears the slot.
    const double none_first[] = {-2.0};
    ASSERT_EQ(LOAD_TAYLORS(none_first, short_other, short_other, short_other), 0);
    EXPECT_EQ(store.tables[0][0][5], 0.0);
    EXPECT_EQ(store.tables[2][1][5], 0.0);
}

struct TaylorLimitCase {
    const char *what;
    double first0;
    double second0;
    int want;
};

class TaylorLimits : public testing::TestWithParam<TaylorLimitCase> {};

// Outside the store nothing is written; the slot that trunc would name
// keeps its contents.
TEST_P(TaylorLimits, AreCheckedBeforeWriting) {
    const TaylorLimitCase &c = GetParam();
    static rpcalc::shielding::TaylorCoefficientStore store{};
    for (auto &table : store.tables)
        for (auto &row : table)
            for (double &cell : row)
                cell = 5.0;
    static double first[600];
    static double second[600];
    first[0] = c.first0;
    second[0] = c.second0;
    // The store's status with the export's code: LOAD_TAYLORS returns it.
    EXPECT_EQ(rpcalc::frame::legacy_code(
                  rpcalc::shielding::load_taylors(store, first, second, second, second)),
              c.want)
        << c.what;
    for (auto &table : store.tables)
        for (auto &row : table)
            for (double cell : row)
                ASSERT_EQ(cell, 5.0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Limits, TaylorLimits,
    testing::Values(TaylorLimitCase{"slot 101", 3.0, 101.0, -11},
                    TaylorLimitCase{"slot -1", 3.0, -1.0, -11},
                    TaylorLimitCase{"slot NaN", 3.0, std::numeric_limits<double>::quiet_NaN(), -11},
                    TaylorLimitCase{"slot 1e12", 3.0, 1e12, -11},
                    TaylorLimitCase{"N 501", 500.0, 0.0, -12},
                    TaylorLimitCase{"N huge", 1e12, 0.0, -12},
                    TaylorLimitCase{"N NaN", std::numeric_limits<double>::quiet_NaN(), 0.0, -12}));

TEST(TaylorStore, LargestSlotAndCountFit) {
    static double first[501];
    static double second[501];
    first[0] = 499.0;  // N = 500
    second[0] = 100.9; // slot 100
    for (int k = 1; k <= 500; ++k)
        first[k] = second[k] = k;
    EXPECT_EQ(LOAD_TAYLORS(first, second, second, first), 0);
    EXPECT_EQ(current_taylor_store().tables[3][500][100], 500.0);
    second[0] = -0.5; // slot 0
    EXPECT_EQ(LOAD_TAYLORS(first, second, second, first), 0);
    EXPECT_EQ(current_taylor_store().tables[0][500][0], 500.0);
}

} // namespace
