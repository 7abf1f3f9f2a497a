// Physical quantities on the command line: "30y", "662keV", "1GBq" read by
// the library (rpcalc_parse_value) into its units, and values printed in a
// unit of the library's table that reads well.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli_error.h"

namespace rpcalc::cli {

// The library's units: time s, energy eV, mass g, activity Bq, dose rate Sv/h,
// dose Sv, length cm, density g/cm3. The rates of the dose quantities each have
// their own dimension, so that a unit of one is never taken for another: Sv/h
// (also rem/h) for dose equivalents (DoseRate), Gy/h (also rad/h) for kerma,
// R/h for exposure.
enum class Dimension {
    Time,
    Energy,
    Mass,
    Activity,
    DoseRate,
    Dose,
    Length,
    Density,
    KermaRate,
    ExposureRate
};

struct Unit {
    std::string_view name;
    double factor; // value in the library's unit of 1 of this unit
};

// Every unit of the library's table for a dimension, the base unit first,
// each as printed ("µSv/h") and, where that differs, as typed ("uSv/h").
const std::vector<Unit> &units_of(Dimension dimension);

// Name of the dimension as the user reads it ("time", "energy", ...).
std::string_view dimension_name(Dimension dimension);

// The library's unit of a dimension ("s", "eV", "g", "Bq", "Sv/h", "Sv", "cm").
std::string_view base_unit(Dimension dimension);

// A short example list for error messages: "1y, 1d, 1h, 1min, 1s".
std::string unit_examples(Dimension dimension);

// Every number the tool reads, in the library's unit (or bare), is 0 or has
// a magnitude within these bounds: the quantities of radiation protection lie
// far inside, and products of a few of them stay finite.
inline constexpr double SMALLEST_ACCEPTED = 1e-30;
inline constexpr double LARGEST_ACCEPTED = 1e30;

// A number that was read but lies outside the accepted range.
class OutOfRangeError : public UsageError {
  public:
    using UsageError::UsageError;
};

// value when it is finite and 0 or of a magnitude within the bounds above;
// otherwise throws OutOfRangeError naming what, the text typed and the bounds
// (in unit, if not empty).
double checked_range(double value, std::string_view text, std::string_view what,
                     std::string_view unit);

// Parses "<number><unit>" (a space between them is allowed) and returns the
// value in the library's unit. Throws UsageError naming the bad part, also
// for a number that overflows, underflows, is negative or lies outside the
// accepted range (OutOfRangeError).
double parse_quantity(std::string_view text, Dimension dimension);

// A density: "11.35", "11.35g/cm3", "11350kg/m3" (a bare number is g/cm3).
double parse_density(std::string_view text);

// Parses a plain decimal number (no unit), within the accepted range; throws
// UsageError naming what.
double parse_number(std::string_view text, std::string_view what);

// Parses a positive integer; throws UsageError naming what.
int parse_count(std::string_view text, std::string_view what);

// A number with `significant` digits, exponent written short ("1.5e9");
// with keep_zeros the trailing zeros stay ("2.610"), so columns line up.
std::string format_number(double value, int significant = 4, bool keep_zeros = false);

// The unit in which `value` (library units) prints with 1 to 3 digits before
// the point, e.g. 4.19e13 Bq -> TBq.
const Unit &fitting_unit(double value, Dimension dimension);

// "41.90 TBq": the value in its fitting unit.
std::string format_quantity(double value, Dimension dimension, int significant = 4);

} // namespace rpcalc::cli
