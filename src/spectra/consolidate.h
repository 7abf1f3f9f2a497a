// Consolidation: the groups of equal neighbours in a list.
#pragma once

namespace rpcalc::spectra {

// Groups values[1..n] into runs of exactly equal neighbours (a NaN equals
// nothing and stands alone). heads[1..m] receives the position of each run's
// first entry, distances[2..n] each entry's distance from its run's head (0
// where a run begins). Returns m; 0 for n < 1, writing nothing.
int consolidate(const double *values, int *heads, int *distances, int n);

} // namespace rpcalc::spectra
