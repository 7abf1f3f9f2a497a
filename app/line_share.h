// Which photon lines a table of dose rates lists: those contributing at least
// a share of the shielded total (--min-share), so that lines that hardly get
// through a shield (x-rays behind lead at transmissions of 1e-100) do not
// bury the few that count. The lines left out are counted under the table.
#pragma once

#include <string>

#include "arguments.h"

namespace rpcalc::cli {

// The share below which a line is left out, by default.
inline constexpr double DEFAULT_MIN_SHARE = 1e-4;

// --min-share F: a fraction ("1e-6", "0.01%"), 0 to list every line; read by
// the library (rpcalc_parse_value). Throws UsageError for anything else or a
// share above 1.
double read_min_share(const Arguments &args);

// Whether a line of `rate` is listed beside a total of `total`: always when
// the total is 0 (no share can be formed).
bool line_listed(double rate, double total, double min_share);

// "12 lines contributing less than 0.01 % of the shielded total left out
// (--min-share 0 lists them)", or "" for none; total names the total.
std::string left_out_words(int count, double min_share,
                           const std::string &total = "the shielded total");

} // namespace rpcalc::cli
