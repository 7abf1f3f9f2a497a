#include "shielding/buildup_table.h"

#include <cmath>

namespace rpcalc::shielding {
namespace {
constexpr double MAX_LN_FACTOR = 700.0; // exp of more would come near overflow
using core::Status;
} // namespace

Status BuildupTable::load(const double *matrix, int depth_count, int energy_count) {
    depth_count_ = 0;
    energy_count_ = 0;
    if (depth_count > MAX_BUILDUP_COUNT || energy_count > MAX_BUILDUP_COUNT)
        return Status::table_too_large;
    if (depth_count < MIN_BUILDUP_COUNT || energy_count < MIN_BUILDUP_COUNT)
        return Status::table_too_small;
    for (auto &row : grid_) {
        for (double &cell : row)
            cell = 0.0;
    }
    for (int i = 0; i <= depth_count; ++i) {
        for (int j = 0; j <= energy_count; ++j) {
            const double value = matrix[i * BUILDUP_MATRIX_STRIDE + j];
            if (i >= 1 && j >= 1 && !(value > 0)) return Status::factor_not_positive;
            grid_[i][j] = value;
        }
    }
    // Two closing rows at depth 0 with factor 1 let the factor fall to 1.
    for (int i = depth_count + 1; i <= depth_count + 2; ++i) {
        grid_[i][0] = 0.0;
        for (int j = 1; j <= energy_count; ++j)
            grid_[i][j] = 1.0;
    }
    depth_count_ = depth_count;
    energy_count_ = energy_count;
    return Status::ok;
}

core::Result<double> BuildupTable::factor(double energy, double depth) const {
    if (!loaded()) return core::failure<double>(Status::no_buildup_table);
    const int R = depth_count_;
    const int C = energy_count_;
    // A NaN depth lies in no range and a NaN energy is not greater than 0.
    if (depth > grid_[1][0] || depth < 0 || std::isnan(depth))
        return core::failure<double>(Status::depth_out_of_table);
    if (!(energy > 0)) return core::failure<double>(Status::energy_not_positive);

    // Depth interval: rows e and e + 1 with X[e] >= depth > X[e + 1]. The
    // loader takes any axis values; an interval with a depth that is not a
    // finite number (or so far apart that the weight overflows) places the
    // depth nowhere.
    int e = R + 1;
    double m = 1.0;
    for (int i = 1; i <= R + 1; ++i) {
        if (depth > grid_[i][0]) {
            e = i - 1;
            const double upper = grid_[e][0];
            const double lower = grid_[e + 1][0];
            if (!std::isfinite(upper) || !std::isfinite(lower))
                return core::failure<double>(Status::depth_out_of_table);
            m = (depth - lower) / (upper - lower);
            if (!std::isfinite(m)) return core::failure<double>(Status::depth_out_of_table);
            break;
        }
    }

    // Energy interval h, h + 1; the first and last intervals extend outward.
    int h = C - 1;
    for (int j = 1; j <= C; ++j) {
        if (energy < grid_[0][j]) {
            h = j - 1;
            break;
        }
    }
    if (h == 0) h = 1;
    // An energy interval whose ends are not finite numbers gives no value.
    if (!std::isfinite(grid_[0][h]) || !std::isfinite(grid_[0][h + 1]))
        return core::failure<double>(Status::axis_not_finite);
    const double w = (energy - grid_[0][h]) / (grid_[0][h + 1] - grid_[0][h]);

    double ln_factor[2];
    for (int r = 0; r < 2; ++r) {
        const double *row = grid_[e + r];
        ln_factor[r] = std::log(row[h]) + w * std::log(row[h + 1] / row[h]);
        // A logarithm that is not finite upward (NaN, or +inf from an energy far
        // beyond the table) overflows as well.
        if (!(ln_factor[r] <= MAX_LN_FACTOR)) return core::failure<double>(Status::result_overflow);
    }
    const double deeper = std::exp(ln_factor[0]);
    const double shallower = std::exp(ln_factor[1]);
    const double value = shallower + (deeper - shallower) * m;
    return std::isfinite(value) ? core::success(value)
                                : core::failure<double>(Status::result_overflow);
}

} // namespace rpcalc::shielding
