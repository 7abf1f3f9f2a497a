/*
 * Looks up the name of a decay mode by its code, in one of three spellings, from a constant table.
 * The names are string literals, so the returned pointer stays valid for the whole run and must
 * not be freed.
 */
#include "nuclide/decay_mode_names.h"

namespace rpcalc::nuclide {

namespace {

// symbol is UTF-8 with its non-ASCII characters written as byte escapes, so its length in bytes
// can exceed the characters displayed; ascii and words hold ASCII only.
struct ModeNames {
    const char *symbol;
    const char *ascii;
    const char *words;
};

// Codes 1..MODE_CODE_MAX at position code - 1.
constexpr ModeNames MODES[MODE_CODE_MAX] = {
    {"SF", "SF", "spontaneous fission"},
    {"\xCE\xB1", "alpha", "alpha decay"},
    {"EC/\xCE\xB2+", "EC/beta+", "electron capture / beta+"},
    {"IT", "IT", "isomeric transition"},
    {"2p", "2p", "two-proton emission"},
    {"\xCE\xB2+p", "beta+p", "beta+-delayed proton emission"},
    {"\xCE\xB2\xE2\x88\x92", "beta-", "beta- decay"},
    {"\xCE\xB2\xE2\x88\x92 (to isomer)", "beta- (to isomer)", "beta- decay to an isomeric state"},
    {"\xCE\xB2\xE2\x88\x92n", "beta-n", "beta--delayed neutron emission"},
    {"p", "p", "proton emission"},
    {"\xCE\xB2+\xCE\xB1", "beta+alpha", "beta+-delayed alpha emission"},
    {"\xCE\xB2\xE2\x88\x92\xCE\xB1", "beta-alpha", "beta--delayed alpha emission"},
    {"EC/\xCE\xB2+ (to isomer)", "EC/beta+ (to isomer)", "electron capture / beta+ to an isomer"},
    {"n", "n", "neutron emission"},
    {"2\xCE\xB2\xE2\x88\x92", "2beta-", "double beta- decay"},
    {"IT (second isomer)", "IT (second isomer)", "isomeric transition of a second isomeric state"},
    {"EC/\xCE\xB2+ (to second isomer)", "EC/beta+ (to second isomer)",
     "electron capture / beta+ to a second isomeric state"},
    {"\xCE\xB2\xE2\x88\x92 (to second isomer)", "beta- (to second isomer)",
     "beta- decay to a second isomeric state"},
    {"\xCE\xB1 (to isomer)", "alpha (to isomer)", "alpha decay to an isomeric state"},
    {"EC-delayed fission", "EC-delayed fission", "electron-capture-delayed fission"},
};

} // namespace

const char *decay_mode_name(int code, ModeStyle style) {
    if (code < 1 || code > MODE_CODE_MAX) return nullptr;
    // Position alone ties a name to its code: code 7 reads MODES[6], "beta-". An entry inserted or
    // moved in the table renames every code it shifts.
    const ModeNames &names = MODES[code - 1];
    switch (style) {
    case ModeStyle::symbol:
        return names.symbol;
    case ModeStyle::ascii:
        return names.ascii;
    case ModeStyle::words:
        break;
    }
    // Reached for words, and also for a style value outside the three enumerators.
    return names.words;
}

} // namespace rpcalc::nuclide
