/*
 * Turns the numeric results of the library's exports into sentences. check_result lets ordinary
 * values through and throws for the small negative codes, using describe_result for the wording.
 * The wording depends on the code first and then on the export's name, with a general sentence
 * where no name matches, so a new export gets the general one until it is given a case.
 */
#include "library_errors.h"

#include <cmath>

#include "cli_error.h"

namespace rpcalc::cli {
namespace {

// Compares contents, not pointers, because name is a std::string; case matters.
bool among(const std::string &name, std::initializer_list<const char *> names) {
    for (const char *candidate : names)
        if (name == candidate) return true;
    return false;
}

} // namespace

// A computed value such as -2.5 is not mistaken for a code, because it differs from its floor. NaN
// fails the comparisons and is also no code. The positive codes 12, 93 and 98 are outside the
// range, since a valid result could have those values.
bool is_error_code(double result) {
    return result <= -2 && result >= -14 && result == std::floor(result);
}

// The context may carry a remark after the name: "GETPHOTONS (inventory spectrum)" gives
// GETPHOTONS. Without a space, find returns npos and the whole text is the name. Comparisons with
// the full context below pick out the inventory case, so callers must spell that remark exactly.
std::string describe_result(const std::string &context, int code) {
    // The export's name is the first word of the context.
    const std::string n = context.substr(0, context.find(' '));
    switch (code) {
    case -2:
        // These exports take material rows, so for them -2 is about a row; the last return of this
        // case speaks of nuclide keys.
        if (among(n, {"GETELEM_ATTEN", "GETELEM_ATTEN_ENG", "GETMAT_ATTEN", "GETMAT_ATTEN_ENG",
                      "PHOTONATTEN", "PHOTONENGABS", "GETMFP"}))
            return "a material row is outside 1..154 or holds no data";
        if (n == "GETIDXTAB") return "the sort's stack of pending subranges is full";
        if (context == "GETPHOTONS (inventory spectrum)")
            return "a nuclide held in the inventory is unknown";
        return "the nuclide key is outside Z 1..110, A 1..270, state 0..2 or names no nuclide "
               "of the built-in tables";
    case -3:
        return "the amount is not greater than 0";
    case -4:
        return "the number of time points is below 1 or above 1000";
    case -5:
        return "the first time is after the last time, or a time is negative";
    case -6:
        return "the call's time grid or output differs from that of the accumulated inventory "
               "(the inventory has been cleared)";
    case -7:
        if (n == "DECAY")
            return "the chain solver met two members of one chain with equal decay constants";
        return "the computed value is negative";
    case -8:
        return "the inventory's mass balance check failed (mass left the inventory, for example "
               "through fission or to nuclides with Z of 100 or more)";
    case -9:
        if (n == "GETATTEN") return "the nuclide has more than 100 lines above the energy floor";
        // Must stay ahead of the general return, which would blame the photon energy for a
        // spectrum with too many lines.
        if (context == "GETPHOTONS (inventory spectrum)")
            return "the inventory's spectrum has more than 999 lines";
        if (among(n, {"GETMAT_ATTEN", "GETMAT_ATTEN_ENG"}))
            return "the photon energy is not greater than 0 or above the top of the coefficient "
                   "table (20 MeV), or the mixture has more than 100 components";
        return "the photon energy is not greater than 0 or above the top of the coefficient "
               "table (20 MeV)";
    case -10:
        if (n == "GETBUILDUP") return "the depth is negative or beyond the loaded buildup table";
        return "the photon energy is below the bottom of the coefficient table (1 keV)";
    case -11:
        // One number with four readings: -11 is a density for LOAD_SHIELD, a table size for
        // LOAD_BUILDUPT, a slot for LOAD_TAYLORS, and a missing shield otherwise.
        if (n == "LOAD_SHIELD") return "the shield density is not greater than 0";
        if (n == "LOAD_BUILDUPT") return "the buildup table has more than 500 depths or energies";
        if (n == "LOAD_TAYLORS") return "the slot is outside 0..100";
        return "no shield is loaded";
    case -12:
        if (n == "LOAD_SHIELD") return "the shield has 100 or more components (at most 99)";
        if (n == "LOAD_BUILDUPT") return "the buildup table has fewer than 3 depths or energies";
        return "the list is too long";
    case -13:
        if (n == "LOAD_BUILDUPT") return "a buildup factor is not greater than 0";
        if (n == "GETBUILDUP") return "the energy is not greater than 0";
        return "no shield is loaded";
    case -14:
        return "no buildup table is loaded, or the interpolated factor would overflow";
    // The positive codes are reached when a caller passes them to describe_result itself;
    // check_result returns them as ordinary values.
    case 12:
        return "more than 999 nuclides met in one call, or the inventory would hold more than "
               "300 nuclides";
    case 93:
        return "the decay tree needs more than 300 chains or a chain of more than 100 members";
    case 98:
        return "the parent, or a nuclide of its decay tree, has no table entry";
    default:
        return "unexpected result";
    }
}

double check_result(const std::string &export_name, double result) {
    if (is_error_code(result)) {
        // The cast loses nothing, as is_error_code has accepted only whole numbers from -14 to -2.
        int code = static_cast<int>(result);
        throw LibraryError(export_name + ": " + describe_result(export_name, code) + " (code " +
                               std::to_string(code) + ")",
                           code);
    }
    return result;
}

} // namespace rpcalc::cli
