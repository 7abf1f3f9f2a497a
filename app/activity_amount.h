// An activity as the tool reads it where it takes amounts: "1GBq", "10mCi",
// "600dpm", or a concentration ("5MBq/g", "10Bq/cm3") with the amount of
// material it is in (--of 2kg, --of 200L), all read by the library
// (rpcalc_parse_value).
#pragma once

#include <optional>
#include <string>

#include "source.h"

namespace rpcalc::cli {

// The activity in Bq of `text` (an activity or a concentration) for the
// nuclide `name`; `of` the amount of material a concentration is in: a mass
// for one per mass, a volume for one per volume. Throws UsageError for a
// concentration without --of, --of without a concentration, or an --of of
// the other kind.
double activity_of(const std::string &text, const std::optional<std::string> &of,
                   const std::string &name);

struct ActivityAmount {
    double value; // Bq, Bq/g, Bq/cm3, Bq/cm or Bq/cm2 as `basis` says
    ActivityBasis basis;
};

// As activity_of, but a concentration without --of is the body's own: the
// activity of each gram or cm3 of the source body, or of each cm of a line
// or cm2 of a disk or rectangle, which the body's size (and density) turn
// into a total.
ActivityAmount activity_in_body(const std::string &text, const std::optional<std::string> &of,
                                const std::string &name);

} // namespace rpcalc::cli
