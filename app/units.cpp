/*
 * Turns typed text into doubles in one base unit per dimension, and such doubles back into
 * readable text. Parsing trims the input, measures its numeric prefix, converts just that prefix,
 * looks up the rest in the dimension's unit table, multiplies by the factor and checks the range
 * of the product. Printing runs the other way: a unit is picked from a shorter ascending list, the
 * value is divided by its factor and the digits are written. Both directions read the same
 * factors, so they cannot disagree about a unit. Bad input leaves as a UsageError or its subclass
 * OutOfRangeError.
 */
#include "units.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "cli_error.h"
#include "text.h"

namespace rpcalc::cli {
namespace {

// A year of 365.25 days is 31557600 s, which makes the month below 2629800 s.
constexpr double SECONDS_PER_YEAR = 365.25 * 86400.0;
constexpr double SECONDS_PER_MONTH = SECONDS_PER_YEAR / 12; // a mean month, 30.44 d
constexpr double BQ_PER_CI = 3.7e10;
constexpr double SV_PER_REM = 0.01;
constexpr double GY_PER_RAD = 0.01;

// The micro sign may be typed as U+00B5 (micro sign) or U+03BC (Greek mu);
// both are accepted and "u" stands in for either.
const std::vector<Unit> TIME_UNITS = {
    {"s", 1.0},
    {"min", 60.0},
    {"h", 3600.0},
    {"d", 86400.0},
    {"y", SECONDS_PER_YEAR},
    {"mo", SECONDS_PER_MONTH},
    {"ms", 1e-3},
    {"sec", 1.0},
    {"hr", 3600.0},
    {"day", 86400.0},
    {"days", 86400.0},
    {"yr", SECONDS_PER_YEAR},
    {"year", SECONDS_PER_YEAR},
    {"years", SECONDS_PER_YEAR},
    {"month", SECONDS_PER_MONTH},
    {"months", SECONDS_PER_MONTH},
};

// The first entry of each unit table must be the base unit with factor 1, because base_unit
// returns the front element. The names here also stay distinct when case is ignored, which the
// fallback in parse_quantity needs.
const std::vector<Unit> ENERGY_UNITS = {
    {"eV", 1.0},
    {"keV", 1e3},
    {"MeV", 1e6},
    {"GeV", 1e9},
};

const std::vector<Unit> MASS_UNITS = {
    {"g", 1.0},  {"mg", 1e-3}, {"\xC2\xB5g", 1e-6}, {"\xCE\xBCg", 1e-6}, {"ug", 1e-6},
    {"kg", 1e3}, {"ng", 1e-9}, {"pg", 1e-12},       {"fg", 1e-15},
};

// The micro spellings of Ci are split into two literals because C is a hex digit: written in one
// piece, the escape before it would take in the C as well. The other tables need no split, as g,
// S, r, G and R are not hex digits.
const std::vector<Unit> ACTIVITY_UNITS = {
    {"Bq", 1.0},
    {"kBq", 1e3},
    {"MBq", 1e6},
    {"GBq", 1e9},
    {"TBq", 1e12},
    {"PBq", 1e15},
    {"EBq", 1e18},
    {"Ci", BQ_PER_CI},
    {"mCi", BQ_PER_CI * 1e-3},
    {"\xC2\xB5"
     "Ci",
     BQ_PER_CI * 1e-6},
    {"\xCE\xBC"
     "Ci",
     BQ_PER_CI * 1e-6},
    {"uCi", BQ_PER_CI * 1e-6},
    {"nCi", BQ_PER_CI * 1e-9},
    {"kCi", BQ_PER_CI * 1e3},
};

// rem units convert through SV_PER_REM, so 2.5 mrem/h becomes 2.5e-5 Sv/h, the same as 25 uSv/h.
const std::vector<Unit> DOSE_RATE_UNITS = {
    {"Sv/h", 1.0},
    {"mSv/h", 1e-3},
    {"\xC2\xB5Sv/h", 1e-6},
    {"\xCE\xBCSv/h", 1e-6},
    {"uSv/h", 1e-6},
    {"nSv/h", 1e-9},
    {"rem/h", SV_PER_REM},
    {"mrem/h", SV_PER_REM * 1e-3},
    {"\xC2\xB5rem/h", SV_PER_REM * 1e-6},
    {"\xCE\xBCrem/h", SV_PER_REM * 1e-6},
    {"urem/h", SV_PER_REM * 1e-6},
};

const std::vector<Unit> KERMA_RATE_UNITS = {
    {"Gy/h", 1.0},
    {"mGy/h", 1e-3},
    {"\xC2\xB5Gy/h", 1e-6},
    {"\xCE\xBCGy/h", 1e-6},
    {"uGy/h", 1e-6},
    {"nGy/h", 1e-9},
    {"rad/h", GY_PER_RAD},
    {"mrad/h", GY_PER_RAD * 1e-3},
    {"\xC2\xB5rad/h", GY_PER_RAD * 1e-6},
    {"\xCE\xBCrad/h", GY_PER_RAD * 1e-6},
    {"urad/h", GY_PER_RAD * 1e-6},
};

const std::vector<Unit> EXPOSURE_RATE_UNITS = {
    {"R/h", 1.0},          {"mR/h", 1e-3}, {"\xC2\xB5R/h", 1e-6},
    {"\xCE\xBCR/h", 1e-6}, {"uR/h", 1e-6}, {"nR/h", 1e-9},
};

const std::vector<Unit> DOSE_UNITS = {
    {"Sv", 1.0},          {"mSv", 1e-3}, {"\xC2\xB5Sv", 1e-6},
    {"\xCE\xBCSv", 1e-6}, {"uSv", 1e-6}, {"nSv", 1e-9},
};

const std::vector<Unit> LENGTH_UNITS = {
    {"cm", 1.0},
    {"mm", 0.1},
    {"m", 100.0},
};

// 1 kg/m3 is 1000 g in 1e6 cm3, hence 1e-3; 2300kg/m3 is read as 2.3.
const std::vector<Unit> DENSITY_UNITS = {
    {"g/cm3", 1.0}, {"g/cm^3", 1.0}, {"g/cc", 1.0}, {"kg/m3", 1e-3}, {"kg/m^3", 1e-3},
};

// Units used when printing, smallest first; each is also in the parse lists.
struct PrintScale {
    Dimension dimension;
    std::vector<std::string_view> names;
};

// The ascending order matters because fitting_unit keeps the last unit that is not too large.
// Units absent here are parsed but never chosen for output: 5e9 eV prints as 5000 MeV, and 60 days
// stay in d. Each dimension needs an entry, since fitting_unit uses the one it finds without a
// null test.
const std::vector<PrintScale> PRINT_SCALES = {
    {Dimension::Time, {"s", "min", "h", "d", "y"}},
    {Dimension::Energy, {"eV", "keV", "MeV"}},
    {Dimension::Mass, {"fg", "pg", "ng", "\xC2\xB5g", "mg", "g", "kg"}},
    {Dimension::Activity, {"Bq", "kBq", "MBq", "GBq", "TBq", "PBq", "EBq"}},
    {Dimension::DoseRate, {"nSv/h", "\xC2\xB5Sv/h", "mSv/h", "Sv/h"}},
    {Dimension::Dose, {"nSv", "\xC2\xB5Sv", "mSv", "Sv"}},
    {Dimension::Length, {"mm", "cm", "m"}},
    {Dimension::Density, {"g/cm3"}},
    {Dimension::KermaRate, {"nGy/h", "\xC2\xB5Gy/h", "mGy/h", "Gy/h"}},
    {Dimension::ExposureRate, {"nR/h", "\xC2\xB5R/h", "mR/h", "R/h"}},
};

// Returns a reference into the static table. The throw is reached only when a name in PRINT_SCALES
// has no exact match in the parse table, so a new print unit must be added to both.
const Unit &find_unit(Dimension dimension, std::string_view name) {
    for (const Unit &unit : units_of(dimension))
        if (unit.name == name) return unit;
    throw UsageError("internal: no unit " + std::string(name));
}

// Returns a view into the caller's characters, so it is valid only as long as they are; blank text
// gives an empty view. The casts matter because isspace is undefined for negative values, which
// bytes of UTF-8 text can be where char is signed.
std::string_view trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// Length of the decimal number at the start of text: sign, digits, point,
// exponent (only when digits follow it, so that "1eV" leaves "eV").
size_t number_length(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Counts digits on both sides of the point, so "5." and ".5" are numbers while "." and "-"
    // give 0, meaning no number.
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Looks ahead with j and moves i only once an exponent digit is found. "2e+" therefore has
        // length 1, and "3.7e10Bq" has length 6.
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        size_t exponent_digits = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
            ++j, ++exponent_digits;
        if (exponent_digits > 0) i = j;
    }
    return i;
}

// The number that digits (as found by number_length) spell; an overflow
// gives infinity and an underflow NaN, so that the range check refuses both
// instead of taking a zero or a subnormal for a value that was typed.
double to_double(std::string_view digits) {
    // strtod needs a terminated string, and the view may be followed directly by the unit. Since
    // number_length passes only decimal forms, words such as "inf" and hex numbers never get here.
    std::string copy(digits);
    // strtod sets errno on a range error but does not clear it, so an old ERANGE would spoil the
    // test below.
    errno = 0;
    const double value = std::strtod(copy.c_str(), nullptr);
    // ERANGE is reported for both ends; the size of the result tells them apart, as an overflow
    // returns a huge value. A typed "0" raises no error and stays an exact zero.
    if (errno == ERANGE && std::fabs(value) < 1.0) return std::nan("");
    return value;
}

std::string range_text(std::string_view unit) {
    std::string text = "magnitudes from " + format_number(SMALLEST_ACCEPTED) + " to " +
                       format_number(LARGEST_ACCEPTED);
    if (!unit.empty()) text += " " + std::string(unit);
    return text + " are accepted";
}

} // namespace

// The tables live as long as the program, so callers may keep references and pointers to their
// units. A new dimension needs a case here, or it would be read with time units.
const std::vector<Unit> &units_of(Dimension dimension) {
    switch (dimension) {
    case Dimension::Time:
        return TIME_UNITS;
    case Dimension::Energy:
        return ENERGY_UNITS;
    case Dimension::Mass:
        return MASS_UNITS;
    case Dimension::Activity:
        return ACTIVITY_UNITS;
    case Dimension::DoseRate:
        return DOSE_RATE_UNITS;
    case Dimension::Dose:
        return DOSE_UNITS;
    case Dimension::Length:
        return LENGTH_UNITS;
    case Dimension::Density:
        return DENSITY_UNITS;
    case Dimension::KermaRate:
        return KERMA_RATE_UNITS;
    case Dimension::ExposureRate:
        return EXPOSURE_RATE_UNITS;
    }
    return TIME_UNITS;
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

std::string_view base_unit(Dimension dimension) {
    return units_of(dimension).front().name;
}

std::string unit_examples(Dimension dimension) {
    switch (dimension) {
    case Dimension::Time:
        return "30y, 6mo, 5d, 12h, 10min, 60s";
    case Dimension::Energy:
        return "662keV, 1.25MeV, 500eV";
    case Dimension::Mass:
        return "1g, 10mg, 5ug, 2kg";
    case Dimension::Activity:
        return "1GBq, 3.7e10Bq, 10mCi, 5uCi";
    case Dimension::DoseRate:
        return "25uSv/h, 2mSv/h, 1Sv/h, 2.5mrem/h";
    case Dimension::Dose:
        return "1mSv, 20uSv, 1Sv";
    case Dimension::Length:
        return "5cm, 10mm, 1m";
    case Dimension::Density:
        return "11.35g/cm3, 2300kg/m3";
    case Dimension::KermaRate:
        return "25uGy/h, 2mGy/h, 1Gy/h, 2.5mrad/h";
    case Dimension::ExposureRate:
        return "2mR/h, 100uR/h, 1R/h";
    }
    return "";
}

double checked_range(double value, std::string_view text, std::string_view what,
                     std::string_view unit) {
    // The sign is not judged: a negative value of accepted magnitude is returned unchanged, and
    // callers that need a positive one test for it themselves. NaN and infinity fail isfinite and
    // are refused.
    const double magnitude = std::fabs(value);
    if (std::isfinite(value) &&
        (magnitude == 0 || (magnitude >= SMALLEST_ACCEPTED && magnitude <= LARGEST_ACCEPTED)))
        return value;
    throw OutOfRangeError(std::string(what) + " '" + std::string(text) +
                          "' is out of range: " + range_text(unit));
}

double parse_number(std::string_view text, std::string_view what) {
    std::string_view body = trim(text);
    size_t length = number_length(body);
    // The number must fill the whole trimmed text: "2.5x" has length 3 of 4 and is refused rather
    // than read as 2.5.
    if (length == 0 || length != body.size())
        throw UsageError("cannot read " + std::string(what) + " '" + std::string(text) +
                         "': expected a number such as 2.5 or 1e-3");
    return checked_range(to_double(body), text, what, "");
}

double parse_density(std::string_view text) {
    std::string_view body = trim(text);
    size_t length = number_length(body);
    // A bare number is taken as g/cm3. Anything else, empty text included, goes to parse_quantity,
    // which either reads the unit or reports what is wrong.
    double value = length > 0 && length == body.size()
                       ? checked_range(to_double(body), text, "density", "g/cm3")
                       : parse_quantity(text, Dimension::Density);
    // Zero and negative values pass the range check, so they are refused here.
    if (!(value > 0))
        throw UsageError("density '" + std::string(text) + "' must be greater than 0, e.g. " +
                         unit_examples(Dimension::Density));
    return value;
}

int parse_count(std::string_view text, std::string_view what) {
    std::string_view body = trim(text);
    bool digits_only = !body.empty();
    for (char c : body)
        if (!std::isdigit(static_cast<unsigned char>(c))) digits_only = false;
    // Nine digits at most keep the result at or below 999999999, within a 32-bit int, so atoi
    // cannot overflow. A sign, point or exponent fails the digit test, so "+5" and "1e3" are
    // refused; "0" gets past it and is caught by the test for values below 1.
    if (!digits_only || body.size() > 9)
        throw UsageError("cannot read " + std::string(what) + " '" + std::string(text) +
                         "': expected a whole number such as 20");
    int value = std::atoi(std::string(body).c_str());
    if (value < 1)
        throw UsageError(std::string(what) + " must be at least 1, not " + std::string(text));
    return value;
}

double parse_quantity(std::string_view text, Dimension dimension) {
    std::string_view body = trim(text);
    std::string what(dimension_name(dimension));
    size_t length = number_length(body);
    if (length == 0)
        throw UsageError("cannot read " + what + " '" + std::string(text) +
                         "': expected a number with a unit, such as " + unit_examples(dimension));
    const double number = to_double(body.substr(0, length));
    std::string_view unit_text = trim(body.substr(length));
    if (unit_text.empty())
        throw UsageError(what + " '" + std::string(text) + "' has no unit; write it as " +
                         unit_examples(dimension));
    const Unit *match = nullptr;
    // The exact spelling is tried first because case carries meaning in most prefixes: a
    // lower-case m is milli and an upper-case M is mega.
    for (const Unit &unit : units_of(dimension))
        if (unit.name == unit_text) match = &unit;
    // Energy has no milli prefix, so "mev" or "KEV" can only mean one thing.
    if (match == nullptr && dimension == Dimension::Energy)
        for (const Unit &unit : units_of(dimension))
            if (equal_ignoring_case(unit.name, unit_text)) match = &unit;
    if (match == nullptr) {
        std::string known;
        for (const Unit &unit : units_of(dimension)) {
            // \xCE is the first byte of the Greek mu, so those names are dropped while the U+00B5
            // and "u" spellings stay in the list.
            if (unit.name.substr(0, 1) == "\xCE") continue; // one micro spelling is enough
            if (!known.empty()) known += ", ";
            known += unit.name;
        }
        throw UsageError("unknown " + what + " unit '" + std::string(unit_text) + "' in '" +
                         std::string(text) + "'; known units: " + known);
    }
    // An overflow or underflow of the typed number itself, once the unit is
    // known to be one of this dimension's.
    if (!std::isfinite(number)) checked_range(number, text, what, base_unit(dimension));
    // The bounds apply after conversion, not to the number as typed: 1e-31 GBq is 1e-22 Bq and
    // accepted, while 1e30 kg is 1e33 g and refused. The message gives the bounds in the base unit
    // for the same reason.
    return checked_range(number * match->factor, text, what, base_unit(dimension));
}

std::string format_number(double value, int significant, bool keep_zeros) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    if (value == 0) return "0"; // an exact zero, not a rounded small number
    char buffer[64];
    double magnitude = std::fabs(value);
    // Values from 1e-3 up to just below 1e6 are written plainly, all others with an exponent.
    if (value != 0.0 && (magnitude >= 1e6 || magnitude < 1e-3)) {
        std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, value);
        // "4.190e+13" -> "4.190e13", "1.0e-05" -> "1.0e-5"
        std::string text(buffer);
        size_t e = text.find('e');
        std::string mantissa = text.substr(0, e);
        // atoi drops the plus sign and leading zeros of the exponent: "+09" becomes 9 and "-05"
        // becomes -5.
        int exponent = std::atoi(text.c_str() + e + 1);
        // Zeros may go only after a decimal point: "1.500" becomes "1.5", and "2.000" becomes "2."
        // and then "2".
        if (!keep_zeros && mantissa.find('.') != std::string::npos) {
            while (mantissa.back() == '0')
                mantissa.pop_back();
            if (mantissa.back() == '.') mantissa.pop_back();
        }
        return mantissa + "e" + std::to_string(exponent);
    }
    // The # flag makes %g keep trailing zeros, so 2.61 with four digits prints as "2.610".
    std::snprintf(buffer, sizeof buffer, keep_zeros ? "%#.*g" : "%.*g", significant, value);
    std::string text(buffer);
    if (!text.empty() && text.back() == '.') text.pop_back(); // "%#g" leaves "1000."
    if (text.find('e') != std::string::npos) {                // %g chose an exponent (e.g. 1e+03)
        // Whole digits are written out here even beyond the requested count: 12345 with four
        // digits prints as "12345", not as a rounded "1.234e+04" form.
        std::snprintf(buffer, sizeof buffer, "%.0f", value);
        text = buffer;
    }
    return text;
}

const Unit &fitting_unit(double value, Dimension dimension) {
    const PrintScale *scale = nullptr;
    for (const PrintScale &candidate : PRINT_SCALES)
        if (candidate.dimension == dimension) scale = &candidate;
    double magnitude = std::fabs(value);
    // The smallest unit is the fallback when the value lies below every threshold, so 0.5 Bq stays
    // in Bq.
    const Unit *chosen = &find_unit(dimension, scale->names.front());
    // No scale fits zero, infinity or NaN, so they take the base unit: a mass of zero prints as "0
    // g", not "0 fg".
    if (magnitude == 0.0 || !std::isfinite(magnitude))
        return find_unit(dimension, base_unit(dimension));
    for (std::string_view name : scale->names) {
        const Unit &unit = find_unit(dimension, name);
        // Round as printing will, so that 999.96 keV prints as 1.000 MeV.
        if (magnitude >= unit.factor * (1.0 - 5e-5)) chosen = &unit;
    }
    return *chosen;
}

std::string format_quantity(double value, Dimension dimension, int significant) {
    const Unit &unit = fitting_unit(value, dimension);
    // Dividing by the factor undoes the multiplication in parse_quantity: 7200 s in h gives "2 h".
    return format_number(value / unit.factor, significant) + " " + std::string(unit.name);
}

} // namespace rpcalc::cli
