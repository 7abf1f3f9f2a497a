// Nuclide names as people write them ("Co-60", "ba137m", "Tc-99m") and the
// key (Z, A, state) the library takes.
#pragma once

#include <string>
#include <string_view>

namespace rpcalc::cli {

struct NuclideKey {
    int Z = 0;
    int A = 0;
    int state = 0; // 0 ground, 1 first isomer ("m"), 2 second isomer ("n")
};

inline constexpr int ELEMENT_COUNT = 110;

// "Co" for Z 27; empty for Z outside 1..110.
std::string_view element_symbol(int Z);

// "Cobalt" for Z 27; empty for Z outside 1..110.
std::string_view element_name(int Z);

// Z of a symbol or element name, any letter case; 0 when unknown.
int element_number(std::string_view symbol_or_name);

// Reads "Co-60", "Co60", "co-60", "Ba-137m", "Am242n", "60Co". Checks only the
// form and ranges (Z 1..110, A 1..270); whether the library knows the nuclide
// is the caller's question. Throws UsageError naming what was wrong.
NuclideKey parse_nuclide(std::string_view text);

// "Co-60", "Ba-137m", "Am-242n".
std::string nuclide_name(const NuclideKey &key);

// The key of a ZAS code (Z * 10000 + state * 1000 + A).
NuclideKey decode_zas(int zas);

// Name of a ZAS code; "n" for the free neutron (code 1).
std::string zas_name(int zas);

} // namespace rpcalc::cli
