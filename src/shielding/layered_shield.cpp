/*
 * Reduces a ray through slabs and air to one transmission. Each part's table coefficient is
 * weighted by mass fraction, and the sum times density and thickness gives a layer's mean free
 * paths, which stack_transmission adds up from the source outwards with the air last. The beam
 * model selects the attenuation table, and then whether the depth is used bare or with buildup
 * from the caller's table or from ray_buildup. A failure ends the work at once with its status,
 * while notes gather by OR through the reference arguments.
 */
#include "shielding/layered_shield.h"

#include <cmath>

#include "data/attenuation_data.h"
#include "data/coherent_data.h"
#include "shielding/gp_buildup.h"
#include "shielding/log_log_table.h"

namespace rpcalc::shielding {
namespace {

using core::Status;

// Both the air path and air_density_g_cm3 read this row, so they agree on the density.
constexpr int AIR_ROW = 122;

// mu/rho of one table row on a basis. Below the row's first grid energy the
// first point's value (mu rises towards low energies, so this is the smallest
// value it could have there); above the last grid energy (20 MeV) an error.
core::Result<double> row_coefficient(int row, double ln_e, MeanFreePathBasis basis,
                                     unsigned &notes) {
    if (row < 1 || row > data::MATERIAL_ROW_MAX) return core::failure<double>(Status::bad_layer);
    const data::AttenuationRowRange range = data::ATTENUATION_ROWS[row];
    // A row number within range can still have no points; this must come before pool[range.first]
    // is read.
    if (range.count <= 0) return core::failure<double>(Status::bad_layer);
    // Both pools are indexed by the same row ranges and share one energy grid, so they have to
    // stay aligned point for point.
    const double *pool = basis == MeanFreePathBasis::TOTAL ? data::ATTENUATION_LN_MU
                                                           : data::ATTENUATION_LN_MU_NO_COHERENT;
    const LogTable table{data::ATTENUATION_LN_E + range.first, pool + range.first, range.count};
    const LogLookup found = interpolate_log_table(table, ln_e);
    switch (found.status) {
    case LogLookupStatus::BELOW_TABLE:
        notes |= LAYER_BELOW_GRID;
        // The pool holds logarithms of the coefficient, hence the exponential.
        return core::success(std::exp(pool[range.first]));
    case LogLookupStatus::ABOVE_TABLE:
        return core::failure<double>(Status::energy_above_table);
    case LogLookupStatus::INSIDE:
        break;
    }
    return core::success(found.value);
}

bool valid_energy(double energy_ev) {
    return energy_ev > 0 && std::isfinite(energy_ev);
}

} // namespace

core::Result<double> composition_mass_attenuation(const Composition &composition, double energy_ev,
                                                  MeanFreePathBasis basis, unsigned &notes) {
    if (!valid_energy(energy_ev)) return core::failure<double>(Status::energy_not_positive);
    if (composition.count < 1 || composition.count > MAX_MATERIAL_PARTS)
        return core::failure<double>(Status::bad_layer);
    const double ln_e = ln_energy_mev(energy_ev);
    double sum = 0.0;
    for (int i = 0; i < composition.count; ++i) {
        const MaterialPart &p = composition.parts[i];
        // Written as a negated comparison so that NaN is refused too. A fraction of 0 is accepted,
        // but its row is still looked up and can still fail the composition.
        if (!(p.mass_fraction >= 0) || !std::isfinite(p.mass_fraction))
            return core::failure<double>(Status::bad_layer);
        const core::Result<double> c = row_coefficient(p.row, ln_e, basis, notes);
        if (!c.ok()) return c;
        // Fractions are used as given, without normalising: coefficients 0.2 and 0.1 with
        // fractions 0.25 and 0.75 give 0.125.
        sum += c.value * p.mass_fraction;
    }
    return core::success(sum);
}

core::Result<double> layer_mean_free_paths(const Layer &layer, double energy_ev,
                                           MeanFreePathBasis basis, unsigned &notes) {
    if (!valid_energy(energy_ev)) return core::failure<double>(Status::energy_not_positive);
    if (!(layer.density_g_cm3 > 0) || !std::isfinite(layer.density_g_cm3) ||
        !(layer.thickness_cm >= 0) || !std::isfinite(layer.thickness_cm))
        return core::failure<double>(Status::bad_layer);
    const core::Result<double> mu =
        composition_mass_attenuation(layer.composition, energy_ev, basis, notes);
    if (!mu.ok()) return mu;
    // No material (zero thickness or all fractions 0): no depth, even where
    // the other factor overflowed to infinity.
    if (mu.value == 0 || layer.thickness_cm == 0) return core::success(0.0);
    // For example 0.06 cm^2/g at 7.8 g/cm^3 over 10 cm is 4.68 mean free paths.
    return core::success(mu.value * layer.density_g_cm3 * layer.thickness_cm);
}

double air_density_g_cm3() {
    const data::CatalogEntry *air = catalog_entry(AIR_ROW);
    return air != nullptr ? air->density_g_cm3 : 0.0;
}

Transmission stack_transmission(const LayerStack &stack, double energy_ev,
                                const BuildupChoice &choice) {
    // Starts with factor 0, buildup 1 and no medium, so an early return on failure reports no
    // transmission.
    Transmission out{0.0, 0.0, 1.0, -1, 0u, Status::ok};
    if (!valid_energy(energy_ev) || energy_ev > 20e6) {
        out.status = Status::energy_not_positive;
        return out;
    }
    // A stack of no layers is valid; without air either, its depth is 0.
    if (stack.count < 0 || stack.count > MAX_LAYERS || !(stack.air_cm >= 0) ||
        !std::isfinite(stack.air_cm)) {
        out.status = Status::bad_layer;
        return out;
    }
    const MeanFreePathBasis basis = choice.model == BeamModel::BROAD
                                        ? MeanFreePathBasis::NO_COHERENT
                                        : MeanFreePathBasis::TOTAL;
    // The stretches of the ray: the layers from the source, then the air path.
    RayStretch stretches[MAX_LAYERS + 1];
    int n = 0;
    double depth = 0.0;
    for (int i = 0; i < stack.count; ++i) {
        const Layer &layer = stack.layers[i];
        const core::Result<double> mfp = layer_mean_free_paths(layer, energy_ev, basis, out.notes);
        if (!mfp.ok()) {
            out.status = mfp.status;
            return out;
        }
        depth += mfp.value;
        // The stretch keeps a pointer to the composition inside the caller's stack. Layer must
        // therefore stay a reference here, as a local copy would be gone before ray_buildup reads
        // the pointer.
        stretches[n++] = {{layer.gp_medium, &layer.composition}, mfp.value, false};
    }
    if (stack.air_cm > 0) {
        const data::CatalogEntry *air = catalog_entry(AIR_ROW);
        Layer air_layer = catalog_layer(*air, air->density_g_cm3, stack.air_cm);
        const core::Result<double> mfp =
            layer_mean_free_paths(air_layer, energy_ev, basis, out.notes);
        if (!mfp.ok()) {
            out.status = mfp.status;
            return out;
        }
        depth += mfp.value;
        // The air layer ends with this block, so no pointer to its composition is kept; the
        // stretch is described by the entry's medium alone.
        stretches[n++] = {{air->gp_medium, nullptr}, mfp.value, true};
    }
    out.depth_mfp = depth;
    // A depth beyond the double range (a density near 1e308) lets nothing through.
    if (std::isinf(depth)) return out;
    // Narrow beams leave before the caller's table is looked at, so a table has no effect on them.
    if (choice.model == BeamModel::NARROW) {
        out.factor = std::exp(-depth);
        return out;
    }
    // This precedes the zero-depth shortcut, so a caller's table is consulted even at depth 0. The
    // medium stays -1 on this path.
    if (has_table(choice.table)) {
        const CallerBuildup b = caller_table_factor(choice.table, energy_ev, depth);
        if (b.status != Status::ok) {
            out.status = b.status;
            return out;
        }
        out.buildup = b.factor;
        out.notes |= b.notes;
        out.factor = b.factor * std::exp(-depth);
        return out;
    }
    // A named medium does not take this shortcut, so it is still reported in the result at depth
    // 0.
    if (depth == 0.0 && choice.medium < 0) {
        out.factor = 1.0;
        return out;
    }
    const RayBuildup b = ray_buildup(stretches, n, energy_ev, choice.rule, choice.medium);
    if (!b.ok()) {
        out.status = b.status;
        return out;
    }
    out.buildup = b.factor;
    // Without a named medium, the reported one belongs to the stretch ray_buildup chose, or is -1
    // when it chose none.
    out.medium = choice.medium >= 0 ? choice.medium
                 : b.stretch >= 0   ? stretches[b.stretch].medium.gp_medium
                                    : -1;
    out.notes |= b.notes;
    // The logarithms are combined before the exponential. With ln B = 720 and depth 800 this is
    // exp(-80), whereas the separate factors would be infinity and 0, whose product is NaN.
    out.factor = std::exp(b.ln_factor - depth);
    return out;
}

Layer catalog_layer(const data::CatalogEntry &entry, double density_g_cm3, double thickness_cm) {
    Layer layer{};
    layer.composition = catalog_composition(entry);
    // An infinite density passes this test and is refused later by layer_mean_free_paths.
    layer.density_g_cm3 = density_g_cm3 > 0 ? density_g_cm3 : entry.density_g_cm3;
    layer.thickness_cm = thickness_cm;
    layer.gp_medium = entry.gp_medium;
    return layer;
}

} // namespace rpcalc::shielding
