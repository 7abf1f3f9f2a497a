// The inventory store: the mixture that successive decay calls accumulate,
// kept between calls until it is cleared, and its published matrix.
#pragma once

#include "decay/time_grid.h"

namespace rpcalc::decay {

// Nuclide columns of the matrix, and so the most nuclides the store holds.
inline constexpr int MAX_STORED = 300;
// Point count of the stored settings at load and after every clear.
inline constexpr int DEFAULT_POINTS = 300;

// The inventory matrix and the caller's decay result share this layout: 1001
// rows of 301 doubles, row-major. [0][j] holds the ZAS code of nuclide j,
// [w][0] the time of point w (s), [w][j] the quantity of nuclide j at point w.
inline constexpr int MATRIX_ROWS = MAX_POINTS + 1;
inline constexpr int MATRIX_COLUMNS = MAX_STORED + 1;
inline constexpr int MATRIX_CELLS = MATRIX_ROWS * MATRIX_COLUMNS;
constexpr int cell(int w, int j) {
    return w * MATRIX_COLUMNS + j;
}

// The large parts of the store, kept apart so that they need no space in the
// library image.
struct InventoryArrays {
    // Accumulated amount (g) of nuclide j at point w, before normalisation:
    // [w][j], w 1..points, j 1..count (a call's points of its nuclides lie
    // close together, as in the matrix).
    double amounts[MAX_POINTS + 1][MAX_STORED + 1];
    // The published inventory: normalised amounts (g), never negative.
    double matrix[MATRIX_CELLS];
};

struct InventoryStore {
    int count;                 // nuclides held, 0..MAX_STORED
    int points;                // point count of the stored settings
    double t_min_s;            // first non-zero time of a logarithmic grid; 0: linear
    double t_max_s;            // last time of the stored settings
    int mode;                  // output mode of the stored settings
    double total_g;            // sum of the parent amounts since the last clear
    int codes[MAX_STORED + 1]; // ZAS code of nuclide j, in order of first appearance
    InventoryArrays &arrays;
    // Whether a call has adopted its settings since the last clear.
    bool bound;
    // Per nuclide j: its accumulated amount at the last point as a conserved
    // quantity (grams of parent material that decayed into it, before
    // normalisation), and the normalisation ratio of the call that last
    // touched it. The balance check sums their products.
    double conserved_last_g[MAX_STORED + 1];
    double ratio[MAX_STORED + 1];
    // Rows (0..) of the matrix and of the accumulated amounts written since
    // the last clear; a clear resets only these.
    int used_rows;

    double matrix(int w, int j) const { return arrays.matrix[cell(w, j)]; }
    double amount(int w, int j) const { return arrays.amounts[w][j]; }
};

// The module-level store that the decay and inventory spectrum exports share.
InventoryStore &inventory_store();

// Empties the store and forgets its settings (point count back to
// DEFAULT_POINTS). Only the columns and rows used since the last clear are
// reset: the rest is 0 already.
void clear_inventory(InventoryStore &store);

// Column j (1..count) of a ZAS code in the store, or 0 when it is not held.
int find_stored(const InventoryStore &store, int code);

// One nuclide of a call for accumulate_columns: its column j (1..count), and
// its mass at point w, source[w * stride] * grams * factor from point
// `first` on and 0 before it.
struct ColumnUpdate {
    int j;
    const double *source;
    int first;
    double factor;
};

// Adds one call's masses (g) of each nuclide of updates[0 .. count - 1] (each
// column once) at points 1..points to its accumulated masses and
// republishes its column: each point gets the accumulated mass times ratio,
// or, where that is below 0, the value published for the point before (0
// for the first point). Goes point by point through all the columns, so
// that each point's row of the store is read and written once.
void accumulate_columns(InventoryStore &store, const ColumnUpdate *updates, int count, int stride,
                        double grams, double ratio);

// Writes the time column (points 1..points) of the matrix.
void publish_times(InventoryStore &store, const double *times);

} // namespace rpcalc::decay
