/*
 * Turns an amount typed by the user into a number and the basis it holds on. Both public functions
 * go through read_amount, which first tries the text as a concentration and falls back to a plain
 * activity when that fails. A concentration is either multiplied by the mass or volume given in
 * --of, or, when a source body may hold it, returned per g, cm3, cm or cm2 for the caller to
 * scale. Bad input leaves as UsageError, so a returned value has passed every check.
 */
#include "activity_amount.h"

#include "cli_error.h"
#include "rpcalc_api.h"
#include "units.h"

namespace rpcalc::cli {
namespace {

// `what` only completes the error text "cannot read ...", so it should read as a noun phrase such
// as "the volume".
rpcalc_value read(const std::string &text, uint32_t kinds, const std::string &what) {
    rpcalc_value value{};
    const rpcalc_status status = rpcalc_parse_value(text.c_str(), kinds, &value);
    if (status != RPCALC_OK)
        throw UsageError("cannot read " + what + " '" + text + "': " + rpcalc_strerror(status));
    return value;
}

// The volume in cm3 of "200L", "1.5 m3", "250mL", "100cm3": the library reads
// the text as the denominator of a concentration per volume, so that "1Bq/"
// and the unit give the unit's size; the number is read as a number.
double volume_cm3(const std::string &text) {
    const std::string no_volume =
        "--of " + text + " is no volume: give one such as 200L, 250mL, 1m3";
    // The set holds every character a number may use, so the first one outside it starts the unit:
    // index 3 in "200L", index 4 in "1.5 m3". No such character means the unit is missing, and
    // index 0 means the number is.
    size_t unit = text.find_first_not_of("0123456789.eE+- \t");
    if (unit == std::string::npos || unit == 0) throw UsageError(no_volume);
    // An exponent's letter belongs to the number only when a digit follows.
    while (unit > 0 && (text[unit - 1] == 'e' || text[unit - 1] == 'E'))
        --unit;
    const rpcalc_value number = read(text.substr(0, unit), RPCALC_VALUE_NUMBER, "the volume");
    rpcalc_value per{};
    // Blanks before the unit are skipped. The search can't come back empty, because `unit` points
    // at a character that is not a blank.
    const std::string per_unit = "1Bq/" + text.substr(text.find_first_not_of(" \t", unit));
    if (rpcalc_parse_value(per_unit.c_str(), RPCALC_VALUE_PER_VOLUME, &per) != RPCALC_OK)
        throw UsageError(no_volume);
    // `per` is the activity per cm3 of 1 Bq in one unit, so dividing by it multiplies by the
    // unit's size. For 200L, 1Bq/L is 0.001 Bq/cm3 and 200 / 0.001 gives 200000 cm3.
    return number.value / per.value;
}

} // namespace

namespace {

// The activity or concentration of `text`; a concentration with `of` already
// multiplied out. `body_holds` lets a concentration stand without --of.
ActivityAmount read_amount(const std::string &text, const std::optional<std::string> &of,
                           const std::string &name, bool body_holds) {
    rpcalc_value value{};
    const rpcalc_status status =
        rpcalc_parse_value(text.c_str(),
                           RPCALC_VALUE_PER_MASS | RPCALC_VALUE_PER_VOLUME |
                               RPCALC_VALUE_PER_LENGTH | RPCALC_VALUE_PER_AREA,
                           &value);
    const bool per_length = status == RPCALC_OK && value.kind == RPCALC_VALUE_PER_LENGTH;
    const bool per_area = status == RPCALC_OK && value.kind == RPCALC_VALUE_PER_AREA;
    // A point source has no length or area to multiply by, so these two kinds are refused here
    // whether or not --of is given.
    if ((per_length || per_area) && !body_holds)
        throw UsageError("--activity " + text + " of " + name + " is per " +
                         (per_length ? "length: it goes with a line source (--source "
                                       "line:length=L)"
                                     : "area: it goes with a disk or rectangle source (--source "
                                       "disk:radius=R)") +
                         "; give a point source its activity");
    // A range error alone does not tell which reading failed. If the same text is refused as an
    // activity because of its unit, the unit was that of a concentration, and the range error is
    // the one to report. Otherwise the text goes on to the activity reading below.
    if (status == RPCALC_ERROR_VALUE_RANGE) {
        rpcalc_value activity{};
        if (rpcalc_parse_value(text.c_str(), RPCALC_VALUE_ACTIVITY, &activity) ==
            RPCALC_ERROR_UNIT_NOT_ACCEPTED)
            throw UsageError("cannot read the concentration of " + name + " '" + text +
                             "': " + rpcalc_strerror(status));
    }
    if (status != RPCALC_OK) {
        // Not a concentration: an activity, read (and refused) as every
        // quantity is.
        const double activity = parse_quantity(text, Dimension::Activity);
        if (of)
            throw UsageError("--of gives the material a concentration is in; --activity " + text +
                             " of " + name + " is an activity of its own");
        return {activity, ActivityBasis::total};
    }
    const bool per_mass = value.kind == RPCALC_VALUE_PER_MASS;
    if (!of && body_holds) {
        switch (value.kind) {
        case RPCALC_VALUE_PER_MASS:
            return {value.value, ActivityBasis::per_gram};
        case RPCALC_VALUE_PER_LENGTH:
            return {value.value, ActivityBasis::per_cm};
        case RPCALC_VALUE_PER_AREA:
            return {value.value, ActivityBasis::per_cm2};
        // Only four kinds were asked for in the parse above, so what is left here is per volume.
        default:
            return {value.value, ActivityBasis::per_cm3};
        }
    }
    // Reached only when a body may hold the concentration and --of was given as well, since the
    // other cases have returned or thrown by now.
    if (value.kind == RPCALC_VALUE_PER_LENGTH || value.kind == RPCALC_VALUE_PER_AREA)
        throw UsageError("--activity " + text + " of " + name +
                         " is per length or area of the "
                         "source body; --of goes with a concentration per g or cm3");
    if (!of)
        throw UsageError("--activity " + text + " of " + name + " is a concentration: give the " +
                         (per_mass ? "mass" : "volume") + " it is in with --of, e.g. --of " +
                         (per_mass ? "2kg" : "200L"));
    // The kind of the concentration decides how --of is read: 5MBq/g in 2kg is 5e6 * 2000 = 1e10
    // Bq, and 10Bq/cm3 in 200L is 10 * 200000 = 2e6 Bq.
    if (per_mass) return {value.value * parse_quantity(*of, Dimension::Mass), ActivityBasis::total};
    return {value.value * volume_cm3(*of), ActivityBasis::total};
}

} // namespace

double activity_of(const std::string &text, const std::optional<std::string> &of,
                   const std::string &name) {
    // With body_holds false, read_amount returns nothing but totals, which is why the basis can be
    // dropped here.
    return read_amount(text, of, name, false).value;
}

ActivityAmount activity_in_body(const std::string &text, const std::optional<std::string> &of,
                                const std::string &name) {
    return read_amount(text, of, name, true);
}

} // namespace rpcalc::cli
