// The earliest time after which a quantity of a decaying inventory stays
// below a threshold. The quantity need not fall from the start: ingrowth of
// progeny can make it rise first, so the search scans a log-spaced grid for
// the last time the quantity is at or above the threshold and then narrows
// the crossing after it down by bisection.
#pragma once

#include <functional>
#include <vector>

namespace rpcalc::cli {

struct TimeSample {
    std::vector<double> times_s; // ascending
    std::vector<double> values;  // the quantity at each time
};

struct UntilSearch {
    // The values on a grid of `points` times: 0, then first_s growing
    // logarithmically to last_s (the grid the decay export builds).
    std::function<TimeSample(double first_s, double last_s, int points)> scan;
    // The value at one time.
    std::function<double(double t_s)> at;
};

struct UntilResult {
    enum class Status { AlreadyBelow, Found, NotWithinHorizon };
    Status status;
    double time_s = 0;     // Found: the crossing; AlreadyBelow: 0
    double value = 0;      // the quantity at time_s
    double peak_s = 0;     // time of the largest value on the grid
    double peak_value = 0; // and that value
};

inline constexpr double UNTIL_FIRST_S = 1e-3;
inline constexpr double UNTIL_HORIZON_S = 1e18; // about 3e10 years
inline constexpr int UNTIL_POINTS = 1000;

// The earliest time T such that the quantity is below `threshold` at every
// time of the grid after T, with T itself found to `relative` precision.
UntilResult earliest_time_below(const UntilSearch &search, double threshold, double relative = 1e-6,
                                double first_s = UNTIL_FIRST_S, double horizon_s = UNTIL_HORIZON_S,
                                int points = UNTIL_POINTS);

} // namespace rpcalc::cli
