/*
 * Holds the wording of the dose quantities and finds the quantity a typed text means. Both sides
 * of a comparison are reduced to lower-case letters, digits and '*' by fold, except the aliases,
 * which are stored in that form. find_quantity tries the table's own words first and the aliases
 * after them, and the index it returns is the one quantity_words takes.
 */
#include "dose/quantity_names.h"

#include <cstddef>
#include <string_view>

namespace rpcalc::dose {

namespace {

// The position of a row is the quantity's number, also used as a bare number in ALIASES; moving a
// row means changing both.
constexpr QuantityWords WORDS[QUANTITY_COUNT] = {
    {"air-kerma", "air kerma", "air kerma", "Gy/h", RateUnit::gy_per_h},
    {"h*10", "ambient dose equivalent H*(10)", "H*(10)", "Sv/h", RateUnit::sv_per_h},
    {"effective-ap", "effective dose, AP geometry", "E(AP)", "Sv/h", RateUnit::sv_per_h},
    {"effective-iso", "effective dose, ISO geometry", "E(ISO)", "Sv/h", RateUnit::sv_per_h},
    {"exposure", "exposure", "exposure", "R/h", RateUnit::r_per_h},
    {"tissue-kerma", "soft-tissue kerma", "tissue kerma", "Gy/h", RateUnit::gy_per_h},
};
// Pins positions 0, 1 and 5; the order of the three rows between is kept by hand.
static_assert(static_cast<int>(DoseQuantity::AIR_KERMA) == 0 &&
              static_cast<int>(DoseQuantity::AMBIENT_DOSE_EQUIVALENT) == 1 &&
              static_cast<int>(DoseQuantity::TISSUE_KERMA) == QUANTITY_COUNT - 1);

struct Alias {
    const char *folded;
    int quantity;
};

// Further spellings, already folded.
constexpr Alias ALIASES[] = {
    {"hstar10", 1},
    {"hstar", 1},
    {"h10", 1},
    {"ambient", 1},
    {"ambientdoseequivalent", 1},
    {"kerma", 0},
    {"ka", 0},
    {"kair", 0},
    {"eap", 2},
    {"ap", 2},
    {"effectivedoseap", 2},
    {"eiso", 3},
    {"iso", 3},
    {"effectivedoseiso", 3},
    {"x", 4},
    {"tissue", 5},
    {"softtissuekerma", 5},
};

// Most characters of a quantity's text that are compared.
constexpr std::size_t FOLDED_MAX = 64;

// Expects a character already passed through lower; a capital would be dropped.
bool kept(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '*';
}

char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Folds text into out; the length, or FOLDED_MAX + 1 when it is longer.
std::size_t fold(const char *text, char *out) {
    std::size_t n = 0;
    for (std::size_t i = 0; text[i] != '\0'; ++i) {
        const char c = lower(text[i]);
        if (!kept(c)) continue;
        // A 65th kept character ends the fold, so out never needs more than FOLDED_MAX places. No
        // terminator is written: callers go by the length.
        if (n == FOLDED_MAX) return FOLDED_MAX + 1;
        out[n++] = c;
    }
    return n;
}

bool same_folded(const char *word, std::string_view folded) {
    char buffer[FOLDED_MAX];
    const std::size_t n = fold(word, buffer);
    return n <= FOLDED_MAX && std::string_view(buffer, n) == folded;
}

} // namespace

const QuantityWords *quantity_words(int quantity) {
    if (quantity < 0 || quantity >= QUANTITY_COUNT) return nullptr;
    return &WORDS[quantity];
}

core::Result<int> find_quantity(const char *text) {
    constexpr core::Result<int> none = core::failure<int>(core::Status::unknown_name);
    char buffer[FOLDED_MAX];
    const std::size_t n = fold(text, buffer);
    // Text with nothing to compare, such as "--", names no quantity.
    if (n == 0 || n > FOLDED_MAX) return none;
    const std::string_view folded(buffer, n);
    // "E(AP)" folds to "eap" and matches the label of quantity 2 here, before the aliases are
    // reached.
    for (int q = 0; q < QUANTITY_COUNT; ++q)
        if (same_folded(WORDS[q].key, folded) || same_folded(WORDS[q].name, folded) ||
            same_folded(WORDS[q].label, folded))
            return core::success(q);
    for (const Alias &alias : ALIASES)
        if (folded == alias.folded) return core::success(alias.quantity);
    return none;
}

} // namespace rpcalc::dose
