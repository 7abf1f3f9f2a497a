// ISO 8601 calendar dates, YYYY-MM-DD in the proleptic Gregorian calendar,
// as days since 1970-01-01.
#pragma once

namespace rpcalc::core {

inline constexpr int DATE_YEAR_MIN = 1;
inline constexpr int DATE_YEAR_MAX = 9999;

// True when (year, month, day) is a calendar date of DATE_YEAR_MIN ..
// DATE_YEAR_MAX.
bool valid_date(int year, int month, int day);

// Days from 1970-01-01 to the date (negative before it); the date must be
// valid.
long long days_since_epoch(int year, int month, int day);

} // namespace rpcalc::core
