// The inventory store's own operations on a store of the test's own.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "decay/inventory_store.h"

namespace {

using rpcalc::decay::accumulate_columns;
using rpcalc::decay::cell;
using rpcalc::decay::clear_inventory;
using rpcalc::decay::ColumnUpdate;
using rpcalc::decay::find_stored;
using rpcalc::decay::InventoryArrays;
using rpcalc::decay::InventoryStore;

// An empty store of 4 points from 1 s to 10 s in mass mode, on `arrays`.
InventoryStore empty_store(InventoryArrays &arrays) {
    return {.count = 0,
            .points = 4,
            .t_min_s = 1.0,
            .t_max_s = 10.0,
            .mode = 1,
            .total_g = 0.0,
            .codes = {},
            .arrays = arrays,
            .bound = false,
            .conserved_last_g = {},
            .ratio = {},
            .used_rows = 0};
}

class OwnStore : public testing::Test {
  protected:
    std::unique_ptr<InventoryArrays> arrays = std::make_unique<InventoryArrays>();
    InventoryStore store = empty_store(*arrays);
    double published(int w, int j) const { return store.matrix(w, j); }
    // A call's masses given point by point (index w), as they are.
    void add_column(int j, const double *masses, double ratio) {
        const ColumnUpdate update{j, masses, 1, 1.0};
        accumulate_columns(store, &update, 1, 1, 1.0, ratio);
    }
};

TEST_F(OwnStore, ColumnAccumulatesAndScalesByTheRatio) {
    store.count = 1;
    const double first[] = {0.0, 1.0, 0.5, 0.25, 0.125};
    const double second[] = {0.0, 1.0, 1.5, 1.75, 1.875};
    add_column(1, first, 2.0);
    EXPECT_EQ(published(1, 1), 2.0);
    EXPECT_EQ(published(4, 1), 0.25);
    add_column(1, second, 0.5);
    for (int w = 1; w <= 4; ++w) {
        EXPECT_EQ(store.amount(w, 1), first[w] + second[w]) << w;
        EXPECT_EQ(published(w, 1), (first[w] + second[w]) * 0.5) << w;
    }
}

TEST_F(OwnStore, NegativeResidueRepeatsThePreviousPointAndNeverTheCode) {
    store.count = 1;
    store.codes[1] = 270060;
    store.arrays.matrix[cell(0, 1)] = 270060.0;
    const double call[] = {0.0, -1e-22, 0.5, -0.1, 0.2};
    add_column(1, call, 1.0);
    EXPECT_EQ(published(1, 1), 0.0);
    EXPECT_EQ(published(2, 1), 0.5);
    EXPECT_EQ(published(3, 1), 0.5);
    EXPECT_EQ(published(4, 1), 0.2);
    EXPECT_EQ(published(0, 1), 270060.0);
    // Only the accumulated amount, not the published one, keeps the residue.
    EXPECT_EQ(store.amount(1, 1), -1e-22);
}

TEST_F(OwnStore, ColumnTakesStridedMassesScaledFromTheirFirstPoint) {
    store.count = 1;
    const double before[] = {0.0, 1.0, 1.0, 1.0, 1.0};
    add_column(1, before, 1.0);
    // Point w's amount at source[3 w]; the call's masses start at point 3.
    double source[15] = {};
    for (int w = 0; w < 5; ++w)
        source[3 * w] = 10.0 * w;
    const ColumnUpdate update{1, source, 3, 0.25};
    accumulate_columns(store, &update, 1, 3, 2.0, 1.0);
    EXPECT_EQ(store.amount(1, 1), 1.0);
    EXPECT_EQ(store.amount(2, 1), 1.0);
    EXPECT_EQ(store.amount(3, 1), 1.0 + 30.0 * 2.0 * 0.25);
    EXPECT_EQ(store.amount(4, 1), 1.0 + 40.0 * 2.0 * 0.25);
    EXPECT_EQ(published(4, 1), 21.0);
}

// Columns updated together each keep their own masses, first point, factor
// and the value published before a negative residue: the same as one by one.
TEST_F(OwnStore, ColumnsTogetherAreTheColumnsOneByOne) {
    store.count = 3;
    // Point w of nuclide u at source[3 w + u].
    const double source[15] = {0.0,  0.0, 0.0,   1.0, -1e-20, 4.0, -2.0, 3.0,
                               -1.0, 5.0, -1e-3, 2.0, 6.0,    0.5, -7.0};
    const ColumnUpdate together[] = {
        {3, source, 1, 0.5}, {1, source + 1, 2, 2.0}, {2, source + 2, 1, 1.0}};
    accumulate_columns(store, together, 3, 3, 4.0, 0.5);
    std::unique_ptr<InventoryArrays> own = std::make_unique<InventoryArrays>();
    InventoryStore alone = empty_store(*own);
    alone.count = 3;
    for (const ColumnUpdate &update : together)
        accumulate_columns(alone, &update, 1, 3, 4.0, 0.5);
    for (int w = 1; w <= 4; ++w)
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(store.amount(w, j), alone.amount(w, j)) << w << ", " << j;
            EXPECT_EQ(published(w, j), alone.matrix(w, j)) << w << ", " << j;
        }
    // Column 1 starts at point 2; each column repeats its own value before a
    // negative residue.
    EXPECT_EQ(published(1, 1), 0.0);
    EXPECT_EQ(published(2, 1), 3.0 * 4.0 * 2.0 * 0.5);
    EXPECT_EQ(published(3, 1), published(2, 1));
    EXPECT_EQ(published(2, 2), published(1, 2));
    EXPECT_EQ(published(4, 2), 4.0);
    EXPECT_EQ(published(1, 3), 1.0);
    EXPECT_EQ(published(2, 3), 1.0);
}

TEST_F(OwnStore, ColumnWritesOnlyItsOwnPoints) {
    store.count = 2;
    store.arrays.matrix[cell(5, 2)] = 9.0;
    store.arrays.matrix[cell(2, 1)] = 7.0;
    const double call[] = {0.0, 1.0, 2.0, 3.0, 4.0};
    add_column(2, call, 1.0);
    EXPECT_EQ(published(5, 2), 9.0);
    EXPECT_EQ(published(2, 1), 7.0);
    EXPECT_EQ(published(4, 2), 4.0);
}

TEST_F(OwnStore, FindsCodesAmongTheHeldNuclidesOnly) {
    store.count = 3;
    store.codes[1] = 270060;
    store.codes[2] = 280060;
    store.codes[3] = 561137;
    store.codes[4] = 10001; // beyond the count
    EXPECT_EQ(find_stored(store, 270060), 1);
    EXPECT_EQ(find_stored(store, 561137), 3);
    EXPECT_EQ(find_stored(store, 10001), 0);
    // 0 doubles as the "not found" answer, which works because held nuclides start at 1.
    EXPECT_EQ(find_stored(store, 0), 0);
}

TEST_F(OwnStore, ClearForgetsEverything) {
    store.points = 1000;
    store.count = 300;
    store.total_g = 3.0;
    store.bound = true;
    store.codes[2] = 280060;
    store.conserved_last_g[300] = 2.0;
    store.ratio[300] = 1.0;
    const std::vector<double> ones(1001, 1.0);
    add_column(2, ones.data(), 1.0);
    add_column(300, ones.data(), 1.0);
    clear_inventory(store);
    EXPECT_EQ(store.count, 0);
    EXPECT_EQ(store.points, 300);
    EXPECT_EQ(store.t_min_s, 0.0);
    EXPECT_EQ(store.t_max_s, 0.0);
    EXPECT_EQ(store.mode, 0);
    EXPECT_EQ(store.total_g, 0.0);
    EXPECT_FALSE(store.bound);
    EXPECT_EQ(store.codes[2], 0);
    EXPECT_EQ(store.conserved_last_g[300], 0.0);
    EXPECT_EQ(store.ratio[300], 0.0);
    for (int w = 0; w <= 1000; ++w) {
        ASSERT_EQ(store.amount(w, 2), 0.0) << w;
        ASSERT_EQ(store.amount(w, 300), 0.0) << w;
        ASSERT_EQ(store.matrix(w, 2), 0.0) << w;
        ASSERT_EQ(store.matrix(w, 300), 0.0) << w;
    }
}

TEST_F(OwnStore, ClearResetsTheRowsUsedSinceTheLastClear) {
    // A first inventory on 1000 points, then one on 4: the second clear
    // must still find nothing of the first.
    store.points = 1000;
    store.count = 1;
    const std::vector<double> ones(1001, 1.0);
    add_column(1, ones.data(), 1.0);
    clear_inventory(store);
    store.points = 4;
    store.count = 1;
    add_column(1, ones.data(), 1.0);
    clear_inventory(store);
    for (int w = 0; w <= 1000; ++w)
        ASSERT_EQ(store.matrix(w, 1), 0.0) << w;
}

} // namespace
