// rpcalc decay ... --until THRESHOLD: the earliest time after which the
// mixture's total activity, dose rate at 1 m, or the fraction of the initial
// value of the chosen output stays below a threshold.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "inventory.h"
#include "point_dose.h"
#include "until_threshold.h"

namespace rpcalc::cli {

// mode: the decay output mode (2 activity, 3 dose rate, 4 ingestion dose) a
// fraction threshold refers to; `what` names the parents for the heading.
// With a dose setup (--quantity), a dose-rate threshold is compared with the
// rate of the mixture's spectrum at 1 m in that quantity (no shield, vacuum).
int print_decay_until(const std::vector<ParentAmount> &parents, const UntilThreshold &threshold,
                      int fraction_mode, const std::string &what, bool csv, std::ostream &out,
                      const DoseSetup *setup = nullptr);

} // namespace rpcalc::cli
