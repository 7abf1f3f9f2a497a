#include "decay/inventory_store.h"

namespace rpcalc::decay {

namespace {
InventoryArrays g_arrays;
constinit InventoryStore g_store{.count = 0,
                                 .points = DEFAULT_POINTS,
                                 .t_min_s = 0.0,
                                 .t_max_s = 0.0,
                                 .mode = 0,
                                 .total_g = 0.0,
                                 .codes = {},
                                 .arrays = g_arrays};
} // namespace

InventoryStore &inventory_store() {
    return g_store;
}

void clear_inventory(InventoryStore &store) {
    store.count = 0;
    store.points = DEFAULT_POINTS;
    store.t_min_s = 0.0;
    store.t_max_s = 0.0;
    store.mode = 0;
    store.total_g = 0.0;
    for (int &code : store.codes)
        code = 0;
    for (auto &row : store.arrays.amounts) {
        for (double &a : row)
            a = 0.0;
    }
    for (double &v : store.arrays.matrix)
        v = 0.0;
}

int find_stored(const InventoryStore &store, int code) {
    for (int j = 1; j <= store.count; ++j) {
        if (store.codes[j] == code) return j;
    }
    return 0;
}

void accumulate_column(InventoryStore &store, int j, const double *call_amounts, double ratio) {
    double *accumulated = store.arrays.amounts[j];
    double *matrix = store.arrays.matrix;
    for (int w = 1; w <= store.points; ++w) {
        accumulated[w] += call_amounts[w];
        const double v = accumulated[w] * ratio;
        // Row 0 above the first point holds the codes, not an amount.
        const double previous = w == 1 ? 0.0 : matrix[cell(w - 1, j)];
        matrix[cell(w, j)] = v < 0.0 ? previous : v;
    }
}

} // namespace rpcalc::decay
