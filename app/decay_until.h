// rpcalc decay ... --until THRESHOLD: the earliest time after which the
// mixture's total activity, radioactive mass, dose rate at 1 m, or the
// fraction of the initial value of the chosen output stays below a
// threshold, and the member that keeps it above last: the library's search
// (rpcalc_time_below).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "inventory.h"
#include "point_dose.h"
#include "until_threshold.h"

namespace rpcalc::cli {

// mode: the decay output mode (2 activity, 3 dose rate, 4 ingestion dose) a
// fraction threshold refers to; `what` names the parents for the heading.
// A dose rate is the sum of every member's own rate at 1 m (no shield,
// vacuum) in the setup's quantity: H*(10) with the default cut-off without
// one (--quantity, --cutoff). With a reference date (seconds since
// 1970-01-01 00:00 UTC, the date at which the amounts hold) the answer is a
// date as well as a duration.
int print_decay_until(const std::vector<ParentAmount> &parents, const UntilThreshold &threshold,
                      int fraction_mode, const std::string &what, bool csv, std::ostream &out,
                      const std::optional<double> &reference = std::nullopt,
                      const DoseSetup *setup = nullptr);

} // namespace rpcalc::cli
