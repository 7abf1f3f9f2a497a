/*
 * Turns typed text into a nuclide key that the library's tables hold, or throws a UsageError that
 * helps the user pick another. The text is parsed first and only then checked against the
 * half-life lookup, so a malformed name and a well-formed but unknown one get different messages.
 */
#include "nuclide_lookup.h"

#include <vector>

#include "cli_error.h"
#include "rpcalc.h"

namespace rpcalc::cli {

bool library_knows(const NuclideKey &key) {
    // The lookup answers exactly -2.0 for a key the tables lack, hence the exact comparison; any
    // other value counts as known.
    return HALFLIFE(key.Z, key.A, key.state) != -2.0;
}

NuclideKey require_nuclide(const std::string &text) {
    NuclideKey key = parse_nuclide(text);
    if (library_knows(key)) return key;
    if (key.Z == 0)
        throw UsageError("'" + text +
                         "' is the free neutron, a member of decay trees but no nuclide the "
                         "commands take");
    std::vector<NuclideKey> same_mass;
    int lightest = 0, heaviest = 0;
    for (int A = 1; A <= 270; ++A)
        for (int state = 0; state <= 2; ++state) {
            NuclideKey candidate{key.Z, A, state};
            if (!library_knows(candidate)) continue;
            // A rises, so the first ground state found is the lightest and the last one found the
            // heaviest. Isomers count only towards same_mass.
            if (state == 0 && lightest == 0) lightest = A;
            if (state == 0) heaviest = A;
            if (A == key.A) same_mass.push_back(candidate);
        }
    std::string message = "unknown nuclide " + nuclide_name(key) + " ('" + text + "'): ";
    if (!same_mass.empty()) {
        message += "the tables hold";
        // Appended piece by piece: g++ 12 -O3 misreads "literal" + string&&
        // as an overlapping copy (-Wrestrict).
        for (const NuclideKey &k : same_mass) {
            message += ' ';
            message += nuclide_name(k);
        }
        message += " but not this isomeric state";
    } else if (lightest > 0) {
        message += "the tables hold " + std::string(element_symbol(key.Z)) + " nuclides from " +
                   nuclide_name({key.Z, lightest, 0}) + " to " + nuclide_name({key.Z, heaviest, 0});
    } else {
        message += "the tables hold no nuclide of " + std::string(element_name(key.Z));
    }
    throw UsageError(message);
}

} // namespace rpcalc::cli
