// Element symbols of Z 0..110, generated from the names of the decay files.
#pragma once

#include <cstddef>
#include <string_view>

namespace rpcalc::data {

inline constexpr int ELEMENT_SYMBOL_Z_MAX = 110;

namespace generated {
// Position Z holds the symbol of element Z, NUL-terminated; position 0 holds
// the symbol the decay files give the neutron.
extern const char ELEMENT_SYMBOLS[ELEMENT_SYMBOL_Z_MAX + 1][4];
} // namespace generated

// "Co" for Z 27; empty for Z outside 1..110.
inline std::string_view element_symbol(int Z) {
    if (Z < 1 || Z > ELEMENT_SYMBOL_Z_MAX) return {};
    // One or two letters (a loop here would compile to a call of strlen).
    const char *symbol = generated::ELEMENT_SYMBOLS[Z];
    return {symbol, symbol[1] == '\0' ? std::size_t{1} : std::size_t{2}};
}

// Z 1..110 of a symbol in any letter case ("co", "CO", "Co"); 0 when none.
int element_of_symbol(std::string_view symbol);

} // namespace rpcalc::data
