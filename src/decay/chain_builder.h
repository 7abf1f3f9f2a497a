// The chain builder: expands the decay tree of one parent into a ChainSet.
#pragma once

#include "data/nuclide_lookup.h"
#include "decay/chain_set.h"

namespace rpcalc::decay {

inline constexpr int BUILD_OK = 0;
// The parent, or a daughter of some branch, has no entry in the index.
inline constexpr int BUILD_MISSING_NUCLIDE = -2;
// A 301st chain would be needed, or a chain's 100th member is radioactive.
inline constexpr int BUILD_CAPACITY = -7;

// Fills chains with every path from (Z, A, state) through the branches of
// table. A nuclide's first branch continues the chain that reaches it; each
// further branch starts a new chain (numbered in creation order) that repeats
// the prefix. Returns BUILD_OK, BUILD_MISSING_NUCLIDE or BUILD_CAPACITY; on a
// failure the contents of chains are undefined.
int BUILD_CHAINS(const data::NuclideTableView &table, int Z, int A, int state, ChainSet &chains);

} // namespace rpcalc::decay
