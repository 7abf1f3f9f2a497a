// The rows of the intake coefficient table that belong to one nuclide.
#pragma once

#include <span>

#include "data/intake_data.h"

namespace rpcalc::intake {

// Every row joined to the nuclide (Z, A, state), in table order (empty when
// none). Any key gives an answer; keys outside the tables give none.
std::span<const data::IntakeRecord> rows_of(int Z, int A, int state);

// Every row of the table, in order (for listings and tests).
std::span<const data::IntakeRecord> all_rows();

} // namespace rpcalc::intake
