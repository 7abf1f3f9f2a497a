/*
 * Turns a decay mode code into a name by indexing one table that holds the UTF-8 and the ASCII
 * spelling side by side, so both lookups share the same numbering.
 */
#include "decay_modes.h"

#include <array>

namespace rpcalc::cli {
namespace {

// A row's position in MODES is its code, so rows must keep their places; row 0 is a blank filler
// that the range checks never let through.
struct ModeNames {
    const char *symbol;
    const char *ascii;
};

// Codes 1..20 as the library documents them.
constexpr std::array<ModeNames, 21> MODES = {{
    {"", ""},
    {"SF", "SF"},
    {"\xCE\xB1", "alpha"},
    {"EC/\xCE\xB2+", "EC/beta+"},
    {"IT", "IT"},
    {"2p", "2p"},
    {"\xCE\xB2+p", "beta+p"},
    {"\xCE\xB2\xE2\x88\x92", "beta-"},
    {"\xCE\xB2\xE2\x88\x92 (to isomer)", "beta- (to isomer)"},
    {"\xCE\xB2\xE2\x88\x92n", "beta-n"},
    {"p", "p"},
    {"\xCE\xB2+\xCE\xB1", "beta+alpha"},
    {"\xCE\xB2\xE2\x88\x92\xCE\xB1", "beta-alpha"},
    {"EC/\xCE\xB2+ (to isomer)", "EC/beta+ (to isomer)"},
    {"n", "n"},
    {"2\xCE\xB2\xE2\x88\x92", "2beta-"},
    {"IT (second isomer)", "IT (second isomer)"},
    {"EC/\xCE\xB2+ (to second isomer)", "EC/beta+ (to second isomer)"},
    {"\xCE\xB2\xE2\x88\x92 (to second isomer)", "beta- (to second isomer)"},
    {"\xCE\xB1 (to isomer)", "alpha (to isomer)"},
    {"EC-delayed fission", "EC-delayed fission"},
}};

} // namespace

std::string decay_mode_symbol(int code) {
    // Checked first because MODES[code] does no bounds check of its own; 21, for example, gives
    // "mode 21".
    if (code < 1 || code >= static_cast<int>(MODES.size())) return "mode " + std::to_string(code);
    return MODES[code].symbol;
}

std::string decay_mode_ascii(int code) {
    if (code < 1 || code >= static_cast<int>(MODES.size())) return "mode " + std::to_string(code);
    return MODES[code].ascii;
}

} // namespace rpcalc::cli
