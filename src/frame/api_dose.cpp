// The stateless interface: materials, buildup factors, progeny and dose rates
// behind layered shields. Thin: checks the arguments, converts the public
// structs, calls the shielding and dose code.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "data/nuclide_lookup.h"
#include "dose/point_source_dose.h"
#include "dose/progeny.h"
#include "frame/api_dose_parts.h"
#include "frame/api_keys.h"
#include "frame/api_status.h"
#include "rpcalc_api.h"
#include "shielding/equivalent_z.h"
#include "shielding/gp_buildup.h"
#include "shielding/layered_shield.h"

// Turns a nuclide or a list of lines into a photon source, and layers and options into a shield
// stack and settings, then asks for dose rates at distances or for the thickness that meets a
// target. Both kinds of source share rates_at and thickness_for, and the conversions are lent to
// the scene functions. For a nuclide the options are read once for the settings and again for the
// progeny, so they are checked before the source is built. Notes reach the caller as raw bits,
// which is why internal and public bits have to agree.
static_assert(rpcalc::dose::KERMA_FROM_LOW_ENERGY_FIT == RPCALC_NOTE_KERMA_FROM_FIT,
              "the internal note bit is the public one");

namespace {

namespace dose = rpcalc::dose;
namespace shielding = rpcalc::shielding;

// The struct is cleared first, so parts past part_count and fields not set here read as zero. The
// parts are worked out by catalog_composition rather than taken from the entry directly.
void fill_material(const rpcalc::data::CatalogEntry &e, rpcalc_material &m) {
    m = rpcalc_material{};
    m.id = e.id;
    m.buildup_medium = e.gp_medium;
    m.default_density_g_cm3 = e.density_g_cm3;
    m.key = e.key;
    m.name = e.name;
    m.symbol = e.symbol;
    const shielding::Composition c = shielding::catalog_composition(e);
    m.part_count = c.count;
    for (int i = 0; i < c.count; ++i)
        m.parts[i] = {c.parts[i].row, 0, c.parts[i].mass_fraction};
}

// The internal layer of a public one, or a status.
rpcalc_status to_layer(const rpcalc_layer &in, shielding::Layer &out) {
    if (in.buildup_medium < RPCALC_BUILDUP_EQUIVALENT_Z ||
        in.buildup_medium >= shielding::gp_medium_count())
        return RPCALC_ERROR_UNKNOWN_MEDIUM;
    if (in.material != 0) {
        const rpcalc::data::CatalogEntry *e = shielding::catalog_entry(in.material);
        if (e == nullptr) return RPCALC_ERROR_UNKNOWN_MATERIAL;
        // Only NaN is refused here. Other densities go to catalog_layer, and the test on the
        // finished layer below sees to it that the result is positive and finite.
        if (std::isnan(in.density_g_cm3)) return RPCALC_ERROR_BAD_LAYER;
        out = shielding::catalog_layer(*e, in.density_g_cm3, in.thickness_cm);
    } else {
        // The part count is bounded before the loop uses it as the index limit for both arrays.
        // Writing !(x > 0) also refuses a NaN density.
        if (in.part_count < 1 || in.part_count > RPCALC_MAX_MATERIAL_PARTS ||
            !(in.density_g_cm3 > 0))
            return RPCALC_ERROR_BAD_LAYER;
        out = shielding::Layer{};
        out.composition.count = in.part_count;
        for (int i = 0; i < in.part_count; ++i)
            out.composition.parts[i] = {in.parts[i].row, in.parts[i].mass_fraction};
        out.density_g_cm3 = in.density_g_cm3;
        out.thickness_cm = in.thickness_cm;
        out.gp_medium = shielding::EQUIVALENT_Z_MEDIUM;
    }
    // The caller's medium wins over the one set above. A value that is neither a medium number nor
    // RPCALC_BUILDUP_EQUIVALENT_Z changes nothing, so a catalog material keeps the medium that
    // catalog_layer gave it.
    if (in.buildup_medium >= 0) out.gp_medium = in.buildup_medium;
    if (in.buildup_medium == RPCALC_BUILDUP_EQUIVALENT_Z)
        out.gp_medium = shielding::EQUIVALENT_Z_MEDIUM;
    // Both branches meet here, so the test also covers a density that catalog_layer supplied. A
    // thickness of zero is allowed, an infinite or NaN one is not.
    if (!(out.density_g_cm3 > 0) || !std::isfinite(out.density_g_cm3) || !(out.thickness_cm >= 0) ||
        !std::isfinite(out.thickness_cm))
        return RPCALC_ERROR_BAD_LAYER;
    // A layer's depth at 1 MeV checks its parts (rows with data, finite fractions).
    unsigned notes = 0;
    if (!shielding::layer_mean_free_paths(out, 1e6, shielding::MeanFreePathBasis::TOTAL, notes)
             .ok())
        return RPCALC_ERROR_BAD_LAYER;
    if (out.gp_medium == shielding::EQUIVALENT_Z_MEDIUM) {
        // Its equivalent Z needs some attenuation (parts not all of fraction 0).
        if (!shielding::compton_ratio(out.composition, 0).ok()) return RPCALC_ERROR_BAD_LAYER;
    } else if (out.gp_medium < 0) {
        // The layer has neither a medium of its own nor one chosen by the caller; naming a medium
        // or the equivalent Z in the request gets past this.
        return RPCALC_ERROR_UNKNOWN_MEDIUM;
    }
    return RPCALC_OK;
}

// An empty stack is valid, and layers may then be NULL. The count is bounded before any layer is
// written, since it limits the index into stack.layers, and stack.count grows only after a layer
// has passed. After a failure the stack is partly filled and must not be used; the callers here
// return the status at once.
rpcalc_status to_stack(const rpcalc_layer *layers, size_t count, shielding::LayerStack &stack) {
    if (count > 0 && layers == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    if (count > shielding::MAX_LAYERS) return RPCALC_ERROR_TOO_LARGE;
    stack = shielding::LayerStack{};
    for (size_t i = 0; i < count; ++i) {
        const rpcalc_status s = to_layer(layers[i], stack.layers[i]);
        if (s != RPCALC_OK) return s;
        ++stack.count;
    }
    return RPCALC_OK;
}

// The default case is reached only for RPCALC_BUILDUP_LARGEST, because to_settings refuses unknown
// codes before it calls this.
shielding::BuildupRule buildup_rule(int32_t rule) {
    switch (rule) {
    case RPCALC_BUILDUP_LAST:
        return shielding::BuildupRule::LAST;
    case RPCALC_BUILDUP_BRODER:
        return shielding::BuildupRule::BRODER;
    default:
        return shielding::BuildupRule::LARGEST;
    }
}

// A caller's struct replaces the defaults as a whole, not field by field. One that is merely
// zeroed asks for buildup medium 0 instead of -1 and for a cutoff of 0, so it is best filled by
// rpcalc_dose_options_default and then changed. When an error is returned, settings may be partly
// written.
rpcalc_status to_settings(const rpcalc_dose_options *options, dose::DoseSettings &settings) {
    rpcalc_dose_options o;
    rpcalc_dose_options_default(&o);
    if (options != nullptr) o = *options;
    // The negated comparisons refuse NaN. An infinite progeny limit passes, whereas the cutoff has
    // to be finite.
    if (o.quantity < RPCALC_AIR_KERMA || o.quantity > RPCALC_TISSUE_KERMA ||
        (o.beam != RPCALC_BEAM_BROAD && o.beam != RPCALC_BEAM_NARROW) ||
        (o.progeny != RPCALC_PROGENY_EQUILIBRIUM && o.progeny != RPCALC_PROGENY_NONE) ||
        !(o.progeny_limit_s >= 0) || !(o.cutoff_ev >= 0) || !std::isfinite(o.cutoff_ev) ||
        (o.air != 0 && o.air != 1) ||
        (o.buildup_rule != RPCALC_BUILDUP_LARGEST && o.buildup_rule != RPCALC_BUILDUP_LAST &&
         o.buildup_rule != RPCALC_BUILDUP_BRODER))
        return RPCALC_ERROR_BAD_OPTIONS;
    if (o.buildup_medium < -1 || o.buildup_medium >= shielding::gp_medium_count())
        return RPCALC_ERROR_UNKNOWN_MEDIUM;
    // The cast takes the public code over unchanged, so the public and internal lists of
    // quantities must keep the same numbers, and the range test above has to come first.
    settings.quantity = static_cast<dose::DoseQuantity>(o.quantity);
    settings.cutoff_ev = o.cutoff_ev;
    settings.air = o.air == 1;
    settings.buildup = {o.beam == RPCALC_BEAM_BROAD ? shielding::BeamModel::BROAD
                                                    : shielding::BeamModel::NARROW,
                        o.buildup_medium, buildup_rule(o.buildup_rule)};
    if (o.buildup_table != nullptr) {
        const rpcalc_buildup_table &t = *o.buildup_table;
        const shielding::CallerBuildupTable table{t.energies_ev, t.depths_mfp, t.factors,
                                                  t.energy_count, t.depth_count};
        // A narrow beam counts no scattered photons, so a buildup table has no use there and the
        // pair is refused instead of the table being ignored.
        if (o.beam != RPCALC_BEAM_BROAD || !shielding::valid_caller_table(table))
            return RPCALC_ERROR_BAD_OPTIONS;
        // This must stay after the assignment to settings.buildup above, which replaces the whole
        // struct and would drop the table.
        settings.buildup.table = table;
    }
    return RPCALC_OK;
}

// The options are read without a check: any progeny code other than RPCALC_PROGENY_NONE, even an
// invalid one, selects the progeny. Callers therefore have to run to_settings first. A row of 0 or
// below is reported as an unknown nuclide before any record is read.
rpcalc_status nuclide_source(rpcalc_nuclide key, const rpcalc_dose_options *options,
                             dose::PhotonSource &source) {
    const int row = rpcalc::frame::api_row(key);
    if (row <= 0) return RPCALC_ERROR_UNKNOWN_NUCLIDE;
    source = dose::PhotonSource{};
    rpcalc_dose_options o;
    rpcalc_dose_options_default(&o);
    if (options != nullptr) o = *options;
    const rpcalc::core::Result<int> n = o.progeny == RPCALC_PROGENY_NONE
                                            ? dose::parent_only(row, source)
                                            : dose::select_progeny(row, o.progeny_limit_s, source);
    return rpcalc::frame::api_status(n.status);
}

// Each distance is computed twice. The first pass looks for failures and gathers the notes, the
// second writes the rates, so a bad distance at the end of the list leaves rates and notes
// untouched. The distances themselves are checked only through the status of source_dose_rate.
// With no distances the call succeeds and reports notes of 0.
rpcalc_status rates_at(const dose::PhotonSource &source, double activity_bq,
                       const double *distances_m, size_t distance_count, const rpcalc_layer *layers,
                       size_t layer_count, const rpcalc_dose_options *options, double *rates,
                       size_t rate_capacity, uint32_t *notes) {
    if (distance_count > 0 && distances_m == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    if (!rpcalc::frame::output_present(rates, rate_capacity)) return RPCALC_ERROR_NULL_ARGUMENT;
    dose::DoseSettings settings{};
    rpcalc_status s = to_settings(options, settings);
    if (s != RPCALC_OK) return s;
    shielding::LayerStack stack;
    s = to_stack(layers, layer_count, stack);
    if (s != RPCALC_OK) return s;
    if (!(activity_bq >= 0) || !std::isfinite(activity_bq)) return RPCALC_ERROR_BAD_AMOUNT;
    if (rate_capacity < distance_count) return RPCALC_ERROR_CAPACITY;
    unsigned all_notes = 0;
    for (size_t i = 0; i < distance_count; ++i) {
        const dose::DoseResult r =
            dose::source_dose_rate(source, activity_bq, distances_m[i], stack, settings);
        if (r.status != rpcalc::core::Status::ok) return rpcalc::frame::api_status(r.status);
        // The notes of all distances are joined into one mask, so a bit says that a remark holds
        // for at least one distance, not for which.
        all_notes |= r.notes;
    }
    for (size_t i = 0; i < distance_count; ++i)
        rates[i] =
            dose::source_dose_rate(source, activity_bq, distances_m[i], stack, settings).rate_per_h;
    if (notes != nullptr) *notes = all_notes;
    return RPCALC_OK;
}

// The layer to be solved is converted like the others, so its thickness_cm still has to be finite
// and not negative although it is the unknown. distance_m and target_per_h go unchecked to
// thickness_for_target, whose status reports a failure. The outputs are written only on success.
rpcalc_status thickness_for(const dose::PhotonSource &source, double activity_bq, double distance_m,
                            const rpcalc_layer *layers, size_t layer_count, size_t solve_layer,
                            double target_per_h, const rpcalc_dose_options *options,
                            double *thickness_cm, double *rate_per_h, uint32_t *notes) {
    if (thickness_cm == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    dose::DoseSettings settings{};
    rpcalc_status s = to_settings(options, settings);
    if (s != RPCALC_OK) return s;
    shielding::LayerStack stack;
    s = to_stack(layers, layer_count, stack);
    if (s != RPCALC_OK) return s;
    // With no layers every index is refused. to_stack has already bounded layer_count by
    // MAX_LAYERS, so the cast of solve_layer to int below does not overflow.
    if (solve_layer >= layer_count) return RPCALC_ERROR_BAD_LAYER;
    if (!(activity_bq >= 0) || !std::isfinite(activity_bq)) return RPCALC_ERROR_BAD_AMOUNT;
    const dose::ThicknessResult r =
        dose::thickness_for_target(source, activity_bq, distance_m, stack,
                                   static_cast<int>(solve_layer), target_per_h, settings);
    if (r.status != rpcalc::core::Status::ok) return rpcalc::frame::api_status(r.status);
    *thickness_cm = r.thickness_cm;
    if (rate_per_h != nullptr) *rate_per_h = r.rate_per_h;
    if (notes != nullptr) *notes = r.notes;
    return RPCALC_OK;
}

// The caller's lines as a source, read in place from the structs.
rpcalc_status line_source(const rpcalc_photon_line *lines, size_t count,
                          dose::PhotonSource &source) {
    if (count > 0 && lines == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    // The source keeps its count as an int, so a larger number would not survive the cast below.
    if (count > static_cast<size_t>(INT32_MAX)) return RPCALC_ERROR_TOO_LARGE;
    source = dose::PhotonSource{};
    if (count == 0) return RPCALC_OK;
    const unsigned char *base = reinterpret_cast<const unsigned char *>(lines);
    // Nothing is copied: line i is read at these addresses plus i times the stride, so the
    // caller's array has to outlive the source. Only the energy and the photons per decay are
    // pointed to; other fields of the struct play no part.
    source.line_energy = base + offsetof(rpcalc_photon_line, energy_ev);
    source.line_intensity = base + offsetof(rpcalc_photon_line, per_decay);
    source.line_stride_bytes = sizeof(rpcalc_photon_line);
    source.line_count = static_cast<int>(count);
    return RPCALC_OK;
}

} // namespace

// The conversions above, for the scene functions (api_scene.cpp).
namespace rpcalc::frame {

// These wrappers give the functions of the unnamed namespace a name that other source files can
// link to, so the scene functions apply the same checks.
rpcalc_status api_layer(const rpcalc_layer &in, shielding::Layer &out) {
    return to_layer(in, out);
}

rpcalc_status api_dose_settings(const rpcalc_dose_options *options, dose::DoseSettings &settings) {
    return to_settings(options, settings);
}

// The options have to pass api_dose_settings first, since the progeny code is not checked on this
// path.
rpcalc_status api_nuclide_source(rpcalc_nuclide key, const rpcalc_dose_options *options,
                                 dose::PhotonSource &source) {
    return nuclide_source(key, options, source);
}

rpcalc_status api_line_source(const rpcalc_photon_line *lines, size_t count,
                              dose::PhotonSource &source) {
    return line_source(lines, count, source);
}

} // namespace rpcalc::frame

extern "C" {

rpcalc_status rpcalc_material_find(const char *name, rpcalc_material *material) {
    if (name == nullptr || material == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    const rpcalc::data::CatalogEntry *e = shielding::find_catalog_entry(name);
    if (e == nullptr) return RPCALC_ERROR_UNKNOWN_MATERIAL;
    fill_material(*e, *material);
    return RPCALC_OK;
}

rpcalc_status rpcalc_material_get(int32_t id, rpcalc_material *material) {
    if (material == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    const rpcalc::data::CatalogEntry *e = shielding::catalog_entry(id);
    if (e == nullptr) return RPCALC_ERROR_UNKNOWN_MATERIAL;
    fill_material(*e, *material);
    return RPCALC_OK;
}

// The size goes into *count even when the array is too small, so a first call with capacity 0
// tells how much room the second one needs.
rpcalc_status rpcalc_material_ids(int32_t *ids, size_t capacity, size_t *count) {
    if (count == nullptr || !rpcalc::frame::output_present(ids, capacity))
        return RPCALC_ERROR_NULL_ARGUMENT;
    const size_t n = static_cast<size_t>(shielding::catalog_size());
    *count = n;
    if (capacity < n) return RPCALC_ERROR_CAPACITY;
    for (size_t i = 0; i < n; ++i)
        ids[i] = shielding::catalog_at(static_cast<int>(i)).id;
    return RPCALC_OK;
}

int32_t rpcalc_buildup_medium_count(void) {
    return shielding::gp_medium_count();
}

const char *rpcalc_buildup_medium_name(int32_t medium) {
    return shielding::gp_medium_name(medium);
}

rpcalc_status rpcalc_buildup_medium_find(const char *name, int32_t *medium) {
    if (name == nullptr || medium == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    const rpcalc::core::Result<int> m = shielding::find_gp_medium(name);
    if (!m.ok()) return rpcalc::frame::api_status(m.status);
    *medium = m.value;
    return RPCALC_OK;
}

rpcalc_status rpcalc_buildup_factor(int32_t medium, double energy_ev, double depth_mfp,
                                    double *factor, uint32_t *notes) {
    if (factor == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    const shielding::BuildupResult b = shielding::gp_buildup(medium, energy_ev, depth_mfp);
    if (!b.ok()) return rpcalc::frame::api_status(b.status);
    // The factor is tested even after a good status, so an infinite or NaN one does not reach the
    // caller, and neither output is written in that case.
    if (!std::isfinite(b.factor)) return RPCALC_ERROR_OVERFLOW;
    *factor = b.factor;
    if (notes != nullptr) *notes = b.notes;
    return RPCALC_OK;
}

// NULL options mean the values set here, because to_settings and nuclide_source both start from
// this function. No line below sets buildup_table, so clearing the struct leaves it null and no
// caller table is used.
void rpcalc_dose_options_default(rpcalc_dose_options *options) {
    if (options == nullptr) return;
    *options = rpcalc_dose_options{};
    options->quantity = RPCALC_AMBIENT_DOSE_EQUIVALENT;
    options->beam = RPCALC_BEAM_BROAD;
    options->buildup_medium = -1;
    options->progeny = RPCALC_PROGENY_EQUILIBRIUM;
    options->progeny_limit_s = dose::DEFAULT_PROGENY_LIMIT_S;
    options->cutoff_ev = dose::DEFAULT_CUTOFF_EV;
    options->air = 0;
    options->buildup_rule = RPCALC_BUILDUP_LARGEST;
}

rpcalc_status rpcalc_progeny(rpcalc_nuclide parent, double limit_s, rpcalc_source_member *members,
                             size_t capacity, size_t *count) {
    if (count == nullptr || !rpcalc::frame::output_present(members, capacity))
        return RPCALC_ERROR_NULL_ARGUMENT;
    const int row = rpcalc::frame::api_row(parent);
    if (row <= 0) return RPCALC_ERROR_UNKNOWN_NUCLIDE;
    dose::PhotonSource source{};
    const rpcalc::core::Result<int> n = dose::select_progeny(row, limit_s, source);
    if (!n.ok()) return rpcalc::frame::api_status(n.status);
    *count = static_cast<size_t>(n.value);
    // The number of members is known only after the selection. It is reported even when the array
    // is too small, and members are written only when all of them fit.
    if (capacity < static_cast<size_t>(n.value)) return RPCALC_ERROR_CAPACITY;
    for (int i = 0; i < n.value; ++i) {
        const rpcalc::data::NuclideRecord &r = rpcalc::data::record(source.nuclides[i].row);
        members[i] =
            rpcalc_source_member{{r.Z, r.A, r.state}, 0, source.nuclides[i].activity_ratio};
    }
    return RPCALC_OK;
}

rpcalc_status rpcalc_dose_rate(rpcalc_nuclide nuclide, double activity_bq,
                               const double *distances_m, size_t distance_count,
                               const rpcalc_layer *layers, size_t layer_count,
                               const rpcalc_dose_options *options, double *rates,
                               size_t rate_capacity, uint32_t *notes) {
    dose::DoseSettings settings{};
    // The converted settings are dropped and made again in rates_at. The check comes first because
    // nuclide_source reads the progeny code unchecked, and it means that bad options are reported
    // ahead of an unknown nuclide.
    const rpcalc_status checked = to_settings(options, settings);
    if (checked != RPCALC_OK) return checked;
    dose::PhotonSource source;
    const rpcalc_status s = nuclide_source(nuclide, options, source);
    if (s != RPCALC_OK) return s;
    return rates_at(source, activity_bq, distances_m, distance_count, layers, layer_count, options,
                    rates, rate_capacity, notes);
}

rpcalc_status rpcalc_dose_thickness(rpcalc_nuclide nuclide, double activity_bq, double distance_m,
                                    const rpcalc_layer *layers, size_t layer_count,
                                    size_t solve_layer, double target_per_h,
                                    const rpcalc_dose_options *options, double *thickness_cm,
                                    double *rate_per_h, uint32_t *notes) {
    dose::DoseSettings settings{};
    const rpcalc_status checked = to_settings(options, settings);
    if (checked != RPCALC_OK) return checked;
    dose::PhotonSource source;
    const rpcalc_status s = nuclide_source(nuclide, options, source);
    if (s != RPCALC_OK) return s;
    return thickness_for(source, activity_bq, distance_m, layers, layer_count, solve_layer,
                         target_per_h, options, thickness_cm, rate_per_h, notes);
}

// line_source does not read the options, so their check can wait for rates_at. The progeny fields
// must still be valid, though they change nothing for given lines. The lines hold photons per
// decay and activity_bq scales them, so the lines of rpcalc_spectrum go with its total becquerels.
rpcalc_status rpcalc_dose_rate_lines(const rpcalc_photon_line *lines, size_t line_count,
                                     double activity_bq, const double *distances_m,
                                     size_t distance_count, const rpcalc_layer *layers,
                                     size_t layer_count, const rpcalc_dose_options *options,
                                     double *rates, size_t rate_capacity, uint32_t *notes) {
    dose::PhotonSource source;
    const rpcalc_status s = line_source(lines, line_count, source);
    if (s != RPCALC_OK) return s;
    return rates_at(source, activity_bq, distances_m, distance_count, layers, layer_count, options,
                    rates, rate_capacity, notes);
}

rpcalc_status rpcalc_dose_thickness_lines(const rpcalc_photon_line *lines, size_t line_count,
                                          double activity_bq, double distance_m,
                                          const rpcalc_layer *layers, size_t layer_count,
                                          size_t solve_layer, double target_per_h,
                                          const rpcalc_dose_options *options, double *thickness_cm,
                                          double *rate_per_h, uint32_t *notes) {
    dose::PhotonSource source;
    // An empty list is no error here: it gives an empty source, and thickness_for_target decides
    // what that means for the target.
    const rpcalc_status s = line_source(lines, line_count, source);
    if (s != RPCALC_OK) return s;
    return thickness_for(source, activity_bq, distance_m, layers, layer_count, solve_layer,
                         target_per_h, options, thickness_cm, rate_per_h, notes);
}

} // extern "C"
