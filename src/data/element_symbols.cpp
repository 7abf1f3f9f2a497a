/*
 * Finds an element's Z by a linear scan of the symbol table, comparing letters without regard to
 * case.
 */
#include "data/element_symbols.h"

namespace rpcalc::data {

namespace {
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

int element_of_symbol(std::string_view symbol) {
    for (int Z = 1; Z <= ELEMENT_SYMBOL_Z_MAX; ++Z) {
        const std::string_view known = element_symbol(Z);
        // Equal lengths keep symbol[i] in range below; an empty symbol matches nothing.
        if (known.size() != symbol.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < known.size() && same; ++i)
            same = lower(known[i]) == lower(symbol[i]);
        if (same) return Z;
    }
    return 0;
}

} // namespace rpcalc::data
