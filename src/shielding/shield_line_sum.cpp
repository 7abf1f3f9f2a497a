/*
 * Adds up table attenuation coefficients, weighted by mass fraction, over a list of photon
 * energies; the nuclide form checks shield and key, fills a local line list and hands it to the
 * plain form.
 */
#include "shielding/shield_line_sum.h"

#include "core/above_floor.h"
#include "data/nuclide_lookup.h"
#include "shielding/photon_list.h"

namespace rpcalc::shielding {

core::Result<double> shield_line_sum(const ShieldDefinition &shield, const double *energies_ev,
                                     int n, int floor_ev, core::FailureValue failed) {
    double sum = 0.0;
    int lines_above_floor = 0;
    for (int i = 1; i <= n; ++i) {
        const double e = energies_ev[i];
        if (!above_floor(e, floor_ev)) continue;
        // Lines at or under the floor are skipped before this count, so n itself may exceed the
        // limit. Failure drops the partial sum.
        if (++lines_above_floor > MAX_SHIELD_LINES)
            return core::failure<double>(core::Status::list_too_long);
        for (int k = 0; k < MAX_SHIELD_SLOTS && shield.rows[k] > 0; ++k) {
            const core::Result<double> c =
                material_coefficient(shield.rows[k], e, CoefficientColumn::ATTENUATION);
            // For one line, coefficients 0.2 and 0.1 with weights 0.25 and 0.75 add 0.05 + 0.075 =
            // 0.125.
            sum = sum + (c.ok() ? c.value : failed(c.status)) * shield.weights[k];
        }
    }
    return core::success(sum);
}

core::Result<double> nuclide_shield_line_sum(const ShieldDefinition &shield, int Z, int A,
                                             int state, int floor_ev, core::FailureValue failed) {
    if (!shield_defined(shield)) return core::failure<double>(core::Status::no_shield);
    if (!data::key_in_export_range(Z, A, state))
        return core::failure<double>(core::Status::unknown_nuclide);
    PhotonList lines;
    const core::Result<int> n = fill_photon_list(lines, Z, A, state, floor_ev);
    // A failed fill is folded into the empty case: the caller gets a successful 0, not the status.
    if (!n.ok() || n.value <= 0) return core::success(0.0);
    return shield_line_sum(shield, lines.energy_ev, n.value, floor_ev, failed);
}

} // namespace rpcalc::shielding
