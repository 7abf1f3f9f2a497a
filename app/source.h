// One nuclide of a source with its activity: a parent, a member of its
// progeny (as the library's rpcalc_progeny counts them), or a nuclide given.
#pragma once

#include "nuclide_names.h"

namespace rpcalc::cli {

// What an activity is counted in: the whole source, or each gram or cm3 of
// the source body that holds it.
enum class ActivityBasis { total, per_gram, per_cm3 };

struct Source {
    NuclideKey key;
    double activity_bq; // in Bq/g or Bq/cm3 when `basis` says so
    ActivityBasis basis = ActivityBasis::total;
};

} // namespace rpcalc::cli
