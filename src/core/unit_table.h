// The units values are read in: each with its kind and its factor to the
// kind's unit. The compounds of the per-mass, per-volume, per-length and per-area kinds ("MBq/g")
// are formed from the activity units, not listed.
#pragma once

#include "core/value_text.h"

namespace rpcalc::core {

// A typed unit is looked up here by name, and the number before it is multiplied by factor to give
// a value in the unit of kind. "5 mm" becomes 5 * 0.1 = 0.5 cm.
struct UnitEntry {
    // Matched exactly first, since case carries meaning: "mBq" and "MBq" differ by 1e9. Energy
    // names are then tried ignoring case, so two of them must not differ by case alone. A leading
    // micro sign is turned into u before the lookup, so a name spelled with the sign itself would
    // not be found.
    const char *name;   // as typed, ASCII: "uSv/h"
    // The micro sign is written as its UTF-8 bytes, C2 B5. A hex escape takes in every hex digit
    // that follows, which is why the literal for uCi is split before its C.
    const char *symbol; // as printed: "µSv/h"
    // A single VALUE_ bit: parse_value tests it against the caller's mask and passes it to
    // kind_unit, which returns nullptr for a combination of bits.
    unsigned kind;
    // Has no effect on reading: "hr" and "mCi" are false here and still parse.
    bool display;  // one of the units that outputs print values in
    // The range check applies to the product, so "1e25 PBq" is refused as 1e40 Bq. An activity
    // factor also serves as the numerator of compounds: "MBq/mg" gives 1e6 / 1e-3 = 1e9 Bq/g.
    double factor; // the kind's unit per one of this unit
};

// 31557600 s, so "1 y" is six hours longer than "365 d".
inline constexpr double SECONDS_PER_YEAR = 365.25 * 86400.0; // a mean year
// 2629800 s, or 30.4375 days, whatever the calendar month; "12 mo" equals "1 y".
inline constexpr double SECONDS_PER_MONTH = SECONDS_PER_YEAR / 12;
// The prefixed curie rows scale this one number: 1 mCi is 3.7e7 Bq.
inline constexpr double BQ_PER_CI = 3.7e10;
// Shared by the dose and dose-rate rows, so "25 mrem" reads as 2.5e-4 Sv.
inline constexpr double SV_PER_REM = 0.01;
// Equal in number to SV_PER_REM but used for rows of another kind: a caller that takes just
// VALUE_SV_RATE gets unit_not_accepted for "mrad/h".
inline constexpr double GY_PER_RAD = 0.01;

// The micro sign is typed u here; U+00B5 and U+03BC are read as u.
inline constexpr UnitEntry UNITS[] = {
    {"atoms", "atoms", VALUE_ATOMS, true, 1.0},
    {"atom", "atom", VALUE_ATOMS, false, 1.0},
    {"fg", "fg", VALUE_MASS, true, 1e-15},
    {"pg", "pg", VALUE_MASS, true, 1e-12},
    {"ng", "ng", VALUE_MASS, true, 1e-9},
    {"ug", "\xC2\xB5g", VALUE_MASS, true, 1e-6},
    {"mg", "mg", VALUE_MASS, true, 1e-3},
    {"g", "g", VALUE_MASS, true, 1.0},
    {"kg", "kg", VALUE_MASS, true, 1e3},
    {"mBq", "mBq", VALUE_ACTIVITY, false, 1e-3},
    {"Bq", "Bq", VALUE_ACTIVITY, true, 1.0},
    {"kBq", "kBq", VALUE_ACTIVITY, true, 1e3},
    {"MBq", "MBq", VALUE_ACTIVITY, true, 1e6},
    {"GBq", "GBq", VALUE_ACTIVITY, true, 1e9},
    {"TBq", "TBq", VALUE_ACTIVITY, true, 1e12},
    {"PBq", "PBq", VALUE_ACTIVITY, true, 1e15},
    {"EBq", "EBq", VALUE_ACTIVITY, true, 1e18},
    {"pCi", "pCi", VALUE_ACTIVITY, false, BQ_PER_CI * 1e-12},
    {"nCi", "nCi", VALUE_ACTIVITY, false, BQ_PER_CI * 1e-9},
    {"uCi",
     "\xC2\xB5"
     "Ci",
     VALUE_ACTIVITY, false, BQ_PER_CI * 1e-6},
    {"mCi", "mCi", VALUE_ACTIVITY, false, BQ_PER_CI * 1e-3},
    {"Ci", "Ci", VALUE_ACTIVITY, false, BQ_PER_CI},
    {"kCi", "kCi", VALUE_ACTIVITY, false, BQ_PER_CI * 1e3},
    {"dpm", "dpm", VALUE_ACTIVITY, false, 1.0 / 60},
    {"ms", "ms", VALUE_TIME, false, 1e-3},
    {"s", "s", VALUE_TIME, true, 1.0},
    {"sec", "sec", VALUE_TIME, false, 1.0},
    {"min", "min", VALUE_TIME, true, 60.0},
    {"h", "h", VALUE_TIME, true, 3600.0},
    {"hr", "hr", VALUE_TIME, false, 3600.0},
    {"d", "d", VALUE_TIME, true, 86400.0},
    {"day", "day", VALUE_TIME, false, 86400.0},
    {"days", "days", VALUE_TIME, false, 86400.0},
    {"mo", "mo", VALUE_TIME, false, SECONDS_PER_MONTH},
    {"month", "month", VALUE_TIME, false, SECONDS_PER_MONTH},
    {"months", "months", VALUE_TIME, false, SECONDS_PER_MONTH},
    {"y", "y", VALUE_TIME, true, SECONDS_PER_YEAR},
    {"yr", "yr", VALUE_TIME, false, SECONDS_PER_YEAR},
    {"year", "year", VALUE_TIME, false, SECONDS_PER_YEAR},
    {"years", "years", VALUE_TIME, false, SECONDS_PER_YEAR},
    {"mm", "mm", VALUE_LENGTH, true, 0.1},
    {"cm", "cm", VALUE_LENGTH, true, 1.0},
    {"m", "m", VALUE_LENGTH, true, 100.0},
    {"g/cm3", "g/cm3", VALUE_DENSITY, true, 1.0},
    {"g/cm^3", "g/cm^3", VALUE_DENSITY, false, 1.0},
    {"g/cm\xC2\xB3", "g/cm\xC2\xB3", VALUE_DENSITY, false, 1.0},
    {"g/cc", "g/cc", VALUE_DENSITY, false, 1.0},
    {"kg/m3", "kg/m3", VALUE_DENSITY, false, 1e-3},
    {"kg/m^3", "kg/m^3", VALUE_DENSITY, false, 1e-3},
    {"kg/m\xC2\xB3", "kg/m\xC2\xB3", VALUE_DENSITY, false, 1e-3},
    {"nSv/h", "nSv/h", VALUE_SV_RATE, true, 1e-9},
    {"uSv/h", "\xC2\xB5Sv/h", VALUE_SV_RATE, true, 1e-6},
    {"mSv/h", "mSv/h", VALUE_SV_RATE, true, 1e-3},
    {"Sv/h", "Sv/h", VALUE_SV_RATE, true, 1.0},
    {"urem/h", "\xC2\xB5rem/h", VALUE_SV_RATE, false, SV_PER_REM * 1e-6},
    {"mrem/h", "mrem/h", VALUE_SV_RATE, false, SV_PER_REM * 1e-3},
    {"rem/h", "rem/h", VALUE_SV_RATE, false, SV_PER_REM},
    {"nGy/h", "nGy/h", VALUE_GY_RATE, true, 1e-9},
    {"uGy/h", "\xC2\xB5Gy/h", VALUE_GY_RATE, true, 1e-6},
    {"mGy/h", "mGy/h", VALUE_GY_RATE, true, 1e-3},
    {"Gy/h", "Gy/h", VALUE_GY_RATE, true, 1.0},
    {"urad/h", "\xC2\xB5rad/h", VALUE_GY_RATE, false, GY_PER_RAD * 1e-6},
    {"mrad/h", "mrad/h", VALUE_GY_RATE, false, GY_PER_RAD * 1e-3},
    {"rad/h", "rad/h", VALUE_GY_RATE, false, GY_PER_RAD},
    {"nR/h", "nR/h", VALUE_R_RATE, true, 1e-9},
    {"uR/h", "\xC2\xB5R/h", VALUE_R_RATE, true, 1e-6},
    {"mR/h", "mR/h", VALUE_R_RATE, true, 1e-3},
    {"R/h", "R/h", VALUE_R_RATE, true, 1.0},
    {"eV", "eV", VALUE_ENERGY, true, 1.0},
    {"keV", "keV", VALUE_ENERGY, true, 1e3},
    {"MeV", "MeV", VALUE_ENERGY, true, 1e6},
    {"GeV", "GeV", VALUE_ENERGY, false, 1e9},
    {"nSv", "nSv", VALUE_DOSE, true, 1e-9},
    {"uSv", "\xC2\xB5Sv", VALUE_DOSE, true, 1e-6},
    {"mSv", "mSv", VALUE_DOSE, true, 1e-3},
    {"Sv", "Sv", VALUE_DOSE, true, 1.0},
    {"urem", "\xC2\xB5rem", VALUE_DOSE, false, SV_PER_REM * 1e-6},
    {"mrem", "mrem", VALUE_DOSE, false, SV_PER_REM * 1e-3},
    {"rem", "rem", VALUE_DOSE, false, SV_PER_REM},
    {"%", "%", VALUE_FRACTION, true, 0.01},
};

} // namespace rpcalc::core
