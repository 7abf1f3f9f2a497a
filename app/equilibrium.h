// Short-lived daughters that grow into equilibrium with a parent: the
// activities a source of the parent carries with it once they have grown in
// (Cs-137 brings Ba-137m, whose line is the one people shield against).
#pragma once

#include <vector>

#include "nuclide_names.h"

namespace rpcalc::cli {

struct Source {
    NuclideKey key;
    double activity_bq;
};

// The parent and every radioactive descendant reached through the decay
// branches of the library's data (fission excluded), each member
// shorter-lived than the parent, with the activity of transient equilibrium:
// A_d = b * l_d / (l_d - l_p) * A_mother along the path (l decay constants, b
// the branching fraction), summed over paths. Branches through longer-lived
// members are not followed.
std::vector<Source> equilibrium_sources(const NuclideKey &parent, double activity_bq);

} // namespace rpcalc::cli
