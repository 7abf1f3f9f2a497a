// A caller's table of buildup factors over photon energy and penetration
// depth, interpolated log-linearly in energy and linearly in depth.
#pragma once

#include "core/status.h"

namespace rpcalc::shielding {

inline constexpr int BUILDUP_MATRIX_STRIDE = 501; // doubles per row of the caller's matrix
inline constexpr int MAX_BUILDUP_COUNT = 500;     // depth rows or energy columns
inline constexpr int MIN_BUILDUP_COUNT = 3;
// Depth rows 0..R of the caller plus the two closing rows of depth 0 and
// factor 1; room for R + 3 rows, so every accepted depth count fits.
inline constexpr int BUILDUP_GRID_ROWS = MAX_BUILDUP_COUNT + 3;
inline constexpr int BUILDUP_GRID_COLUMNS = MAX_BUILDUP_COUNT + 1;

class BuildupTable {
  public:
    // Loads rows 0..depth_count, columns 0..energy_count of matrix:
    // [0][j] energies ascending, [i][0] depths descending, [i][j] factors.
    // Returns ok; table_too_large for a count above 500, table_too_small for
    // a count below 3, factor_not_positive for a factor not greater than 0.
    // Every failure leaves no table loaded.
    core::Status load(const double *matrix, int depth_count, int energy_count);

    bool loaded() const { return depth_count_ > 0; }

    // The factor at energy (units of the table) and depth (mean free paths):
    // no_buildup_table, depth_out_of_table for a depth < 0, beyond the largest
    // or NaN, energy_not_positive for an energy <= 0 or NaN, result_overflow
    // when an interpolated logarithm exceeds 700 or is NaN. Where the
    // interpolation meets an axis value that is not a finite number:
    // depth_out_of_table for a depth of the interval, axis_not_finite for an
    // energy. Every value is a finite number.
    core::Result<double> factor(double energy, double depth) const;

  private:
    int depth_count_ = 0;
    int energy_count_ = 0;
    double grid_[BUILDUP_GRID_ROWS][BUILDUP_GRID_COLUMNS] = {};
};

} // namespace rpcalc::shielding
