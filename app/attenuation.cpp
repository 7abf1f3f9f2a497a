/*
 * Looks up attenuation and energy-absorption coefficients for a list of weighted material rows and
 * builds the label for that list. Both functions treat one component of weight exactly 1 as a
 * plain material; otherwise the coefficients come from the library's mixture exports and the label
 * is a weighted sum.
 */
#include "attenuation.h"

#include "cli_error.h"
#include "library_errors.h"
#include "rpcalc.h"
#include "units.h"

namespace rpcalc::cli {

Coefficients mixture_coefficients(const std::vector<MixComponent> &mix, double energy_ev) {
    if (mix.size() > 100)
        throw UsageError("a mixture has at most 100 components, not " + std::to_string(mix.size()));
    for (const MixComponent &c : mix) {
        // Puts the energy and material into the message, which the checks on the mixture exports
        // below cannot do.
        std::string where = " at " + format_quantity(energy_ev, Dimension::Energy, 6) + " for " +
                            material_name(c.row);
        check_result("GETELEM_ATTEN" + where, GETELEM_ATTEN(c.row, energy_ev));
        check_result("GETELEM_ATTEN_ENG" + where, GETELEM_ATTEN_ENG(c.row, energy_ev));
    }
    // The loop above has already checked these two values, so they are returned without another
    // check.
    if (mix.size() == 1 && mix[0].weight == 1.0)
        return {GETELEM_ATTEN(mix[0].row, energy_ev), GETELEM_ATTEN_ENG(mix[0].row, energy_ev)};
    // The mixture exports take 0-based arrays ended by an energy of 0.
    std::vector<int> rows;
    std::vector<double> energies, weights;
    for (const MixComponent &c : mix) {
        rows.push_back(c.row);
        energies.push_back(energy_ev);
        weights.push_back(c.weight);
    }
    // All three arrays get a closing entry so that they stay equally long.
    rows.push_back(0);
    energies.push_back(0.0);
    weights.push_back(0.0);
    return {
        check_result("GETMAT_ATTEN", GETMAT_ATTEN(rows.data(), energies.data(), weights.data())),
        check_result("GETMAT_ATTEN_ENG",
                     GETMAT_ATTEN_ENG(rows.data(), energies.data(), weights.data()))};
}

std::string mixture_name(const std::vector<MixComponent> &mix) {
    if (mix.size() == 1 && mix[0].weight == 1.0) return material_name(mix[0].row);
    std::string name;
    for (const MixComponent &c : mix)
        name +=
            (name.empty() ? "" : " + ") + format_number(c.weight, 6) + " " + material_name(c.row);
    return name;
}

} // namespace rpcalc::cli
