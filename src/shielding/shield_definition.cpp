#include "shielding/shield_definition.h"

#include <cmath>
#include <limits>

namespace rpcalc::shielding {
namespace {

// Integer part of a positive row value; values beyond int stay out of the
// table (any row above 154 looks up as -2) instead of overflowing.
int stored_row(double value) {
    constexpr int INT_LIMIT = std::numeric_limits<int>::max();
    if (value >= static_cast<double>(INT_LIMIT)) return INT_LIMIT;
    return static_cast<int>(value);
}

} // namespace

core::Result<int> load_shield(ShieldDefinition &shield, const double *a, const double *b) {
    // An infinite density would give infinite or NaN coefficients as values.
    if (!(a[0] > 0) || !std::isfinite(a[0]))
        return core::failure<int>(core::Status::density_not_positive);
    shield.density_g_cm3 = a[0];
    shield.thickness_cm = b[0];
    int i = 1;
    for (; a[i] > 0; ++i) {
        shield.rows[i - 1] = stored_row(a[i]);
        shield.weights[i - 1] = b[i];
        if (i == MAX_SHIELD_SLOTS) return core::failure<int>(core::Status::too_many_components);
    }
    shield.rows[i - 1] = 0;
    shield.weights[i - 1] = 0.0;
    return core::success(i);
}

double shield_mass_coefficient(const ShieldDefinition &shield, double energy_ev,
                               CoefficientColumn column, core::FailureValue failed) {
    double sum = 0.0;
    for (int k = 0; k < MAX_SHIELD_SLOTS && shield.rows[k] > 0; ++k) {
        const core::Result<double> c = material_coefficient(shield.rows[k], energy_ev, column);
        sum = sum + (c.ok() ? c.value : failed(c.status)) * shield.weights[k];
    }
    return sum;
}

} // namespace rpcalc::shielding
