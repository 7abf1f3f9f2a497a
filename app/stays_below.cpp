/*
 * Finds when a sampled quantity drops below a threshold for the rest of the grid. A scan locates
 * the last sample that is not below, and bisection with single evaluations then narrows the
 * interval after it. The peak comes from the scan alone.
 */
#include "stays_below.h"

#include <stdexcept>

namespace rpcalc::cli {

UntilResult earliest_time_below(const UntilSearch &search, double threshold, double relative,
                                double first_s, double horizon_s, int points) {
    TimeSample sample = search.scan(first_s, horizon_s, points);
    if (sample.times_s.size() != sample.values.size() || sample.times_s.empty())
        throw std::logic_error("the scan gave no matching times and values");
    UntilResult result{UntilResult::Status::AlreadyBelow};
    // The size, one past the last index, stands for "no sample at or above the threshold".
    size_t last_above = sample.times_s.size();
    for (size_t i = 0; i < sample.times_s.size(); ++i) {
        double v = sample.values[i];
        // The first sample always sets the peak, so a series without positive values gets one too.
        if (v > result.peak_value || i == 0) {
            result.peak_value = v;
            result.peak_s = sample.times_s[i];
        }
        if (!(v < threshold)) last_above = i; // NaN counts as not below
    }
    if (last_above == sample.times_s.size()) {
        result.value = sample.values.front();
        return result;
    }
    if (last_above + 1 == sample.times_s.size()) {
        result.status = UntilResult::Status::NotWithinHorizon;
        result.time_s = sample.times_s.back();
        result.value = sample.values.back();
        return result;
    }
    // The crossing lies between the last time at or above the threshold and
    // the next grid time, below it.
    double low = sample.times_s[last_above], high = sample.times_s[last_above + 1];
    double high_value = sample.values[last_above + 1];
    // Low stays not below the threshold and high stays below it: from 4 and 8, a middle of 6 that
    // is below makes high 6. The step cap ends the loop even if the precision cannot be reached.
    for (int step = 0; step < 200 && high - low > relative * high; ++step) {
        double middle = 0.5 * (low + high);
        double v = search.at(middle);
        if (v < threshold) {
            high = middle;
            high_value = v;
        } else {
            low = middle;
        }
    }
    result.status = UntilResult::Status::Found;
    result.time_s = high;
    result.value = high_value;
    return result;
}

} // namespace rpcalc::cli
