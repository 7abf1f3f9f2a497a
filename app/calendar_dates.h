// Calendar dates on the command line: "--date 2019-01-01" states when the
// amounts hold, and the time options then take dates as well as durations.
// Dates are read by the library (rpcalc_parse_value), each as its 00:00 UTC;
// "today" is the system clock's date.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rpcalc::cli {

// Seconds since 1970-01-01 00:00 UTC of a date ("2019-01-01" or "today"), or
// nothing when the text is no date at all (a duration, say). Throws
// UsageError for a text of the date form that is no calendar date.
std::optional<double> parse_date(std::string_view text);

// A time option's value in seconds after the reference date: a duration
// ("30d", "0") as it is, a date as its distance from reference. Throws
// UsageError for a date without a reference (naming --date) and, unless
// allow_before, for a date before the reference.
double parse_time_after(std::string_view text, std::string_view option,
                        const std::optional<double> &reference, bool allow_before = false);

// "2019-09-03" for a time at 00:00 UTC, else "2019-09-03 04:48 UTC" (to the
// minute); seconds since 1970-01-01 00:00 UTC.
std::string format_date(double seconds);

} // namespace rpcalc::cli
