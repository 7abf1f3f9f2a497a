/*
 * Chooses a single medium for a whole ray and applies its G-P buildup factor at the ray's total
 * depth.
 */
#include "volume/ray_buildup.h"

#include "shielding/gp_buildup.h"

namespace rpcalc::volume {

RayBuildup ray_buildup(const shielding::BuildupChoice &choice, const RayMedium *crossed, int count,
                       int air_medium, double energy_ev, double total_mfp) {
    int medium = count > 0 ? crossed[count - 1].medium : air_medium;
    if (choice.medium >= 0) medium = choice.medium;
    if (medium < 0) return {0.0, 0u, 0};
    const shielding::BuildupResult b = shielding::gp_buildup(medium, energy_ev, total_mfp);
    // A negative factor carries the failure code, which goes out as the status.
    if (b.factor < 0) return {0.0, 0u, static_cast<int>(b.factor)};
    return {b.ln_factor, b.notes, 0};
}

} // namespace rpcalc::volume
