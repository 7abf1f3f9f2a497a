// Material rows of the coefficient table by name: elements 1..92 by symbol or
// name, compounds and mixtures 120..154 by their names and common aliases.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rpcalc::cli {

inline constexpr int MATERIAL_ROW_MAX = 154;
inline constexpr int ELEMENT_ROW_MAX = 92;
inline constexpr int COMPOUND_ROW_MIN = 120;

struct MaterialInfo {
    int row;
    std::string name;                 // as the coefficient table's source names it
    std::vector<std::string> aliases; // short names typed at the prompt: the key first
};

// The 35 compounds and mixtures, rows 120..154 in order, from the library's
// catalog.
const std::vector<MaterialInfo> &compound_materials();

// Display name of a row: "Lead (Pb)" for 82, "Water, Liquid" for 154; empty
// for a row without data.
std::string material_name(int row);

// Row of "lead", "Pb", "82", "water", "Concrete, Ordinary", "pmma", ...: the
// names of rpcalc_material_find (letter case, spaces and punctuation do not
// matter, except in element symbols). Throws UsageError naming
// the accepted forms (and close names, if any).
int parse_material(std::string_view text);

struct MixComponent {
    int row;
    double weight; // mass fraction, used as given
};

// "H:0.111894,O:0.888106" or "water:0.5,lead:0.5". Throws UsageError.
// Each part's rows come from parts_of (the rows of a named mixture, scaled by
// that component's fraction), or without it the one row parse_material reads.
using MaterialParts = std::function<std::vector<MixComponent>(std::string_view)>;
std::vector<MixComponent> parse_mix(std::string_view text, const MaterialParts &parts_of = {});

} // namespace rpcalc::cli
