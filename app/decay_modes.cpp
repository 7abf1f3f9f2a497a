#include "decay_modes.h"

#include <array>

namespace rpcalc::cli {
namespace {

struct ModeInfo {
    const char *symbol;
    const char *ascii;
    bool single_daughter; // false where the code covers several outcomes
    int dZ, dA, state;    // daughter relative to the parent; state absolute
};

// Codes 1..20 as the library documents them.
constexpr std::array<ModeInfo, 21> MODES = {{
    {"", "", false, 0, 0, 0},
    {"SF", "SF", false, 0, 0, 0},
    {"\xCE\xB1", "alpha", true, -2, -4, 0},
    {"EC/\xCE\xB2+", "EC/beta+", true, -1, 0, 0},
    {"IT", "IT", true, 0, 0, 0},
    {"2p", "2p", true, -2, -2, 0},
    {"\xCE\xB2+p", "beta+p", true, -2, -1, 0},
    {"\xCE\xB2\xE2\x88\x92", "beta-", true, 1, 0, 0},
    {"\xCE\xB2\xE2\x88\x92 (to isomer)", "beta- (to isomer)", true, 1, 0, 1},
    {"\xCE\xB2\xE2\x88\x92n", "beta-n", false, 1, -1, 0},
    {"p", "p", true, -1, -1, 0},
    {"\xCE\xB2+\xCE\xB1", "beta+alpha", true, -3, -4, 0},
    {"\xCE\xB2\xE2\x88\x92\xCE\xB1", "beta-alpha", true, -1, -4, 0},
    {"EC/\xCE\xB2+ (to isomer)", "EC/beta+ (to isomer)", true, -1, 0, 1},
    {"n", "n", false, 0, -1, 0},
    {"2\xCE\xB2\xE2\x88\x92", "2beta-", true, 2, 0, 0},
    {"IT (second isomer)", "IT (second isomer)", false, 0, 0, 0},
    {"EC/\xCE\xB2+ (to second isomer)", "EC/beta+ (to second isomer)", true, -1, 0, 2},
    {"\xCE\xB2\xE2\x88\x92 (to second isomer)", "beta- (to second isomer)", true, 1, 0, 2},
    {"\xCE\xB1 (to isomer)", "alpha (to isomer)", true, -2, -4, 1},
    {"EC-delayed fission", "EC-delayed fission", false, 0, 0, 0},
}};

} // namespace

std::string decay_mode_symbol(int code) {
    if (code < 1 || code >= static_cast<int>(MODES.size())) return "mode " + std::to_string(code);
    return MODES[code].symbol;
}

std::string decay_mode_ascii(int code) {
    if (code < 1 || code >= static_cast<int>(MODES.size())) return "mode " + std::to_string(code);
    return MODES[code].ascii;
}

std::optional<NuclideKey> decay_mode_daughter(int code, const NuclideKey &parent) {
    if (code < 1 || code >= static_cast<int>(MODES.size()) || !MODES[code].single_daughter)
        return std::nullopt;
    const ModeInfo &mode = MODES[code];
    NuclideKey daughter{parent.Z + mode.dZ, parent.A + mode.dA, mode.state};
    if (daughter.Z < 1 || daughter.A < 1) return std::nullopt;
    return daughter;
}

} // namespace rpcalc::cli
