// ISO dates against a day-by-day count of the test's own over every date of
// the years 0001 .. 9999.
#include <gtest/gtest.h>

#include "core/iso_date.h"

namespace {

using rpcalc::core::days_since_epoch;
using rpcalc::core::valid_date;

int month_length(int year, int month) {
    if (month == 2) {
        const bool leap = year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
        return leap ? 29 : 28;
    }
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

TEST(IsoDate, EveryDateIsItsCountOfDaysFrom1970) {
    // Count the days from 0001-01-01, then shift by the count at 1970-01-01.
    long long count = 0;
    // No count is negative, so -1 survives only if the loop never meets 1970-01-01, and the
    // assertion on epoch then fails.
    long long epoch = -1;
    long long mismatches = 0;
    for (int year = 1; year <= 9999; ++year)
        for (int month = 1; month <= 12; ++month) {
            const int length = month_length(year, month);
            for (int day = 1; day <= length; ++day, ++count) {
                // count is still the number of days before this date, as it is raised only after
                // the body: 0 for 0001-01-01.
                if (year == 1970 && month == 1 && day == 1) epoch = count;
                if (!valid_date(year, month, day)) ++mismatches;
            }
            EXPECT_FALSE(valid_date(year, month, length + 1)) << year << "-" << month;
        }
    // The 477 leap days are 492 multiples of 4 up to 1969, less 19 centuries, plus 4 multiples of
    // 400.
    ASSERT_EQ(epoch, 719162); // 1969 years of 365 days and 477 leap days
    // A second walk is needed because epoch is known only after the first. Earlier dates must come
    // out negative: 1969-12-31 gives 719161 - 719162 = -1.
    count = 0;
    for (int year = 1; year <= 9999; ++year)
        for (int month = 1; month <= 12; ++month)
            for (int day = 1; day <= month_length(year, month); ++day, ++count)
                if (days_since_epoch(year, month, day) != count - epoch) ++mismatches;
    EXPECT_EQ(mismatches, 0);
}

TEST(IsoDate, OutsideTheCalendarIsNoDate) {
    // 1900 divides by 100 but not by 400, so its 29 February is refused, while that of 2000 is
    // accepted below.
    const int cases[][3] = {{0, 1, 1},     {10000, 1, 1}, {2024, 0, 1},
                            {2024, 13, 1}, {2024, 1, 0},  {2023, 2, 29},
                            {1900, 2, 29}, {2024, 6, 31}, {-1, 12, 31}};
    for (const auto &c : cases)
        EXPECT_FALSE(valid_date(c[0], c[1], c[2])) << c[0] << "-" << c[1] << "-" << c[2];
    EXPECT_TRUE(valid_date(2000, 2, 29));
    EXPECT_TRUE(valid_date(2024, 2, 29));
}

} // namespace
