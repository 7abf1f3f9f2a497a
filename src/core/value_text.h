// Values with their units as people type them ("1 GBq", "30y", "25 µSv/h",
// "2024-03-15") read into the library's units, and the table of the units.
#pragma once

#include <cstddef>

#include "core/status.h"

namespace rpcalc::core {

// Kinds of value; a caller names the kinds it takes as a combination of bits.
inline constexpr unsigned VALUE_NUMBER = 1u;         // a bare number
inline constexpr unsigned VALUE_FRACTION = 2u;       // "1%" = 0.01
inline constexpr unsigned VALUE_ATOMS = 4u;          // atoms
inline constexpr unsigned VALUE_MASS = 8u;           // g
inline constexpr unsigned VALUE_ACTIVITY = 16u;      // Bq
inline constexpr unsigned VALUE_TIME = 32u;          // s
inline constexpr unsigned VALUE_DATE = 64u;          // s since 1970-01-01 00:00 UTC
inline constexpr unsigned VALUE_LENGTH = 128u;       // cm
inline constexpr unsigned VALUE_DENSITY = 256u;      // g/cm3
inline constexpr unsigned VALUE_SV_RATE = 512u;      // Sv/h
inline constexpr unsigned VALUE_GY_RATE = 1024u;     // Gy/h
inline constexpr unsigned VALUE_R_RATE = 2048u;      // R/h
inline constexpr unsigned VALUE_ENERGY = 4096u;      // eV
inline constexpr unsigned VALUE_DOSE = 8192u;        // Sv
inline constexpr unsigned VALUE_PER_MASS = 16384u;   // Bq/g
inline constexpr unsigned VALUE_PER_VOLUME = 32768u; // Bq/cm3
inline constexpr unsigned VALUE_PER_LENGTH = 65536u; // Bq/cm
inline constexpr unsigned VALUE_PER_AREA = 131072u;  // Bq/cm2
inline constexpr unsigned VALUE_ALL_KINDS = 262143u;

struct ParsedValue {
    unsigned kind;    // one ValueKind bit
    double value;     // in the kind's unit
    const char *unit; // that unit (static)
};

// Every number read, in its own unit and in the kind's, is 0 or of a
// magnitude within these bounds: radiation protection lies far inside, and
// products of a few such values stay finite.
inline constexpr double SMALLEST_VALUE = 1e-30;
inline constexpr double LARGEST_VALUE = 1e30;
// Most characters read before the NUL.
inline constexpr std::size_t VALUE_TEXT_MAX = 63;

// Reads text (NUL-terminated) as a value of one of `kinds`: a decimal number
// and a unit of the table, or an ISO date YYYY-MM-DD. Negative values are
// refused (value_range), dates before 1970 excepted.
Status parse_value(const char *text, unsigned kinds, ParsedValue &out);

// The library's unit of a kind ("Bq"); "" for NUMBER and FRACTION, nullptr
// for a value that is not one kind bit.
const char *kind_unit(unsigned kind);

} // namespace rpcalc::core
