// prepare_tree's count or code as a Result, for the callers outside the tree
// core (whose steps keep their two codes, TREE_MISSING_NUCLIDE and
// TREE_TOO_LARGE, among themselves).
#pragma once

#include "core/status.h"
#include "decay/decay_tree.h"

namespace rpcalc::decay {

inline core::Result<int> tree_members(int prepared) {
    if (prepared >= 0) return core::success(prepared);
    return core::failure<int>(prepared == TREE_MISSING_NUCLIDE ? core::Status::missing_nuclide
                                                               : core::Status::tree_too_large);
}

} // namespace rpcalc::decay
