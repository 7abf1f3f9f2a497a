// A nuclide's decay branches as the library's data give them, each with its
// daughter: the daughter of a branch is never derived from its mode code
// (one code may cover several outcomes, e.g. one or two delayed protons).
#pragma once

#include <vector>

#include "nuclide_names.h"

namespace rpcalc::cli {

struct DecayBranch {
    int mode;            // decay-mode code, as GETDECAYMODE gives it
    double fraction;     // of the decays, 0..1
    bool fission;        // the branch ends in fission products, no daughter
    NuclideKey daughter; // when not fission: a nuclide of the tables
};

// The branches the library follows for key, in the order of the evaluated
// data; none for a nuclide that does not decay or a key it does not know.
std::vector<DecayBranch> decay_branches(const NuclideKey &key);

} // namespace rpcalc::cli
