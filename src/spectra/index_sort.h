// The index sort: the permutation of positions 1..n along which a list of
// doubles ascends, leaving the values in place.
#pragma once

#include "core/status.h"

namespace rpcalc::spectra {

inline constexpr int INDEX_SORT_STACK_PAIRS = 499;

// Writes index[1..n] with a median-of-three quicksort that finishes ranges of
// up to 7 entries by straight insertion; equal values come out in one
// reproducible order (not the input order in general). Reads values[1..n]
// only; n < 1 writes nothing. Whatever the values (NaN included), nothing
// outside 1..n is read or written and index ends as a permutation of 1..n.
// Returns ok, or sort_stack_full when the stack of pending subranges would
// exceed its capacity (index then not fully sorted).
core::Status index_sort(const double *values, int *index, int n);

} // namespace rpcalc::spectra
