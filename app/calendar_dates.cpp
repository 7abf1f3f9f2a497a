/*
 * Converts between calendar dates and seconds since 1970 in UTC, and places time options relative
 * to a reference date. parse_time_after asks parse_date first and treats the text as a duration
 * only when that returns nothing, so the two forms share one option. format_date goes the other
 * way, rounding to the minute.
 */
#include "calendar_dates.h"

#include <chrono>
#include <cmath>
#include <cstdio>

#include "cli_error.h"
#include "rpcalc_api.h"
#include "units.h"

namespace rpcalc::cli {

constexpr double SECONDS_PER_DAY = 86400;

std::optional<double> parse_date(std::string_view text) {
    if (text == "today") {
        const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
        return static_cast<double>(today.time_since_epoch().count()) * SECONDS_PER_DAY;
    }
    // The library takes a NUL-terminated string, which a string_view does not promise to be.
    const std::string copy(text);
    rpcalc_value value{};
    const rpcalc_status status = rpcalc_parse_value(copy.c_str(), RPCALC_VALUE_DATE, &value);
    if (status == RPCALC_OK) return value.value;
    if (status == RPCALC_ERROR_BAD_DATE)
        throw UsageError("'" + copy + "' is no calendar date (YYYY-MM-DD, years 0001 to 9999)");
    return std::nullopt;
}

double parse_time_after(std::string_view text, std::string_view option,
                        const std::optional<double> &reference, bool allow_before) {
    const std::optional<double> date = parse_date(text);
    // A bare "0" is let through without a unit; other durations go to parse_quantity.
    if (!date) return text == "0" ? 0.0 : parse_quantity(text, Dimension::Time);
    if (!reference)
        throw UsageError("--" + std::string(option) + " " + std::string(text) +
                         " is a date: give --date DATE, the date at which the amounts hold");
    // With a reference of 2019-01-01, the date 2019-01-31 gives 30 * 86400 = 2592000 s.
    const double after = *date - *reference;
    if (after < 0 && !allow_before)
        throw UsageError("--" + std::string(option) + " " + std::string(text) +
                         " is before --date " + format_date(*reference));
    return after;
}

std::string format_date(double seconds) {
    using namespace std::chrono;
    // floor, not truncation, keeps the remainder positive before 1970: -3600 s is day -1 with
    // 82800 s left, which prints as 1969-12-31 23:00 UTC.
    const double day_count = std::floor(seconds / SECONDS_PER_DAY);
    const year_month_day date{sys_days{days{static_cast<long long>(day_count)}}};
    const long minutes = std::lround((seconds - day_count * SECONDS_PER_DAY) / 60);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    if (minutes == 0) return text;
    // Rounding can reach a full day: 86399 s is 1439.98 minutes, rounded to 1440. The next day is
    // printed instead of "24:00", and the second call gets a whole day, so it goes no deeper.
    if (minutes >= 24 * 60) return format_date((day_count + 1) * SECONDS_PER_DAY);
    char clock[40];
    std::snprintf(clock, sizeof clock, " %02d:%02d UTC", static_cast<int>(minutes / 60),
                  static_cast<int>(minutes % 60));
    return std::string(text) + clock;
}

} // namespace rpcalc::cli
