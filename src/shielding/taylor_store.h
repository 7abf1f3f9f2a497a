// Coefficient tables for Taylor-form buildup, one material slot at a time.
// The library stores them for its callers; nothing in it reads them.
#pragma once

#include "core/status.h"

namespace rpcalc::shielding {

inline constexpr int TAYLOR_TABLES = 4;
inline constexpr int TAYLOR_ROWS = 501;  // elements 0..500 of a loaded array
inline constexpr int TAYLOR_SLOTS = 101; // slots 0..100

struct TaylorCoefficientStore {
    double tables[TAYLOR_TABLES][TAYLOR_ROWS][TAYLOR_SLOTS];
};

// Stores elements 0..N, N = trunc(first[0] + 1), of the four arrays in slot
// trunc(second[0]) after clearing that slot; N < 0 only clears it. Returns
// ok; taylor_slot_out_of_range for a slot outside 0..100,
// taylor_count_too_large for N above 500 (or not a number), in both cases
// without writing anything.
core::Status load_taylors(TaylorCoefficientStore &store, const double *first, const double *second,
                          const double *third, const double *fourth);

// The module's store (about 1.6 MB, zero at load), written only by
// LOAD_TAYLORS.
const TaylorCoefficientStore &current_taylor_store();
core::Status load_current_taylors(const double *first, const double *second, const double *third,
                                  const double *fourth);

} // namespace rpcalc::shielding
