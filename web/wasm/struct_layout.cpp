// The sizes and field offsets of the stateless interface's structs as this
// build lays them out, for the ES module (web/src/rpcalc.mjs), which reads
// and writes the structs in the module's memory by these numbers instead of
// offsets of its own. A field renamed or removed in the header stops this
// file from compiling, so the table cannot drift from the header.
#include <cstddef>
#include <cstdint>

#include "rpcalc_api.h"

namespace {

struct LayoutEntry {
    const char *name; // "rpcalc_layer" (its size) or "rpcalc_layer.thickness_cm"
    int32_t value;    // bytes
};

#define SIZE(type)                                                                                 \
    { #type, static_cast < int32_t>(sizeof(type)) }
#define FIELD(type, field)                                                                         \
    { #type "." #field, static_cast < int32_t>(offsetof(type, field)) }

constexpr LayoutEntry layout[] = {
    SIZE(rpcalc_nuclide),
    FIELD(rpcalc_nuclide, z),
    FIELD(rpcalc_nuclide, a),
    FIELD(rpcalc_nuclide, state),
    SIZE(rpcalc_nuclide_data),
    FIELD(rpcalc_nuclide_data, half_life_s),
    FIELD(rpcalc_nuclide_data, decay_constant_per_s),
    FIELD(rpcalc_nuclide_data, atomic_mass_u),
    FIELD(rpcalc_nuclide_data, ingestion_sv_per_bq),
    FIELD(rpcalc_nuclide_data, branch_count),
    SIZE(rpcalc_branch),
    FIELD(rpcalc_branch, daughter),
    FIELD(rpcalc_branch, daughter_kind),
    FIELD(rpcalc_branch, mode),
    FIELD(rpcalc_branch, fraction),
    SIZE(rpcalc_amount),
    FIELD(rpcalc_amount, nuclide),
    FIELD(rpcalc_amount, unit),
    FIELD(rpcalc_amount, value),
    SIZE(rpcalc_member),
    FIELD(rpcalc_member, nuclide),
    FIELD(rpcalc_member, kind),
    SIZE(rpcalc_quantities),
    FIELD(rpcalc_quantities, atoms),
    FIELD(rpcalc_quantities, grams),
    FIELD(rpcalc_quantities, becquerels),
    FIELD(rpcalc_quantities, rate_per_h),
    FIELD(rpcalc_quantities, ingestion_sv),
    SIZE(rpcalc_photon_line),
    FIELD(rpcalc_photon_line, energy_ev),
    FIELD(rpcalc_photon_line, per_decay),
    FIELD(rpcalc_photon_line, photons_per_s),
    SIZE(rpcalc_nuclide_line),
    FIELD(rpcalc_nuclide_line, energy_ev),
    FIELD(rpcalc_nuclide_line, per_decay),
    FIELD(rpcalc_nuclide_line, line_flag),
    SIZE(rpcalc_material_part),
    FIELD(rpcalc_material_part, row),
    FIELD(rpcalc_material_part, mass_fraction),
    SIZE(rpcalc_material),
    FIELD(rpcalc_material, id),
    FIELD(rpcalc_material, buildup_medium),
    FIELD(rpcalc_material, default_density_g_cm3),
    FIELD(rpcalc_material, key),
    FIELD(rpcalc_material, name),
    FIELD(rpcalc_material, symbol),
    FIELD(rpcalc_material, part_count),
    FIELD(rpcalc_material, parts),
    SIZE(rpcalc_layer),
    FIELD(rpcalc_layer, material),
    FIELD(rpcalc_layer, buildup_medium),
    FIELD(rpcalc_layer, density_g_cm3),
    FIELD(rpcalc_layer, thickness_cm),
    FIELD(rpcalc_layer, part_count),
    FIELD(rpcalc_layer, parts),
    SIZE(rpcalc_dose_options),
    FIELD(rpcalc_dose_options, quantity),
    FIELD(rpcalc_dose_options, beam),
    FIELD(rpcalc_dose_options, buildup_medium),
    FIELD(rpcalc_dose_options, progeny),
    FIELD(rpcalc_dose_options, progeny_limit_s),
    FIELD(rpcalc_dose_options, cutoff_ev),
    FIELD(rpcalc_dose_options, air),
    FIELD(rpcalc_dose_options, buildup_rule),
    SIZE(rpcalc_source_member),
    FIELD(rpcalc_source_member, nuclide),
    FIELD(rpcalc_source_member, activity_ratio),
    SIZE(rpcalc_value),
    FIELD(rpcalc_value, kind),
    FIELD(rpcalc_value, value),
    FIELD(rpcalc_value, unit),
    SIZE(rpcalc_below_result),
    FIELD(rpcalc_below_result, outcome),
    FIELD(rpcalc_below_result, time_s),
    FIELD(rpcalc_below_result, value),
    FIELD(rpcalc_below_result, initial_value),
    FIELD(rpcalc_below_result, threshold),
    FIELD(rpcalc_below_result, peak_time_s),
    FIELD(rpcalc_below_result, peak_value),
    FIELD(rpcalc_below_result, keeper),
    FIELD(rpcalc_below_result, keeper_value),
    FIELD(rpcalc_below_result, steps),
    // limits of the header that size the module's arrays
    {"RPCALC_MAX_BRANCHES", RPCALC_MAX_BRANCHES},
    {"RPCALC_MAX_LAYERS", RPCALC_MAX_LAYERS},
    {"RPCALC_MAX_MATERIAL_PARTS", RPCALC_MAX_MATERIAL_PARTS},
    {"RPCALC_MAX_SOURCE_MEMBERS", RPCALC_MAX_SOURCE_MEMBERS},
    {"RPCALC_MAX_INITIAL", RPCALC_MAX_INITIAL},
    {"RPCALC_NAME_CAPACITY", RPCALC_NAME_CAPACITY},
};

} // namespace

// The table, and its length in *count.
extern "C" RPCALC_API const LayoutEntry *rpcalc_web_layout(size_t *count) {
    *count = sizeof layout / sizeof layout[0];
    return layout;
}
