/*
 * Reads the --until text in one library call that accepts several kinds of value, then lets the
 * kind that came back decide what the threshold means. Text that cannot be used ends in a
 * UsageError, so a returned threshold has a known kind and a value above 0.
 */
#include "until_threshold.h"

#include "cli_error.h"
#include "rpcalc_api.h"
#include "text.h"
#include "units.h"

namespace rpcalc::cli {

UntilThreshold parse_until_threshold(std::string_view text) {
    const std::string typed(text);
    const std::string forms = "give an activity (1MBq, 10uCi), a radioactive mass (1mg), a dose "
                              "rate at 1 m (1uSv/h) or a fraction of the initial value (1%, "
                              "0.001)";
    rpcalc_value value{};
    const uint32_t kinds = RPCALC_VALUE_ACTIVITY | RPCALC_VALUE_MASS | RPCALC_VALUE_SV_RATE |
                           RPCALC_VALUE_FRACTION | RPCALC_VALUE_NUMBER;
    const rpcalc_status status = has_nul(text) ? RPCALC_ERROR_VALUE_SYNTAX
                                               : rpcalc_parse_value(typed.c_str(), kinds, &value);
    // A second reading with the wider dose rate kind tells a valid rate of another quantity, such
    // as one in Gy/h, from nonsense. The user then learns which option is lacking instead of
    // getting the general list of forms.
    if (status == RPCALC_ERROR_UNIT_NOT_ACCEPTED &&
        rpcalc_parse_value(typed.c_str(), RPCALC_VALUE_DOSE_RATE, &value) == RPCALC_OK)
        throw UsageError("--until '" + typed + "' is a rate in " + value.unit +
                         ": name its quantity, e.g. --quantity air-kerma or --quantity exposure");
    if (status != RPCALC_OK) throw UsageError("cannot read --until '" + typed + "': " + forms);
    // Fraction is the starting kind, so a percentage and a bare number below 1 need no assignment
    // in the switch.
    UntilThreshold threshold{UntilThreshold::Kind::Fraction, value.value};
    switch (value.kind) {
    case RPCALC_VALUE_ACTIVITY:
        threshold.kind = UntilThreshold::Kind::Activity;
        break;
    case RPCALC_VALUE_MASS:
        threshold.kind = UntilThreshold::Kind::Mass;
        break;
    case RPCALC_VALUE_SV_RATE:
        threshold.kind = UntilThreshold::Kind::DoseRate;
        break;
    case RPCALC_VALUE_NUMBER:
        // A bare number is a fraction below 1; above the initial value
        // (ingrowth can take it there) it is written in percent, 200%.
        if (!(value.value < 1))
            throw UsageError("--until '" + typed +
                             "' as a fraction of the initial value must lie between 0 and 1; "
                             "write 200% for twice the initial value, or " +
                             forms);
        break;
    default:
        break;
    }
    // Applies to all kinds: a bare 0 passes the test for numbers below 1 and is stopped here.
    if (!(threshold.value > 0)) throw UsageError("--until '" + typed + "' must be greater than 0");
    return threshold;
}

} // namespace rpcalc::cli
