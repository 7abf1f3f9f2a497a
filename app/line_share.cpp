/*
 * Reads the smallest share of the total that a line must reach, tests each line's rate against it
 * and words the note on the lines left out.
 */
#include "line_share.h"

#include "cli_error.h"
#include "rpcalc_api.h"
#include "units.h"

namespace rpcalc::cli {

double read_min_share(const Arguments &args) {
    const std::optional<std::string> text = args.value("min-share");
    if (!text) return DEFAULT_MIN_SHARE;
    rpcalc_value value{};
    const rpcalc_status status =
        rpcalc_parse_value(text->c_str(), RPCALC_VALUE_NUMBER | RPCALC_VALUE_FRACTION, &value);
    // A literal "0" passes even when the library returns an error for it; the return below then
    // gives 0.0.
    if ((status != RPCALC_OK && *text != "0") || value.value > 1)
        throw UsageError("--min-share takes a fraction of the shielded total up to 1, e.g. "
                         "--min-share 1e-6 or 0.01%, or 0 to list every line; not '" +
                         *text + "'");
    return status == RPCALC_OK ? value.value : 0.0;
}

bool line_listed(double rate, double total, double min_share) {
    // Both tests are negated, so a NaN total or rate lists the line; with total 50 and share 1e-4,
    // rates under 0.005 drop out.
    return !(total > 0) || !(rate < min_share * total);
}

std::string left_out_words(int count, double min_share, const std::string &total) {
    if (count == 0) return "";
    return std::to_string(count) + (count == 1 ? " line" : " lines") + " contributing less than " +
           format_number(100 * min_share, 3) + " % of " + total +
           " left out (--min-share 0 lists them)";
}

} // namespace rpcalc::cli
