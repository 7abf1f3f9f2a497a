/*
 * Turns a photon source into the table of lines that the dose kernel reads: energy, intensity,
 * dose per fluence and the attenuation coefficient of each ray medium. for_each_line walks the
 * source and judge decides on each line, for counting and preparing alike. Callers count first,
 * reserve that many entries and then prepare with the same cut-off, so that both walks select the
 * same lines.
 */
#include "volume/scene_lines.h"

#include <cmath>

#include "data/nuclide_lookup.h"
#include "dose/dose_quantity.h"

namespace rpcalc::volume {
namespace {

using core::Status;

constexpr double MAX_ENERGY_EV = 20e6;

// Accepts a row only if a lookup by its own Z, A and state leads back to it, so a second row for
// the same nuclide is refused.
bool is_head_row(int row) {
    if (row < 1 || row >= data::FISSION_SINK) return false;
    const data::NuclideRecord &r = data::record(row);
    return data::find_row(r.Z, r.A, r.state) == row;
}

// Calls take(energy, intensity) for every line of the source in order;
// stops at the first status take returns that is not ok. Returns that
// status, or bad_source for a malformed source.
template <class Take> Status for_each_line(const dose::PhotonSource &source, Take take) {
    if (source.nuclide_count < 0 || source.nuclide_count > dose::MAX_SOURCE_NUCLIDES ||
        source.line_count < 0 ||
        (source.line_count > 0 &&
         (source.line_energy == nullptr || source.line_intensity == nullptr)))
        return Status::bad_source;
    // Gamma lines come before X-ray lines within a nuclide, and the caller's own lines follow all
    // nuclides. Rows are checked as they are reached, so take may already have seen lines of
    // earlier nuclides when bad_source is returned.
    for (int i = 0; i < source.nuclide_count; ++i) {
        const dose::SourceNuclide &n = source.nuclides[i];
        if (!is_head_row(n.row)) return Status::bad_source;
        const data::LineSpan spans[2] = {data::gamma_lines(n.row), data::xray_lines(n.row)};
        for (const data::LineSpan &s : spans)
            for (int k = 0; k < s.count; ++k) {
                const Status taken = take(s.energy_ev[k], n.activity_ratio * s.intensity[k]);
                if (taken != Status::ok) return taken;
            }
    }
    for (int k = 0; k < source.line_count; ++k) {
        const Status taken =
            take(dose::line_value(source.line_energy, source.line_stride_bytes, k),
                 dose::line_value(source.line_intensity, source.line_stride_bytes, k));
        if (taken != Status::ok) return taken;
    }
    return Status::ok;
}

// 0 when the line is valid, 1 when it counts too, or energy_not_positive,
// bad_amount (the intensity).
core::Result<int> judge(double energy_ev, double intensity, double cutoff_ev) {
    // Energies above 20 MeV share the status of those that are not positive.
    if (!(energy_ev > 0) || !std::isfinite(energy_ev) || energy_ev > MAX_ENERGY_EV)
        return core::failure<int>(Status::energy_not_positive);
    if (!(intensity >= 0) || !std::isfinite(intensity))
        return core::failure<int>(Status::bad_amount);
    // Validity is tested before the cut-off, so a bad line fails even where it would not count.
    // With a cut-off of 15000 eV, a line at exactly 15000 gives 0 and one at 15001 with positive
    // intensity gives 1.
    return core::success(energy_ev > cutoff_ev && intensity > 0 ? 1 : 0);
}

// mu (1/cm) of a body's material, or a failure of its composition. Stores
// the value (0 on failure) in mu.
Status medium_mu(const shielding::Layer &m, double energy_ev, shielding::MeanFreePathBasis basis,
                 unsigned &notes, double &mu) {
    const core::Result<double> per_mass =
        shielding::composition_mass_attenuation(m.composition, energy_ev, basis, notes);
    // cm^2/g times g/cm^3: 0.06 at a density of 7.8 gives 0.468 per cm.
    mu = per_mass.ok() ? per_mass.value * m.density_g_cm3 : 0.0;
    return per_mass.status;
}

} // namespace

core::Result<int> count_scene_lines(const dose::PhotonSource &source, double cutoff_ev) {
    if (!(cutoff_ev >= 0) || !std::isfinite(cutoff_ev))
        return core::failure<int>(Status::bad_cutoff);
    int count = 0;
    const Status walked = for_each_line(source, [&](double e, double i) {
        const core::Result<int> j = judge(e, i, cutoff_ev);
        // A skipped line adds 0 and still returns ok, so the walk goes on.
        if (j.ok()) count += j.value;
        return j.status;
    });
    return walked != Status::ok ? core::failure<int>(walked) : core::success(count);
}

core::Result<int> prepare_scene_lines(const Scene &scene, const dose::PhotonSource &source,
                                      const dose::DoseSettings &settings, SceneLine *out,
                                      int capacity, unsigned &notes) {
    if (!(settings.cutoff_ev >= 0) || !std::isfinite(settings.cutoff_ev))
        return core::failure<int>(Status::bad_cutoff);
    // Broad-beam depths leave out coherent scattering, narrow-beam depths include it. One basis
    // serves all media, because the kernel adds their depths along a ray.
    const shielding::MeanFreePathBasis basis = settings.buildup.model == shielding::BeamModel::BROAD
                                                   ? shielding::MeanFreePathBasis::NO_COHERENT
                                                   : shielding::MeanFreePathBasis::TOTAL;
    const data::CatalogEntry *air = shielding::catalog_entry(122);
    const shielding::Layer air_layer = shielding::catalog_layer(*air, air->density_g_cm3, 0.0);
    const bool source_volume = geometry::has_volume(scene.source.body);
    int count = 0;
    const Status walked = for_each_line(source, [&](double e, double intensity) {
        const core::Result<int> j = judge(e, intensity, settings.cutoff_ev);
        // One return serves two cases: a failure ends the walk, while a line that does not count
        // has status ok and is passed over.
        if (!j.ok() || j.value == 0) return j.status;
        // Tested before the entry is touched, so nothing is written beyond the capacity.
        if (count >= capacity) return Status::workspace_too_small;
        SceneLine &line = out[count];
        line = SceneLine{};
        line.energy_ev = e;
        line.intensity = intensity;
        for (int q = 0; q < QUANTITY_COUNT; ++q) {
            const core::Result<double> c =
                dose::fluence_to_quantity(static_cast<dose::DoseQuantity>(q), e);
            if (!c.ok()) return c.status;
            line.per_fluence[q] = c.value;
        }
        for (int b = 0; b < scene.shield_count; ++b) {
            const Status s = medium_mu(scene.shields[b].material, e, basis, notes, line.mu[b]);
            if (s != Status::ok) return s;
        }
        // A source without volume has no material to attenuate in, so its coefficient stays 0; the
        // same holds for air when it is switched off.
        line.mu[source_medium(scene)] = 0.0;
        if (source_volume) {
            const Status s =
                medium_mu(scene.source.material, e, basis, notes, line.mu[source_medium(scene)]);
            if (s != Status::ok) return s;
        }
        line.mu[air_medium(scene)] = 0.0;
        if (settings.air) {
            const Status s = medium_mu(air_layer, e, basis, notes, line.mu[air_medium(scene)]);
            if (s != Status::ok) return s;
        }
        // Counted only once complete, so a failure part way leaves the unfinished entry out of the
        // count.
        ++count;
        return Status::ok;
    });
    return walked != Status::ok ? core::failure<int>(walked) : core::success(count);
}

} // namespace rpcalc::volume
