// The threshold of "decay --until": an activity ("1MBq"), a radioactive mass
// ("1mg"), a dose rate at 1 m ("1uSv/h") or a fraction of the initial value
// ("1%", "0.001"), read by the library (rpcalc_parse_value).
#pragma once

#include <string>
#include <string_view>

namespace rpcalc::cli {

struct UntilThreshold {
    enum class Kind { Activity, Mass, DoseRate, Fraction };
    Kind kind;
    double value; // Bq, g, Sv/h, or a fraction of the initial value (> 0)
};

// Throws UsageError naming the three forms.
UntilThreshold parse_until_threshold(std::string_view text);

} // namespace rpcalc::cli
