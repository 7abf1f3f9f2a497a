#include "core/iso_date.h"

namespace rpcalc::core {

namespace {

bool leap(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month) {
    constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap(year) ? 29 : DAYS[month - 1];
}

} // namespace

bool valid_date(int year, int month, int day) {
    return year >= DATE_YEAR_MIN && year <= DATE_YEAR_MAX && month >= 1 && month <= 12 &&
           day >= 1 && day <= days_in_month(year, month);
}

// The civil-from-days inverse of H. Hinnant's algorithm: years counted from
// March, so that the leap day ends each 400-year era's year.
long long days_since_epoch(int year, int month, int day) {
    const long long y = month <= 2 ? year - 1 : year;
    const long long era = y / 400; // y >= 0 for the years taken
    const long long year_of_era = y - era * 400;
    const long long month_from_march = month > 2 ? month - 3 : month + 9;
    const long long day_of_year = (153 * month_from_march + 2) / 5 + day - 1;
    const long long day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era - 719468;
}

} // namespace rpcalc::core
