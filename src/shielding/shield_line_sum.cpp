/*
 * Adds up the shield's attenuation coefficients over photon lines, either given directly or
 * fetched for a nuclide. The nuclide form fills a local list and hands it to the plain sum, which
 * applies the floor again.
 */
#include "shielding/shield_line_sum.h"

#include "core/above_floor.h"
#include "core/result_codes.h"
#include "data/nuclide_lookup.h"
#include "shielding/photon_list.h"
#include "shielding/shielding_codes.h"

namespace rpcalc::shielding {

double shield_line_sum(const ShieldDefinition &shield, const double *energies_ev, int n,
                       int floor_ev) {
    double sum = 0.0;
    int lines_above_floor = 0;
    for (int i = 1; i <= n; ++i) {
        const double e = energies_ev[i];
        if (!above_floor(e, floor_ev)) continue;
        // Lines at or below the floor do not use up the limit.
        if (++lines_above_floor > MAX_SHIELD_LINES) return LIST_TOO_LONG;
        for (int k = 0; k < MAX_SHIELD_SLOTS && shield.rows[k] > 0; ++k) {
            sum = sum + material_coefficient(shield.rows[k], e, CoefficientColumn::ATTENUATION) *
                            shield.weights[k];
        }
    }
    return sum;
}

double nuclide_shield_line_sum(const ShieldDefinition &shield, int Z, int A, int state,
                               int floor_ev) {
    if (!shield_defined(shield)) return NO_SHIELD_MASS;
    // Needed before the fill, whose BAD_KEY also covers an in-range key without a nuclide and
    // becomes 0 at the n <= 0 test.
    if (!data::key_in_export_range(Z, A, state)) return BAD_KEY;
    PhotonList lines;
    const int n = fill_photon_list(lines, Z, A, state, floor_ev);
    if (n <= 0) return 0.0;
    return shield_line_sum(shield, lines.energy_ev, n, floor_ev);
}

} // namespace rpcalc::shielding
