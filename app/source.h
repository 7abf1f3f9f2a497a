// One nuclide of a source with its activity: a parent, a member of its
// progeny (as the library's rpcalc_progeny counts them), or a nuclide given.
#pragma once

#include "nuclide_names.h"

namespace rpcalc::cli {

struct Source {
    NuclideKey key;
    double activity_bq;
};

} // namespace rpcalc::cli
