/*
 * Converts between the ways people write nuclides and the (Z, A, state) key, using one constant
 * table of element symbols and names indexed by Z - 1. Reading splits the text into symbol, mass
 * and isomer letter, looks the symbol up for Z and range-checks the mass, so a returned key has Z
 * and A in range. Writing goes the other way through the same table, and ZAS codes are first
 * unpacked into a key. Nothing here knows whether a nuclide exists.
 */
#include "nuclide_names.h"

#include <array>
#include <cctype>
#include <cstdlib>

#include "cli_error.h"
#include "text.h"

namespace rpcalc::cli {
namespace {

struct Element {
    std::string_view symbol;
    std::string_view name;
};

// Z 1..110, IUPAC symbols and English names.
constexpr std::array<Element, ELEMENT_COUNT> ELEMENTS = {{
    {"H", "Hydrogen"},     {"He", "Helium"},       {"Li", "Lithium"},      {"Be", "Beryllium"},
    {"B", "Boron"},        {"C", "Carbon"},        {"N", "Nitrogen"},      {"O", "Oxygen"},
    {"F", "Fluorine"},     {"Ne", "Neon"},         {"Na", "Sodium"},       {"Mg", "Magnesium"},
    {"Al", "Aluminium"},   {"Si", "Silicon"},      {"P", "Phosphorus"},    {"S", "Sulfur"},
    {"Cl", "Chlorine"},    {"Ar", "Argon"},        {"K", "Potassium"},     {"Ca", "Calcium"},
    {"Sc", "Scandium"},    {"Ti", "Titanium"},     {"V", "Vanadium"},      {"Cr", "Chromium"},
    {"Mn", "Manganese"},   {"Fe", "Iron"},         {"Co", "Cobalt"},       {"Ni", "Nickel"},
    {"Cu", "Copper"},      {"Zn", "Zinc"},         {"Ga", "Gallium"},      {"Ge", "Germanium"},
    {"As", "Arsenic"},     {"Se", "Selenium"},     {"Br", "Bromine"},      {"Kr", "Krypton"},
    {"Rb", "Rubidium"},    {"Sr", "Strontium"},    {"Y", "Yttrium"},       {"Zr", "Zirconium"},
    {"Nb", "Niobium"},     {"Mo", "Molybdenum"},   {"Tc", "Technetium"},   {"Ru", "Ruthenium"},
    {"Rh", "Rhodium"},     {"Pd", "Palladium"},    {"Ag", "Silver"},       {"Cd", "Cadmium"},
    {"In", "Indium"},      {"Sn", "Tin"},          {"Sb", "Antimony"},     {"Te", "Tellurium"},
    {"I", "Iodine"},       {"Xe", "Xenon"},        {"Cs", "Caesium"},      {"Ba", "Barium"},
    {"La", "Lanthanum"},   {"Ce", "Cerium"},       {"Pr", "Praseodymium"}, {"Nd", "Neodymium"},
    {"Pm", "Promethium"},  {"Sm", "Samarium"},     {"Eu", "Europium"},     {"Gd", "Gadolinium"},
    {"Tb", "Terbium"},     {"Dy", "Dysprosium"},   {"Ho", "Holmium"},      {"Er", "Erbium"},
    {"Tm", "Thulium"},     {"Yb", "Ytterbium"},    {"Lu", "Lutetium"},     {"Hf", "Hafnium"},
    {"Ta", "Tantalum"},    {"W", "Tungsten"},      {"Re", "Rhenium"},      {"Os", "Osmium"},
    {"Ir", "Iridium"},     {"Pt", "Platinum"},     {"Au", "Gold"},         {"Hg", "Mercury"},
    {"Tl", "Thallium"},    {"Pb", "Lead"},         {"Bi", "Bismuth"},      {"Po", "Polonium"},
    {"At", "Astatine"},    {"Rn", "Radon"},        {"Fr", "Francium"},     {"Ra", "Radium"},
    {"Ac", "Actinium"},    {"Th", "Thorium"},      {"Pa", "Protactinium"}, {"U", "Uranium"},
    {"Np", "Neptunium"},   {"Pu", "Plutonium"},    {"Am", "Americium"},    {"Cm", "Curium"},
    {"Bk", "Berkelium"},   {"Cf", "Californium"},  {"Es", "Einsteinium"},  {"Fm", "Fermium"},
    {"Md", "Mendelevium"}, {"No", "Nobelium"},     {"Lr", "Lawrencium"},   {"Rf", "Rutherfordium"},
    {"Db", "Dubnium"},     {"Sg", "Seaborgium"},   {"Bh", "Bohrium"},      {"Hs", "Hassium"},
    {"Mt", "Meitnerium"},  {"Ds", "Darmstadtium"},
}};

bool is_alpha(char c) {
    // The cast is needed because isalpha is undefined for negative values, which a plain char can
    // hold for non-ASCII bytes.
    return std::isalpha(static_cast<unsigned char>(c)) != 0;
}
bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

const char *FORM_HINT = "write it as symbol-mass[m|n], e.g. Co-60, Cs-137, Ba-137m, Am-242n";

} // namespace

std::string_view element_symbol(int Z) {
    if (Z < 1 || Z > ELEMENT_COUNT) return {};
    // The view points into a string literal, so it stays valid for the whole run.
    return ELEMENTS[Z - 1].symbol;
}

std::string_view element_name(int Z) {
    if (Z < 1 || Z > ELEMENT_COUNT) return {};
    return ELEMENTS[Z - 1].name;
}

int element_number(std::string_view symbol_or_name) {
    // Symbols and names share one pass, so "pb" and "LEAD" both give 82. The loop returns from
    // inside, and the extra spellings below are tried after the whole table has failed.
    for (int Z = 1; Z <= ELEMENT_COUNT; ++Z) {
        const Element &element = ELEMENTS[Z - 1];
        if (equal_ignoring_case(element.symbol, symbol_or_name) ||
            equal_ignoring_case(element.name, symbol_or_name))
            return Z;
    }
    // Spellings of other English usages.
    if (equal_ignoring_case(symbol_or_name, "Aluminum")) return 13;
    if (equal_ignoring_case(symbol_or_name, "Cesium")) return 55;
    if (equal_ignoring_case(symbol_or_name, "Sulphur")) return 16;
    return 0;
}

NuclideKey parse_nuclide(std::string_view text) {
    std::string original(text);
    std::string_view symbol, mass;
    char isomer = 0;
    if (!text.empty() && is_digit(text.front())) {
        // "60Co", "137mBa"
        size_t i = 0;
        while (i < text.size() && is_digit(text[i]))
            ++i;
        mass = text.substr(0, i);
        // A lower-case m or n counts as the isomer letter when a capital follows. "137mBa" gives
        // mass 137, isomer m and symbol Ba, while in "60ni" the n is followed by a small letter
        // and stays part of the symbol, so it reads as nickel.
        if (i < text.size() && (text[i] == 'm' || text[i] == 'n') && i + 1 < text.size() &&
            std::isupper(static_cast<unsigned char>(text[i + 1])))
            isomer = text[i++];
        // All the remaining text becomes the symbol, whatever it holds; the letter check further
        // down rejects something like "60Co-x".
        symbol = text.substr(i);
    } else {
        size_t i = 0;
        while (i < text.size() && is_alpha(text[i]))
            ++i;
        symbol = text.substr(0, i);
        // The hyphen is optional and at most one is skipped; a second one leaves the mass empty
        // and the text unread, which is an error.
        if (i < text.size() && text[i] == '-') ++i;
        size_t start = i;
        while (i < text.size() && is_digit(text[i]))
            ++i;
        mass = text.substr(start, i - start);
        if (i < text.size()) {
            char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
            // The isomer letter has to be the last character, in either case: "Ba-137M" is
            // accepted, "Ba-137m2" falls through to the error below.
            if ((c == 'm' || c == 'n') && i + 1 == text.size()) {
                isomer = c;
                ++i;
            }
        }
        if (i != text.size())
            throw UsageError("cannot read nuclide '" + original + "': " + FORM_HINT);
    }
    // Catches "Co" without a mass and "60" without a symbol; empty text ends here as well.
    if (symbol.empty() || mass.empty())
        throw UsageError("cannot read nuclide '" + original + "': " + FORM_HINT);
    for (char c : symbol)
        if (!is_alpha(c)) throw UsageError("cannot read nuclide '" + original + "': " + FORM_HINT);
    NuclideKey key;
    key.Z = element_number(symbol);
    if (key.Z == 0)
        throw UsageError("unknown element '" + std::string(symbol) + "' in nuclide '" + original +
                         "'; use a symbol from H to Ds, e.g. Co-60");
    // The length test comes first, so atoi sees at most three digits and cannot overflow. "060"
    // passes as 60, "0060" is refused for its length and "000" for being below 1.
    if (mass.size() > 3 || std::atoi(std::string(mass).c_str()) < 1 ||
        std::atoi(std::string(mass).c_str()) > 270)
        throw UsageError("mass number " + std::string(mass) + " of nuclide '" + original +
                         "' is outside 1..270");
    key.A = std::atoi(std::string(mass).c_str());
    key.state = isomer == 'm' ? 1 : isomer == 'n' ? 2 : 0;
    return key;
}

std::string nuclide_name(const NuclideKey &key) {
    // The free neutron has no element symbol, so it is named before the table lookup, which would
    // give an empty symbol for Z 0.
    if (key.Z == 0 && key.A == 1) return "n";
    std::string name = std::string(element_symbol(key.Z)) + "-" + std::to_string(key.A);
    // States other than 1 and 2 add no letter.
    if (key.state == 1) name += "m";
    if (key.state == 2) name += "n";
    return name;
}

NuclideKey decode_zas(int zas) {
    NuclideKey key;
    // Example: 561137 gives Z 56 and rest 1137, then state 1 and A 137, which is Ba-137m. The code
    // is not range-checked.
    key.Z = zas / 10000;
    int rest = zas - 10000 * key.Z;
    key.state = rest / 1000;
    key.A = rest - 1000 * key.state;
    return key;
}

std::string zas_name(int zas) {
    return nuclide_name(decode_zas(zas));
}

} // namespace rpcalc::cli
