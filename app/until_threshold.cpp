/*
 * Reads the text of a threshold by trying activity, dose rate, percentage and bare number in that
 * order; the first form that fits sets the kind. A UsageError from either of the first two only
 * moves the text on to the next form. The range checks come after the choice, so a returned value
 * is above 0 whatever its kind.
 */
#include "until_threshold.h"

#include "cli_error.h"
#include "units.h"

namespace rpcalc::cli {
namespace {

// On failure value keeps what it held, since it is assigned only once parse_quantity has returned;
// exceptions other than UsageError pass through.
bool parses_as(std::string_view text, Dimension dimension, double &value) {
    try {
        value = parse_quantity(text, dimension);
        return true;
    } catch (const UsageError &) {
        return false;
    }
}

} // namespace

UntilThreshold parse_until_threshold(std::string_view text) {
    const std::string forms = "give an activity (1MBq, 10uCi), a dose rate at 1 m (1uSv/h) or a "
                              "fraction of the initial value (1%, 0.001)";
    double value = 0;
    UntilThreshold threshold{UntilThreshold::Kind::Activity, 0};
    std::string_view body = text;
    // A trailing blank would hide the '%' tested below; the messages still quote the untrimmed
    // text.
    while (!body.empty() && body.back() == ' ')
        body.remove_suffix(1);
    if (parses_as(body, Dimension::Activity, value)) {
        threshold = {UntilThreshold::Kind::Activity, value};
    } else if (parses_as(body, Dimension::DoseRate, value)) {
        threshold = {UntilThreshold::Kind::DoseRate, value};
    } else if (!body.empty() && body.back() == '%') {
        // "200%" becomes 200 / 100 = 2.
        threshold = {UntilThreshold::Kind::Fraction,
                     parse_number(body.substr(0, body.size() - 1), "the --until percentage") / 100};
    } else {
        try {
            threshold = {UntilThreshold::Kind::Fraction, parse_number(body, "--until")};
        } catch (const UsageError &) {
            throw UsageError("cannot read --until '" + std::string(text) + "': " + forms);
        }
    }
    bool percent = !body.empty() && body.back() == '%';
    // A bare number is a fraction below 1; above the initial value (ingrowth
    // can take it there) it is written in percent, 200%.
    if (threshold.kind == UntilThreshold::Kind::Fraction && !percent && !(threshold.value < 1))
        throw UsageError("--until '" + std::string(text) +
                         "' as a fraction of the initial value must lie between 0 and 1; "
                         "write 200% for twice the initial value, or " +
                         forms);
    // Negated rather than written as <= 0, so that a NaN is refused too.
    if (!(threshold.value > 0))
        throw UsageError("--until '" + std::string(text) + "' must be greater than 0");
    return threshold;
}

} // namespace rpcalc::cli
