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

// The names and symbols are the library's (rpcalc_element_*, rpcalc_nuclide_*).
// "Co" for Z 27; empty for Z outside 1..110.
std::string_view element_symbol(int Z);

// "Cobalt" for Z 27; empty for Z outside 1..110.
std::string_view element_name(int Z);

// Z of a symbol or element name, any letter case; 0 when unknown.
int element_number(std::string_view symbol_or_name);

// Reads a nuclide name as rpcalc_nuclide_parse does ("Co-60", "co60", "Co 60",
// "Cobalt-60", "Ba-137m", "Am-242m1", "60Co"). A well-formed name of a
// nuclide the tables lack gives the key it spells: whether the library knows
// the nuclide is the caller's question. Throws UsageError naming what was
// wrong.
NuclideKey parse_nuclide(std::string_view text);

// "Co-60", "Ba-137m", "Am-242n" (also for a key the tables lack).
std::string nuclide_name(const NuclideKey &key);

// The key of a ZAS code (Z * 10000 + state * 1000 + A).
NuclideKey decode_zas(int zas);

// Name of a ZAS code; "n" for the free neutron (code 1).
std::string zas_name(int zas);

} // namespace rpcalc::cli
