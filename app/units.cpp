/*
 * Reads typed quantities through rpcalc_parse_value and prints values in units from the library's
 * own table. The parsers follow one path: text with a NUL is refused before the library sees it,
 * the library reads number and unit together, and its status is turned into a UsageError or
 * OutOfRangeError. The units and examples named in those messages come from the same table that
 * the printing side picks from. That table is sorted once, on first use, and shared from then on.
 */
#include "units.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cli_error.h"
#include "rpcalc_api.h"
#include "text.h"

namespace rpcalc::cli {
namespace {

// The order matters within this file: library_units builds its lists in this order and finds them
// again by the same index.
constexpr Dimension ALL_DIMENSIONS[] = {
    Dimension::Time,      Dimension::Energy,      Dimension::Mass,   Dimension::Activity,
    Dimension::DoseRate,  Dimension::Dose,        Dimension::Length, Dimension::Density,
    Dimension::KermaRate, Dimension::ExposureRate};

// Gives the library's value kind that goes with a dimension. The rates in Sv/h, Gy/h and R/h have
// separate kinds, so a text in one of these units is not read as another. The 0 at the end is
// reached just for a value that is none of the enumerators.
uint32_t kind_of(Dimension dimension) {
    switch (dimension) {
    case Dimension::Time:
        return RPCALC_VALUE_TIME;
    case Dimension::Energy:
        return RPCALC_VALUE_ENERGY;
    case Dimension::Mass:
        return RPCALC_VALUE_MASS;
    case Dimension::Activity:
        return RPCALC_VALUE_ACTIVITY;
    case Dimension::DoseRate:
        return RPCALC_VALUE_SV_RATE;
    case Dimension::Dose:
        return RPCALC_VALUE_DOSE;
    case Dimension::Length:
        return RPCALC_VALUE_LENGTH;
    case Dimension::Density:
        return RPCALC_VALUE_DENSITY;
    case Dimension::KermaRate:
        return RPCALC_VALUE_GY_RATE;
    case Dimension::ExposureRate:
        return RPCALC_VALUE_R_RATE;
    }
    return 0;
}

// The library's units of each dimension, as printed first ("µSv/h") and then
// as typed in ASCII ("uSv/h") where that differs; the display units apart,
// smallest first.
struct DimensionUnits {
    // Both lists hold string_views into the library's table rather than copies, so they depend on
    // that table's text staying in place.
    std::vector<Unit> all;
    // Kept in the order of the library's table and not sorted here; fitting_unit and unit_examples
    // depend on the factors rising along it.
    std::vector<Unit> display;
};

// The static list is filled by the first call and not changed afterwards, so the references handed
// out from it stay valid while the program runs.
const DimensionUnits &library_units(Dimension dimension) {
    static const std::vector<DimensionUnits> BY_DIMENSION = [] {
        size_t count = 0;
        const rpcalc_unit_entry *units = rpcalc_units(&count);
        std::vector<DimensionUnits> out;
        for (Dimension d : ALL_DIMENSIONS) {
            DimensionUnits entry;
            for (size_t i = 0; i < count; ++i) {
                if (units[i].kind != kind_of(d)) continue;
                entry.all.push_back({units[i].symbol, units[i].factor});
                // The typed form follows its printed form with the same factor; the sort below is
                // stable, so the pair stays in that order.
                if (std::string_view(units[i].name) != units[i].symbol)
                    entry.all.push_back({units[i].name, units[i].factor});
                if (units[i].display) entry.display.push_back({units[i].symbol, units[i].factor});
            }
            // The base unit (factor 1) leads the list, the others follow from
            // the largest down, as the help lists them.
            std::stable_sort(entry.all.begin(), entry.all.end(), [](const Unit &a, const Unit &b) {
                // Two base units compare as equal, which the sort needs for a consistent order.
                // Factors 60, 1 and 3600 come out as 1, 3600, 60.
                const bool a_base = a.factor == 1.0, b_base = b.factor == 1.0;
                if (a_base != b_base) return a_base;
                return !a_base && a.factor > b.factor;
            });
            out.push_back(entry);
        }
        return out;
    }();
    for (size_t i = 0; i < std::size(ALL_DIMENSIONS); ++i)
        if (ALL_DIMENSIONS[i] == dimension) return BY_DIMENSION[i];
    return BY_DIMENSION.front();
}

// Returns a view into the caller's text, so the result must not outlive it. Text of blanks alone
// becomes empty.
std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// The text after the leading number, for messages only (the library reads
// the value): "30yy" -> "yy".
std::string_view unit_part(std::string_view text) {
    // Skips digits, signs and points in whatever order they come, since this is not a check of the
    // number, just a search for where it ends.
    std::string_view body = trim(text);
    size_t i = 0;
    while (i < body.size() && (std::isdigit(static_cast<unsigned char>(body[i])) ||
                               body[i] == '+' || body[i] == '-' || body[i] == '.'))
        ++i;
    // An "e" counts as an exponent when a digit follows, or a sign and then a digit. So "5eV"
    // keeps "eV" as its unit, while in "662e3eV" the scan passes "e3" and leaves "eV".
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E') && i + 1 < body.size() &&
        (std::isdigit(static_cast<unsigned char>(body[i + 1])) ||
         ((body[i + 1] == '-' || body[i + 1] == '+') && i + 2 < body.size() &&
          std::isdigit(static_cast<unsigned char>(body[i + 2]))))) {
        i += 2;
        while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i])))
            ++i;
    }
    return trim(body.substr(i));
}

// A value the library refused as out of range that its magnitude alone
// would fit: a negative one.
bool only_negative(std::string_view text, uint32_t kind) {
    // Drops the leading minus and asks the library again; success means that the sign was the sole
    // obstacle. The parsed value is thrown away. For "-1e40" the second try is refused as well if
    // 1e40 is out of range, and the message is then about the range.
    const std::string_view body = trim(text);
    if (body.substr(0, 1) != "-") return false;
    rpcalc_value value{};
    return rpcalc_parse_value(std::string(body.substr(1)).c_str(), kind, &value) == RPCALC_OK;
}

bool value_is_bare(std::string_view text) {
    return unit_part(text).empty();
}

std::string range_text(std::string_view unit) {
    // The bounds are formatted from the constants, so the message follows them if they change.
    // With an empty unit the sentence speaks of bare numbers.
    std::string text = "magnitudes from " + format_number(SMALLEST_ACCEPTED) + " to " +
                       format_number(LARGEST_ACCEPTED);
    if (!unit.empty()) text += " " + std::string(unit);
    return text + " are accepted";
}

std::string known_units(Dimension dimension) {
    std::string known;
    for (const Unit &unit : units_of(dimension)) {
        if (unit.name.substr(0, 1) == "u") continue; // the micro sign is listed once
        if (!known.empty()) known += ", ";
        known += unit.name;
    }
    return known;
}

} // namespace

const std::vector<Unit> &units_of(Dimension dimension) {
    return library_units(dimension).all;
}

std::string_view dimension_name(Dimension dimension) {
    switch (dimension) {
    case Dimension::Time:
        return "time";
    case Dimension::Energy:
        return "energy";
    case Dimension::Mass:
        return "mass";
    case Dimension::Activity:
        return "activity";
    case Dimension::DoseRate:
        return "dose rate";
    case Dimension::Dose:
        return "dose";
    case Dimension::Length:
        return "length";
    case Dimension::Density:
        return "density";
    case Dimension::KermaRate:
        return "kerma rate";
    case Dimension::ExposureRate:
        return "exposure rate";
    }
    return "quantity";
}

// Relies on the sort in library_units, which puts the unit of factor 1 at the front. The list must
// not be empty, so the library's table needs an entry for the dimension.
std::string_view base_unit(Dimension dimension) {
    return units_of(dimension).front().name;
}

std::string unit_examples(Dimension dimension) {
    // One of each unit outputs print in, largest first: "1y, 1d, 1h, 1min, 1s".
    const std::vector<Unit> &display = library_units(dimension).display;
    std::string examples;
    for (auto unit = display.rbegin(); unit != display.rend(); ++unit)
        examples += (examples.empty() ? "1" : ", 1") + std::string(unit->name);
    return examples;
}

// Hands the value back unchanged or throws. The bounds are inclusive and apply to the magnitude,
// so -5 passes, 0 passes and 1e-31 is refused. The finite test stops NaN and the infinities.
double checked_range(double value, std::string_view text, std::string_view what,
                     std::string_view unit) {
    const double magnitude = std::fabs(value);
    if (std::isfinite(value) &&
        (magnitude == 0 || (magnitude >= SMALLEST_ACCEPTED && magnitude <= LARGEST_ACCEPTED)))
        return value;
    throw OutOfRangeError(std::string(what) + " '" + std::string(text) +
                          "' is out of range: " + range_text(unit));
}

// Accepts a number without a unit. The library does the reading and the range check; this function
// chooses the wording, with what naming the option or quantity at the start of the message.
double parse_number(std::string_view text, std::string_view what) {
    const std::string typed(text);
    rpcalc_value value{};
    // The library reads a C string: a NUL inside the text would end it early.
    const rpcalc_status status =
        has_nul(text) ? RPCALC_ERROR_VALUE_SYNTAX
                      : rpcalc_parse_value(typed.c_str(), RPCALC_VALUE_NUMBER, &value);
    if (status == RPCALC_OK) return value.value;
    // Must come before the general range case, which tests the same status and would otherwise
    // quote bounds that the magnitude does in fact meet.
    if (status == RPCALC_ERROR_VALUE_RANGE && only_negative(text, RPCALC_VALUE_NUMBER))
        throw OutOfRangeError(std::string(what) + " '" + typed + "' is negative");
    if (status == RPCALC_ERROR_VALUE_RANGE)
        throw OutOfRangeError(std::string(what) + " '" + typed +
                              "' is out of range: " + range_text(""));
    throw UsageError("cannot read " + std::string(what) + " '" + typed +
                     "': expected a number such as 2.5 or 1e-3");
}

// Tries the text as a density or a bare number in a single call. If a bare number is out of range,
// parse_number is called for the error it throws, which speaks of a plain number instead of asking
// for a unit.
double parse_density(std::string_view text) {
    const std::string typed(text);
    rpcalc_value value{};
    const rpcalc_status status =
        has_nul(text)
            ? RPCALC_ERROR_VALUE_SYNTAX
            : rpcalc_parse_value(typed.c_str(), RPCALC_VALUE_DENSITY | RPCALC_VALUE_NUMBER, &value);
    // A bare number is in g/cm3; anything else is refused as a density is.
    if (status == RPCALC_ERROR_VALUE_RANGE && value_is_bare(text)) parse_number(text, "density");
    // On failure the text goes through parse_quantity, which reads it as a density alone and
    // throws the matching message.
    const double density =
        status == RPCALC_OK ? value.value : parse_quantity(text, Dimension::Density);
    // Written as a negation so that a NaN would be refused along with 0.
    if (!(density > 0))
        throw UsageError("density '" + typed + "' must be greater than 0, e.g. " +
                         unit_examples(Dimension::Density));
    return density;
}

// Takes digits alone, with blanks around them allowed: "+5", "-5" and "2.5" are refused as
// unreadable, while "0" is read and then refused as too small.
int parse_count(std::string_view text, std::string_view what) {
    std::string_view body = trim(text);
    bool digits_only = !body.empty();
    for (char c : body)
        if (!std::isdigit(static_cast<unsigned char>(c))) digits_only = false;
    // At most nine digits, leading zeros included, keeps the value at 999999999 or below, which
    // fits a 32-bit int, so atoi cannot overflow.
    if (!digits_only || body.size() > 9)
        throw UsageError("cannot read " + std::string(what) + " '" + std::string(text) +
                         "': expected a whole number such as 20");
    int value = std::atoi(std::string(body).c_str());
    if (value < 1)
        throw UsageError(std::string(what) + " must be at least 1, not " + std::string(text));
    return value;
}

// Returns the value in the library's unit. Any status but RPCALC_OK ends in an exception, so
// callers need not check the result. Messages quote the text as typed and offer examples or units
// of the wanted dimension.
double parse_quantity(std::string_view text, Dimension dimension) {
    const std::string typed(text);
    const std::string what(dimension_name(dimension));
    rpcalc_value value{};
    const rpcalc_status status =
        has_nul(text) ? RPCALC_ERROR_VALUE_SYNTAX
                      : rpcalc_parse_value(typed.c_str(), kind_of(dimension), &value);
    switch (status) {
    case RPCALC_OK:
        return value.value;
    case RPCALC_ERROR_MISSING_UNIT:
        throw UsageError(what + " '" + typed + "' has no unit; write it as " +
                         unit_examples(dimension));
    case RPCALC_ERROR_UNKNOWN_UNIT:
    case RPCALC_ERROR_UNIT_NOT_ACCEPTED:
        throw UsageError("unknown " + what + " unit '" + std::string(unit_part(text)) + "' in '" +
                         typed + "'; known units: " + known_units(dimension));
    case RPCALC_ERROR_VALUE_RANGE:
        // The library reports a negative value with the same status as one too large or too small,
        // so the sign is looked at first to give the more helpful message.
        if (only_negative(text, kind_of(dimension)))
            throw OutOfRangeError(what + " '" + typed + "' is negative; give 0 or more, e.g. " +
                                  unit_examples(dimension));
        throw OutOfRangeError(what + " '" + typed +
                              "' is out of range: " + range_text(base_unit(dimension)));
    default:
        throw UsageError("cannot read " + what + " '" + typed +
                         "': expected a number with a unit, such as " + unit_examples(dimension));
    }
}

// Uses exponent form from 1e6 upwards and below 1e-3, plain decimals in between. With 4 digits,
// 4.19e13 is first written "4.190e+13" and ends as "4.19e13", or as "4.190e13" with keep_zeros.
std::string format_number(double value, int significant, bool keep_zeros) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (value == 0) return "0"; // an exact zero, not a rounded small number
    char buffer[64];
    double magnitude = std::fabs(value);
    if (value != 0.0 && (magnitude >= 1e6 || magnitude < 1e-3)) {
        std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, value);
        // "4.190e+13" -> "4.190e13", "1.0e-05" -> "1.0e-5"
        std::string text(buffer);
        size_t e = text.find('e');
        std::string mantissa = text.substr(0, e);
        // Reading the exponent as an integer drops its plus sign and leading zeros: "+13" becomes
        // 13 and "-05" becomes -5.
        int exponent = std::atoi(text.c_str() + e + 1);
        // Zeros are stripped just behind a decimal point, which also stops the loop: "1.000"
        // shrinks to "1." and then to "1".
        if (!keep_zeros && mantissa.find('.') != std::string::npos) {
            while (mantissa.back() == '0')
                mantissa.pop_back();
            if (mantissa.back() == '.') mantissa.pop_back();
        }
        return mantissa + "e" + std::to_string(exponent);
    }
    std::snprintf(buffer, sizeof buffer, keep_zeros ? "%#.*g" : "%.*g", significant, value);
    std::string text(buffer);
    if (!text.empty() && text.back() == '.') text.pop_back(); // "%#g" leaves "1000."
    // Below 1e6, %g still switches to an exponent when the whole part has more digits than asked
    // for. 123456 with 4 digits gives "1.235e+05" and is written again as "123456", so whole
    // digits are not rounded away.
    if (text.find('e') != std::string::npos) {                // %g chose an exponent (e.g. 1e+03)
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        text = buffer;
    }
    return text;
}

// Zero and non-finite values have no size to go by and get the base unit. A value smaller than the
// smallest display unit falls back to that smallest unit. The reference points into the shared
// table.
const Unit &fitting_unit(double value, Dimension dimension) {
    const std::vector<Unit> &display = library_units(dimension).display;
    double magnitude = std::fabs(value);
    if (magnitude == 0.0 || !std::isfinite(magnitude)) return units_of(dimension).front();
    const Unit *chosen = &display.front();
    // The last match wins, so with rising factors this ends on the largest unit that fits. The
    // margin suits four digits: 999960 eV reaches 1e6 * 0.99995 = 999950 and goes to MeV, while
    // 999940 eV stays in keV as 999.9.
    for (const Unit &unit : display)
        // Round as printing will, so that 999.96 keV prints as 1.000 MeV.
        if (magnitude >= unit.factor * (1.0 - 5e-5)) chosen = &unit;
    return *chosen;
}

// For 4.19e13 Bq the unit is TBq with factor 1e12, so 41.9 is printed as "41.9 TBq"; trailing
// zeros are dropped because keep_zeros stays at its default.
std::string format_quantity(double value, Dimension dimension, int significant) {
    const Unit &unit = fitting_unit(value, dimension);
    return format_number(value / unit.factor, significant) + " " + std::string(unit.name);
}

} // namespace rpcalc::cli
