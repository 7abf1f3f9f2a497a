// The chain solver: the Bateman solution of every chain of a ChainSet at one
// time, summed per nuclide row.
#pragma once

#include "data/nuclide_lookup.h"
#include "decay/chain_set.h"

namespace rpcalc::decay {

inline constexpr int SOLVE_OK = 0;
// Two members of one chain have exactly equal decay constants.
inline constexpr int SOLVE_EQUAL_DECAY_CONSTANTS = -7;

// Bateman terms exp(-x) with x at or above this are dropped as negligible; the
// parent's own factor is 0 once x passes it.
inline constexpr double EXPONENT_CUT_OFF = 460.0;

// Amount of every nuclide of the tree, indexed by nuclide row; the unit is that
// of the parent amount (grams from the decay driver).
struct RowAmounts {
    double amount[data::ROW_TABLE_SIZE];
};

// Sets amounts to 0, then adds for each chain k and each member n the amount
// N0 * f_k * (lambda_1 ... lambda_(n-1)) * sum_j exp(-lambda_j t) / prod_(m != j)
// (lambda_m - lambda_j), with the products formed as sums of logarithms and
// terms whose exponent reaches EXPONENT_CUT_OFF left out. Fractions above 1 are
// lowered to 1 in chains itself. When store_time_max_s is 0 only the first
// member (the parent) of each chain receives an amount, but the sums are still
// formed. Returns SOLVE_OK or SOLVE_EQUAL_DECAY_CONSTANTS (the amounts added so
// far stay). Decay constants come from table's rows.
int SOLVE_CHAINS(const data::NuclideTableView &table, ChainSet &chains, double t_s, double amount,
                 double store_time_max_s, RowAmounts &amounts);

} // namespace rpcalc::decay
