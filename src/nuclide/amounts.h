// An amount of one nuclide in atoms, grams or becquerels: N atoms weigh
// N * M * ATOMIC_MASS_UNIT_G grams (M the atomic mass in u) and have the
// activity N * lambda.
#pragma once

#include "core/status.h"

namespace rpcalc::nuclide {

enum class AmountUnit { atoms, grams, becquerels };

// Atoms of `value` in `unit` of the nuclide at head row `row`: ok, or
// bad_amount (negative, NaN or infinite), not_radioactive (becquerels of a
// nuclide that does not decay), amount_overflow (more atoms than a double
// holds).
core::Status amount_in_atoms(int row, double value, AmountUnit unit, double &atoms);

double grams_of_atoms(int row, double atoms);
double becquerels_of_atoms(int row, double atoms);

} // namespace rpcalc::nuclide
