/*
 * Keeps one running mixture for the whole process: each call's masses go into raw per-point sums,
 * and the matrix receives those sums scaled by a ratio and held at or above zero. The sums
 * themselves stay unscaled, so a later call can republish a column under a different ratio. Both
 * writers raise used_rows, and clearing depends on that mark and on count to find the cells to
 * zero.
 */
#include "decay/inventory_store.h"

#include <algorithm>

namespace rpcalc::decay {

namespace {
// Static storage starts as all zeros, which clear_inventory counts on when it skips unused cells.
InventoryArrays g_arrays;
constinit InventoryStore g_store{.count = 0,
                                 .points = DEFAULT_POINTS,
                                 .t_min_s = 0.0,
                                 .t_max_s = 0.0,
                                 .mode = 0,
                                 .total_g = 0.0,
                                 .codes = {},
                                 .arrays = g_arrays,
                                 .bound = false,
                                 .conserved_last_g = {},
                                 .ratio = {},
                                 .used_rows = 0};
} // namespace

InventoryStore &inventory_store() {
    return g_store;
}

void clear_inventory(InventoryStore &store) {
    // Both extents must be read before the resets below overwrite them.
    const int columns = store.count;
    const int rows = std::min(store.used_rows, MAX_POINTS);
    for (int j = 0; j <= columns; ++j) {
        store.codes[j] = 0;
        store.conserved_last_g[j] = 0.0;
        store.ratio[j] = 0.0;
    }
    for (int w = 0; w <= rows; ++w) {
        std::fill(store.arrays.amounts[w], store.arrays.amounts[w] + columns + 1, 0.0);
        double *row = store.arrays.matrix + cell(w, 0);
        std::fill(row, row + columns + 1, 0.0);
    }
    store.count = 0;
    store.points = DEFAULT_POINTS;
    store.t_min_s = 0.0;
    store.t_max_s = 0.0;
    store.mode = 0;
    store.total_g = 0.0;
    store.bound = false;
    store.used_rows = 0;
}

int find_stored(const InventoryStore &store, int code) {
    // The search starts at 1 because slot 0 holds no nuclide, which leaves 0 free to mean not
    // found.
    for (int j = 1; j <= store.count; ++j) {
        if (store.codes[j] == code) return j;
    }
    return 0;
}

void publish_times(InventoryStore &store, const double *times) {
    for (int w = 1; w <= store.points; ++w)
        store.arrays.matrix[cell(w, 0)] = times[w];
    // The mark only grows between clears: after 300 points and then 100, rows 101 to 300 still
    // hold data, so it stays 300.
    store.used_rows = std::max(store.used_rows, store.points);
}

void accumulate_columns(InventoryStore &store, const ColumnUpdate *updates, int count, int stride,
                        double grams, double ratio) {
    store.used_rows = std::max(store.used_rows, store.points);
    // Per column, the cell above as just written (row 0 above the first
    // point holds the codes, not an amount).
    double previous[MAX_STORED];
    std::fill(previous, previous + count, 0.0);
    for (int w = 1; w <= store.points; ++w) {
        double *accumulated = store.arrays.amounts[w];
        double *published = store.arrays.matrix + cell(w, 0);
        for (int u = 0; u < count; ++u) {
            const ColumnUpdate &c = updates[u];
            // Before c.first the source is not read, but the older sum is still republished with
            // the new ratio.
            accumulated[c.j] += w < c.first ? 0.0 : c.source[w * stride] * grams * c.factor;
            const double v = accumulated[c.j] * ratio;
            // Scaled sums of 2, -1e-20 and 3 are published as 2, 2 and 3; the raw sum keeps its
            // negative value for later additions.
            previous[u] = v < 0.0 ? previous[u] : v;
            published[c.j] = previous[u];
        }
    }
}

} // namespace rpcalc::decay
