/*
 * Gives a mixture the buildup parameters of an imaginary element with its equivalent atomic
 * number. At point k of the energy grid, the mixture's ratio R of incoherent attenuation to
 * attenuation without coherent scattering is matched against the tabulated elements, which yields
 * two elements and a weight. Their G-P rows at k are blended with that weight, and an energy
 * between grid points gets one blended row on each side.
 */
#include "shielding/equivalent_z.h"

#include <cmath>
#include <initializer_list>

#include "data/equivalent_z_data.h"
#include "shielding/log_log_table.h"

namespace rpcalc::shielding {
namespace {

using core::Status;

// An element's Z is used as its row in the same tables compton_ratio reads by material row, so
// element and mixture ratios compare directly.
double element_ratio(int element, int k) {
    const int z = data::EQZ_ELEMENTS[element].Z;
    return data::EQZ_INCOHERENT[z][k] / data::EQZ_NO_COHERENT[z][k];
}

// R fixes Z unless it is closer to 1 than the four-digit totals behind some part are precise.
bool ratio_fixes_z(const Composition &composition, int k, double ratio) {
    if (1.0 - ratio >= COMPTON_BAND_SHARE) return true;
    for (int i = 0; i < composition.count; ++i)
        if (!data::EQZ_FROM_PARTIALS[composition.parts[i].row][k]) return false;
    return true;
}

// The elements bracketing z, adjacent in Z, with the weight of the upper one in ln Z.
EquivalentZ bracket_by_z(double z) {
    constexpr int last = data::EQZ_ELEMENT_COUNT - 1;
    if (z <= data::EQZ_ELEMENTS[0].Z) return {z, 0, 0, 0.0, 0u};
    if (z >= data::EQZ_ELEMENTS[last].Z) return {z, last, last, 0.0, 0u};
    int i = 0;
    // The end checks above stop this before the last element; a z equal to an inner element's Z
    // makes that element the upper one, with weight 1.
    while (data::EQZ_ELEMENTS[i + 1].Z < z)
        ++i;
    const double ln_z1 = std::log(static_cast<double>(data::EQZ_ELEMENTS[i].Z));
    const double ln_z2 = std::log(static_cast<double>(data::EQZ_ELEMENTS[i + 1].Z));
    return {z, i, i + 1, (std::log(z) - ln_z1) / (ln_z2 - ln_z1), 0u};
}

// Z_eq where the ratio fixes it: between the first adjacent pair whose ratios bracket it.
EquivalentZ bracket_by_ratio(double ratio, int k) {
    constexpr int last = data::EQZ_ELEMENT_COUNT - 1;
    for (int i = 0; i < last; ++i) {
        const double r1 = element_ratio(i, k);
        const double r2 = element_ratio(i + 1, k);
        // The product is negative with R between the two ratios and 0 with R on one of them,
        // whichever ratio is larger.
        if ((r1 - ratio) * (r2 - ratio) > 0) continue;
        const double z1 = data::EQZ_ELEMENTS[i].Z;
        const double z2 = data::EQZ_ELEMENTS[i + 1].Z;
        // Equal ratios get here only if R equals both; the formula below would then divide 0 by 0.
        if (r1 == r2) return {z1, i, i, 0.0, 0u};
        const double ln_r = std::log(ratio);
        const double ln_r1 = std::log(r1);
        const double ln_r2 = std::log(r2);
        // Z is linear in ln R, and the weight is then taken in ln Z: with Z 10 and 20 at ratios
        // 0.8 and 0.5, R 0.6 gives Z 16.12 and weight 0.69.
        const double z = (z1 * (ln_r2 - ln_r) + z2 * (ln_r - ln_r1)) / (ln_r2 - ln_r1);
        const double w = (std::log(z) - std::log(z1)) / (std::log(z2) - std::log(z1));
        return {z, i, i + 1, w, 0u};
    }
    // No pair brackets it: lighter than every element (the ratio falls with Z) or heavier.
    const bool light = ratio > element_ratio(0, k);
    const int end = light ? 0 : last;
    return {static_cast<double>(data::EQZ_ELEMENTS[end].Z), end, end, 0.0, EQUIVALENT_Z_HELD};
}

} // namespace

// Only the proportions of the mass fractions matter, since their scale cancels in the quotient: 1
// and 3 give the same ratio as 0.25 and 0.75.
core::Result<double> compton_ratio(const Composition &composition, int k) {
    if (k < 0 || k >= data::EQZ_ENERGY_COUNT) return core::failure<double>(Status::bad_grid_index);
    if (composition.count < 1 || composition.count > MAX_MATERIAL_PARTS)
        return core::failure<double>(Status::bad_layer);
    double incoherent = 0.0;
    double attenuation = 0.0;
    for (int i = 0; i < composition.count; ++i) {
        const MaterialPart &p = composition.parts[i];
        // The row range is tested first because the last condition indexes a table with it; the
        // negated comparisons also reject NaN.
        if (p.row < 1 || p.row > data::MATERIAL_ROW_MAX || !(p.mass_fraction >= 0) ||
            !std::isfinite(p.mass_fraction) || !(data::EQZ_NO_COHERENT[p.row][k] > 0))
            return core::failure<double>(Status::bad_layer);
        incoherent += p.mass_fraction * data::EQZ_INCOHERENT[p.row][k];
        attenuation += p.mass_fraction * data::EQZ_NO_COHERENT[p.row][k];
    }
    if (!(attenuation > 0) || !std::isfinite(attenuation))
        return core::failure<double>(Status::bad_layer);
    return core::success(incoherent / attenuation);
}

EquivalentZ equivalent_z(const Composition &composition, int k) {
    const core::Result<double> ratio = compton_ratio(composition, k);
    if (!ratio.ok()) return {0.0, 0, 0, 0.0, 0u, ratio.status};
    if (ratio_fixes_z(composition, k, ratio.value)) return bracket_by_ratio(ratio.value, k);
    // In the Compton band: the Z_eq of the nearest grid energy where R fixes it, lower first.
    for (const int step : {-1, 1}) {
        // With k 10 this tries 9 down to 0 and only then 11 upward, so a distant lower energy wins
        // over a near higher one.
        for (int j = k + step; j >= 0 && j < data::EQZ_ENERGY_COUNT; j += step) {
            // A ratio that fails at j (sums beyond the double range) counts as
            // below every element's: Z_eq held at the heaviest.
            const core::Result<double> at_j = compton_ratio(composition, j);
            const double r = at_j.ok() ? at_j.value : 0.0;
            if (!ratio_fixes_z(composition, j, r)) continue;
            const EquivalentZ found = bracket_by_ratio(r, j);
            EquivalentZ out = bracket_by_z(found.z);
            // bracket_by_z returns no notes, so a Z_eq held at an end element in the search must
            // carry its mark over.
            out.notes = found.notes;
            return out;
        }
    }
    // Never outside it: as light as it gets.
    return {static_cast<double>(data::EQZ_ELEMENTS[0].Z), 0, 0, 0.0, EQUIVALENT_Z_HELD};
}

// On failure row, bracket and notes are left untouched; on success note bits are only added, so
// the caller can collect them over several calls.
core::Status equivalent_gp_row(const Composition &composition, int k, data::GpRow &row,
                               unsigned &notes, int (&bracket)[2]) {
    const EquivalentZ eq = equivalent_z(composition, k);
    if (eq.status != Status::ok) return eq.status;
    const data::EqzSlot &s1 = data::EQZ_ELEMENTS[eq.lower].rows[k];
    const data::EqzSlot &s2 = data::EQZ_ELEMENTS[eq.upper].rows[k];
    const data::GpRow &p1 = data::GP_ROWS[s1.gp_row];
    const data::GpRow &p2 = data::GP_ROWS[s2.gp_row];
    bracket[0] = s1.gp_row;
    bracket[1] = s2.gp_row;
    const double w = eq.weight;
    row = p1;
    row.b = p1.b + w * (p2.b - p1.b);
    row.c = p1.c + w * (p2.c - p1.c);
    row.a = p1.a + w * (p2.a - p1.a);
    row.xk = p1.xk + w * (p2.xk - p1.xk);
    row.d = p1.d + w * (p2.d - p1.d);
    row.ln_e = data::EQZ_LN_E[k];
    row.energy_mev = std::exp(row.ln_e);
    // An upper row of weight 0 adds nothing to the blend, so its marks are ignored; the lower
    // row's marks count at every weight.
    row.suspect = p1.suspect || (w != 0 && p2.suspect);
    if (s1.below_table || (w != 0 && s2.below_table)) notes |= BUILDUP_BELOW_TABLE;
    if (row.suspect) notes |= BUILDUP_SUSPECT_ROW;
    notes |= eq.notes;
    return Status::ok;
}

BuildupAtEnergy equivalent_z_at_energy(const Composition &composition, double energy_ev) {
    BuildupAtEnergy out{};
    out.resolved = true;
    out.bracketed = true;
    if (!(energy_ev > 0) || !std::isfinite(energy_ev)) {
        out.status = Status::energy_not_positive;
        return out;
    }
    constexpr int last = data::EQZ_ENERGY_COUNT - 1;
    const double ln_e = ln_energy_mev(energy_ev);
    // At or beyond an end of the grid that end's row is used alone, with a note only when the
    // energy is strictly outside.
    if (ln_e <= data::EQZ_LN_E[0] || ln_e >= data::EQZ_LN_E[last]) {
        const int k = ln_e <= data::EQZ_LN_E[0] ? 0 : last;
        if (ln_e < data::EQZ_LN_E[0]) out.notes |= BUILDUP_BELOW_TABLE;
        if (ln_e > data::EQZ_LN_E[last]) out.notes |= BUILDUP_ABOVE_TABLE;
        out.status = equivalent_gp_row(composition, k, out.rows[1], out.notes, out.bracket[1]);
        return out;
    }
    int k = 1;
    while (data::EQZ_LN_E[k] < ln_e)
        ++k;
    out.status = equivalent_gp_row(composition, k, out.rows[1], out.notes, out.bracket[1]);
    if (out.status != Status::ok || ln_e == data::EQZ_LN_E[k]) return out;
    out.status = equivalent_gp_row(composition, k - 1, out.rows[0], out.notes, out.bracket[0]);
    // t runs from 0 at k - 1 to 1 at k, linear in ln E: between points at 0.1 and 0.15 MeV, 0.12
    // MeV would give ln 1.2 / ln 1.5 = 0.45.
    out.t = (ln_e - data::EQZ_LN_E[k - 1]) / (data::EQZ_LN_E[k] - data::EQZ_LN_E[k - 1]);
    out.interpolated = true;
    return out;
}

BuildupResult equivalent_z_buildup(const Composition &composition, double energy_ev, double mfp) {
    if (!(energy_ev > 0) || !std::isfinite(energy_ev))
        return failed_buildup(Status::energy_not_positive);
    if (!(mfp >= 0) || !std::isfinite(mfp)) return failed_buildup(Status::depth_out_of_table);
    BuildupAtEnergy b = equivalent_z_at_energy(composition, energy_ev);
    if (b.status != Status::ok) return failed_buildup(b.status);
    unsigned notes = 0u;
    const double ln_b = buildup_ln_at(b, mfp, notes);
    return {std::exp(ln_b), ln_b, notes};
}

} // namespace rpcalc::shielding
