/*
 * Copies the library's branch records for one nuclide from a fixed array on the stack into a
 * vector the caller owns.
 */
#include "decay_branches.h"

#include "rpcalc_api.h"

namespace rpcalc::cli {

std::vector<DecayBranch> decay_branches(const NuclideKey &key) {
    rpcalc_branch found[RPCALC_MAX_BRANCHES];
    size_t count = 0;
    if (rpcalc_nuclide_branches({key.Z, key.A, key.state}, found, RPCALC_MAX_BRANCHES, &count) !=
        RPCALC_OK)
        return {};
    std::vector<DecayBranch> branches;
    for (size_t i = 0; i < count; ++i) {
        const rpcalc_branch &b = found[i];
        const bool fission = b.daughter_kind == RPCALC_DAUGHTER_FISSION;
        // A fission branch gets the filler key 0, 0, 0, so callers must test fission before they
        // use daughter.
        branches.push_back({b.mode, b.fraction, fission,
                            fission ? NuclideKey{0, 0, 0}
                                    : NuclideKey{b.daughter.z, b.daughter.a, b.daughter.state}});
    }
    return branches;
}

} // namespace rpcalc::cli
