/*
 * Converts between the text forms of a nuclide, its key (Z, A, state) and the packed ZAS code.
 * Names and symbols come from the library's C interface, whose null pointers become empty views
 * and whose status codes become UsageErrors with a hint. Text passes through a std::string on its
 * way in, because the C functions need a terminating NUL.
 */
#include "nuclide_names.h"

#include "cli_error.h"
#include "rpcalc_api.h"
#include "text.h"

namespace rpcalc::cli {
namespace {

const char *FORM_HINT = "write it as symbol-mass[m|n] or element-mass, e.g. Co-60, Cs-137, "
                        "Ba-137m, Am-242n, Cobalt-60";

} // namespace

std::string_view element_symbol(int Z) {
    const char *symbol = rpcalc_element_symbol(Z);
    return symbol ? std::string_view(symbol) : std::string_view();
}

std::string_view element_name(int Z) {
    const char *name = rpcalc_element_name(Z);
    return name ? std::string_view(name) : std::string_view();
}

int element_number(std::string_view symbol_or_name) {
    int32_t Z = 0;
    // A NUL inside the view would end the C string early and let "Co" plus trailing bytes pass as
    // "Co".
    if (has_nul(symbol_or_name)) return 0;
    return rpcalc_element_find(std::string(symbol_or_name).c_str(), &Z) == RPCALC_OK ? Z : 0;
}

NuclideKey parse_nuclide(std::string_view text) {
    const std::string original(text);
    rpcalc_nuclide key{};
    // An embedded NUL skips the parser and is reported as a syntax error, since the parser would
    // see only the part before it.
    switch (has_nul(text) ? RPCALC_ERROR_NAME_SYNTAX
                          : rpcalc_nuclide_parse(original.c_str(), &key)) {
    case RPCALC_OK:
        return {key.z, key.a, key.state};
    case RPCALC_ERROR_UNKNOWN_NUCLIDE:
        // The key spelled: the caller says what the tables hold. A mass
        // number of more than three digits (or 0) spells none.
        if (key.a > 0) return {key.z, key.a, key.state};
        throw UsageError("unknown nuclide '" + original + "': its mass number is outside 1..999");
    case RPCALC_ERROR_UNKNOWN_ELEMENT:
        throw UsageError("unknown element in nuclide '" + original +
                         "'; use a symbol from H to Ds or an element's name, e.g. Co-60, "
                         "Cobalt-60");
    default:
        throw UsageError("cannot read nuclide '" + original + "': " + FORM_HINT);
    }
}

std::string nuclide_name(const NuclideKey &key) {
    char name[RPCALC_NAME_CAPACITY];
    size_t length = 0;
    if (rpcalc_nuclide_name({key.Z, key.A, key.state}, name, sizeof name, &length) == RPCALC_OK)
        return name;
    // A key the tables lack, as a message names it.
    std::string text = std::string(element_symbol(key.Z)) + "-" + std::to_string(key.A);
    if (key.state == 1) text += "m";
    if (key.state == 2) text += "n";
    return text;
}

// Takes the code apart from the top digits down: 561137 gives Z 56, the rest 1137 gives state 1
// and A 137, which is Ba-137m.
NuclideKey decode_zas(int zas) {
    NuclideKey key;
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
