/*
 * Converts between atomic numbers and English element names, and tells a symbol from a name in
 * typed text. Both directions share one array ordered by Z, and a short list of variant spellings
 * is consulted for reading alone, so "Cesium" is understood but 55 is given back as "Caesium". The
 * data is constant, so the functions can be called in any order.
 */
#include "data/element_names.h"

#include "core/ascii_text.h"
#include "data/element_symbols.h"

namespace rpcalc::data {

namespace {

// Z 1..110 at position Z - 1.
constexpr const char *NAMES[ELEMENT_SYMBOL_Z_MAX] = {
    "Hydrogen",     "Helium",        "Lithium",     "Beryllium",  "Boron",        "Carbon",
    "Nitrogen",     "Oxygen",        "Fluorine",    "Neon",       "Sodium",       "Magnesium",
    "Aluminium",    "Silicon",       "Phosphorus",  "Sulfur",     "Chlorine",     "Argon",
    "Potassium",    "Calcium",       "Scandium",    "Titanium",   "Vanadium",     "Chromium",
    "Manganese",    "Iron",          "Cobalt",      "Nickel",     "Copper",       "Zinc",
    "Gallium",      "Germanium",     "Arsenic",     "Selenium",   "Bromine",      "Krypton",
    "Rubidium",     "Strontium",     "Yttrium",     "Zirconium",  "Niobium",      "Molybdenum",
    "Technetium",   "Ruthenium",     "Rhodium",     "Palladium",  "Silver",       "Cadmium",
    "Indium",       "Tin",           "Antimony",    "Tellurium",  "Iodine",       "Xenon",
    "Caesium",      "Barium",        "Lanthanum",   "Cerium",     "Praseodymium", "Neodymium",
    "Promethium",   "Samarium",      "Europium",    "Gadolinium", "Terbium",      "Dysprosium",
    "Holmium",      "Erbium",        "Thulium",     "Ytterbium",  "Lutetium",     "Hafnium",
    "Tantalum",     "Tungsten",      "Rhenium",     "Osmium",     "Iridium",      "Platinum",
    "Gold",         "Mercury",       "Thallium",    "Lead",       "Bismuth",      "Polonium",
    "Astatine",     "Radon",         "Francium",    "Radium",     "Actinium",     "Thorium",
    "Protactinium", "Uranium",       "Neptunium",   "Plutonium",  "Americium",    "Curium",
    "Berkelium",    "Californium",   "Einsteinium", "Fermium",    "Mendelevium",  "Nobelium",
    "Lawrencium",   "Rutherfordium", "Dubnium",     "Seaborgium", "Bohrium",      "Hassium",
    "Meitnerium",   "Darmstadtium",
};

// The other English spellings.
struct OtherSpelling {
    const char *name;
    int Z;
};
// Searched after NAMES; a further spelling needs just an entry here.
constexpr OtherSpelling OTHER_SPELLINGS[] = {{"Aluminum", 13}, {"Sulphur", 16}, {"Cesium", 55}};

using core::same_ignoring_case;

} // namespace

// The view points at a string literal and stays valid for the whole run; a Z out of range gives an
// empty view.
std::string_view element_name(int Z) {
    if (Z < 1 || Z > ELEMENT_SYMBOL_Z_MAX) return {};
    // Z 26 reads NAMES[25], "Iron". Raising ELEMENT_SYMBOL_Z_MAX without adding names would still
    // compile but leave null pointers, from which a string_view must not be built.
    return NAMES[Z - 1];
}

int element_of_name(std::string_view name) {
    for (int Z = 1; Z <= ELEMENT_SYMBOL_Z_MAX; ++Z)
        if (same_ignoring_case(NAMES[Z - 1], name)) return Z;
    for (const OtherSpelling &other : OTHER_SPELLINGS)
        if (same_ignoring_case(other.name, name)) return other.Z;
    // No element has Z 0, so 0 can stand for an unknown name.
    return 0;
}

// The length decides: the shortest name, "Tin", has three letters, so one or two characters can
// only be a symbol.
int element_of_text(std::string_view text) {
    return text.size() <= 2 ? element_of_symbol(text) : element_of_name(text);
}

} // namespace rpcalc::data
