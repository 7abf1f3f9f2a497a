// Nuclide names as people write them ("Co-60", "co60", "Tc-99m", "99mTc") and
// the keys of the built-in tables.
#pragma once

#include <cstddef>

#include "core/status.h"
#include "data/nuclide_lookup.h"

namespace rpcalc::nuclide {

// Most characters of a name that parse_name reads before its NUL.
inline constexpr int NAME_MAX_LENGTH = 31;
// Chars of the longest name format_name writes, its NUL included ("Ds-270n").
inline constexpr int NAME_CAPACITY = 16;

// Head row of a key that names a nuclide: Z 1..110 or the free neutron
// (0, 1, 0), present in the tables; the fission sink is no nuclide. 0 when
// the key names none.
int nuclide_row(int Z, int A, int state);

// Reads a NUL-terminated name (at most NAME_MAX_LENGTH characters are read
// before the NUL; a longer text is no name; spaces and tabs around it are
// ignored): element symbol or English name (any letter case), nothing, '-'
// or spaces, mass number, optional isomer mark m, m1, n or m2 (any letter
// case); or the mass number first ("60Co", "99mTc", "60-Co"); or "n" for the
// free neutron. On ok, key is set to a key that nuclide_row accepts; on
// unknown_nuclide to the key the name spells (A 0 for a mass number of more
// than three digits); otherwise it is not changed.
core::Status parse_name(const char *text, data::NuclideKey &key);

// Writes the name of a key that nuclide_row accepts ("Co-60", "Tc-99m",
// "Am-242n", "n"), NUL-terminated, into name (NAME_CAPACITY chars suffice)
// when it fits in capacity. Returns its length without the NUL, or 0 when the
// key names no nuclide. Nothing is written when length + 1 > capacity.
std::size_t format_name(const data::NuclideKey &key, char *name, std::size_t capacity);

} // namespace rpcalc::nuclide
