// One nuclide of a source with its activity: a parent, a member of its
// progeny (as the library's rpcalc_progeny counts them), or a nuclide given.
#pragma once

#include "nuclide_names.h"

namespace rpcalc::cli {

// What an activity is counted in: the whole source, or each gram or cm3 of
// the source body that holds it, or each cm of a line or cm2 of a disk or
// rectangle.
enum class ActivityBasis { total, per_gram, per_cm3, per_cm, per_cm2 };

struct Source {
    NuclideKey key;
    double activity_bq; // in Bq/g, Bq/cm3, Bq/cm or Bq/cm2 when `basis` says so
    ActivityBasis basis = ActivityBasis::total;
};

} // namespace rpcalc::cli
