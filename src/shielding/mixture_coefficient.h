// Weighted sums of table coefficients over a caller's list of components,
// the coefficient of a mixture or compound from its mass fractions.
#pragma once

#include "shielding/attenuation_lookup.h"

namespace rpcalc::shielding {

inline constexpr int MAX_MIXTURE_COMPONENTS = 100;

// Sum of weights[i] * coefficient(rows[i], energies[i]) over the 0-based
// components i = 0, 1, ... up to the first energies[i] not greater than 0
// (0, a negative value or NaN), in component order; a component whose lookup
// fails counts as failed(status), weighted and summed like a coefficient.
// Fails with energy_not_positive when energies[0] is not greater than 0, with
// list_too_long when a 101st component was met (it is looked up first).
core::Result<double> mixture_coefficient(const int *rows, const double *energies,
                                         const double *weights, CoefficientColumn column,
                                         core::FailureValue failed);

} // namespace rpcalc::shielding
