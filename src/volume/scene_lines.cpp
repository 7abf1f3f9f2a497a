#include "volume/scene_lines.h"

#include <cmath>

#include "core/result_codes.h"
#include "data/nuclide_lookup.h"
#include "dose/dose_quantity.h"

namespace rpcalc::volume {
namespace {

constexpr int BAD_ROW = -2;
constexpr int BAD_INTENSITY = -3;
constexpr int BAD_CUTOFF = -13;
constexpr double MAX_ENERGY_EV = 20e6;

bool is_head_row(int row) {
    if (row < 1 || row >= data::FISSION_SINK) return false;
    const data::NuclideRecord &r = data::record(row);
    return data::find_row(r.Z, r.A, r.state) == row;
}

// Calls take(energy, intensity) for every line of the source in order;
// stops at the first code take returns that is not 0. Returns that code, or
// a code of a malformed source.
template <class Take> int for_each_line(const dose::PhotonSource &source, Take take) {
    if (source.nuclide_count < 0 || source.nuclide_count > dose::MAX_SOURCE_NUCLIDES ||
        source.line_count < 0 ||
        (source.line_count > 0 &&
         (source.line_energy == nullptr || source.line_intensity == nullptr)))
        return BAD_ROW;
    for (int i = 0; i < source.nuclide_count; ++i) {
        const dose::SourceNuclide &n = source.nuclides[i];
        if (!is_head_row(n.row)) return BAD_ROW;
        const data::LineSpan spans[2] = {data::gamma_lines(n.row), data::xray_lines(n.row)};
        for (const data::LineSpan &s : spans)
            for (int k = 0; k < s.count; ++k) {
                const int code = take(s.energy_ev[k], n.activity_ratio * s.intensity[k]);
                if (code != 0) return code;
            }
    }
    for (int k = 0; k < source.line_count; ++k) {
        const int code = take(dose::line_value(source.line_energy, source.line_stride_bytes, k),
                              dose::line_value(source.line_intensity, source.line_stride_bytes, k));
        if (code != 0) return code;
    }
    return 0;
}

// 0 when the line is valid, 1 when it counts too, or a negative code.
int judge(double energy_ev, double intensity, double cutoff_ev) {
    if (!(energy_ev > 0) || !std::isfinite(energy_ev) || energy_ev > MAX_ENERGY_EV)
        return ENERGY_NOT_POSITIVE;
    if (!(intensity >= 0) || !std::isfinite(intensity)) return BAD_INTENSITY;
    return energy_ev > cutoff_ev && intensity > 0 ? 1 : 0;
}

double medium_mu(const shielding::Layer &m, double energy_ev, shielding::MeanFreePathBasis basis,
                 unsigned &notes) {
    const double mu =
        shielding::composition_mass_attenuation(m.composition, energy_ev, basis, notes);
    return mu < 0 ? mu : mu * m.density_g_cm3;
}

} // namespace

int count_scene_lines(const dose::PhotonSource &source, double cutoff_ev) {
    if (!(cutoff_ev >= 0) || !std::isfinite(cutoff_ev)) return BAD_CUTOFF;
    int count = 0;
    const int code = for_each_line(source, [&](double e, double i) {
        const int j = judge(e, i, cutoff_ev);
        if (j < 0) return j;
        count += j;
        return 0;
    });
    return code != 0 ? code : count;
}

int prepare_scene_lines(const Scene &scene, const dose::PhotonSource &source,
                        const dose::DoseSettings &settings, SceneLine *out, int capacity,
                        unsigned &notes) {
    if (!(settings.cutoff_ev >= 0) || !std::isfinite(settings.cutoff_ev)) return BAD_CUTOFF;
    const shielding::MeanFreePathBasis basis = settings.buildup.model == shielding::BeamModel::BROAD
                                                   ? shielding::MeanFreePathBasis::NO_COHERENT
                                                   : shielding::MeanFreePathBasis::TOTAL;
    const data::CatalogEntry *air = shielding::catalog_entry(122);
    const shielding::Layer air_layer = shielding::catalog_layer(*air, air->density_g_cm3, 0.0);
    const bool source_volume = geometry::has_volume(scene.source.body);
    int count = 0;
    const int code = for_each_line(source, [&](double e, double intensity) {
        const int j = judge(e, intensity, settings.cutoff_ev);
        if (j <= 0) return j;
        if (count >= capacity) return -11;
        SceneLine &line = out[count];
        line = SceneLine{};
        line.energy_ev = e;
        line.intensity = intensity;
        for (int q = 0; q < QUANTITY_COUNT; ++q) {
            const core::Result<double> c =
                dose::fluence_to_quantity(static_cast<dose::DoseQuantity>(q), e);
            if (!c.ok()) return ENERGY_NOT_POSITIVE;
            line.per_fluence[q] = c.value;
        }
        for (int b = 0; b < scene.shield_count; ++b) {
            line.mu[b] = medium_mu(scene.shields[b].material, e, basis, notes);
            if (line.mu[b] < 0) return static_cast<int>(line.mu[b]);
        }
        line.mu[source_medium(scene)] =
            source_volume ? medium_mu(scene.source.material, e, basis, notes) : 0.0;
        if (line.mu[source_medium(scene)] < 0)
            return static_cast<int>(line.mu[source_medium(scene)]);
        line.mu[air_medium(scene)] = settings.air ? medium_mu(air_layer, e, basis, notes) : 0.0;
        if (line.mu[air_medium(scene)] < 0) return static_cast<int>(line.mu[air_medium(scene)]);
        ++count;
        return 0;
    });
    return code != 0 ? code : count;
}

} // namespace rpcalc::volume
