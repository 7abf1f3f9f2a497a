/*
 * Sums what the photon lines of a source deliver through a layered shield and scales the sum to an
 * hourly rate; a second entry point searches for the layer thickness that brings that rate down to
 * a target. source_dose_rate checks its inputs, then sends table lines and the caller's extra
 * lines through add_line, which gathers sums, notes and the first failure in one LineSum.
 * thickness_for_target has no dose formula of its own: it calls source_dose_rate on a trial stack
 * in which one layer's thickness varies. Its first call must succeed before layer_overflows reads
 * the source.
 */
#include "dose/point_source_dose.h"

#include <cmath>

#include "data/nuclide_lookup.h"
#include "dose/thickness_bisection.h"

namespace rpcalc::dose {
namespace {

using core::Status;

constexpr double CM_PER_M = 100.0;
constexpr double SECONDS_PER_HOUR = 3600.0;
constexpr double PI = 3.14159265358979323846;
// The thickness search: its largest layer and its relative tolerance.
constexpr double MAX_SEARCH_CM = 1e4;
// Relative to the upper end of the bracket: near 10 cm the search stops once the bracket is at
// most 1e-5 cm wide.
constexpr double SEARCH_TOLERANCE = 1e-6;

// The range test comes first because record(row) is read next. Looking the nuclide up again and
// comparing rows refuses a row that belongs to a nuclide but is not its head.
bool is_head_row(int row) {
    if (row < 1 || row >= data::FISSION_SINK) return false;
    const data::NuclideRecord &r = data::record(row);
    return data::find_row(r.Z, r.A, r.state) == row;
}

// Running totals shared by all lines of one calculation. The first status other than ok stays, and
// later lines are then ignored.
struct LineSum {
    double sum;   // sum of I * T * c_q, quantity cm^2 per decay
    double below; // the same over the lines at or below the cut-off
    unsigned notes;
    Status status;
};

// What a line at or below the cut-off would add; a line the layers cannot
// take adds nothing (it is not counted either way).
void add_below_cutoff(double energy_ev, double intensity, const shielding::LayerStack &stack,
                      const DoseSettings &settings, LineSum &acc) {
    const core::Result<double> c = fluence_to_quantity(settings.quantity, energy_ev);
    if (!c.ok() || !(c.value > 0)) return;
    const shielding::Transmission t =
        shielding::stack_transmission(stack, energy_ev, settings.buildup);
    if (t.status == Status::ok) acc.below += intensity * t.factor * c.value;
}

// Energy and intensity are checked before the cut-off, so a malformed line fails the calculation
// even where it would not have counted.
void add_line(double energy_ev, double intensity, const shielding::LayerStack &stack,
              const DoseSettings &settings, LineSum &acc) {
    if (acc.status != Status::ok) return;
    // Written as a negated comparison so that NaN is refused too.
    if (!(energy_ev > 0) || !std::isfinite(energy_ev)) {
        acc.status = Status::energy_not_positive;
        return;
    }
    if (!(intensity >= 0) || !std::isfinite(intensity)) {
        acc.status = Status::bad_amount;
        return;
    }
    // Leaving here keeps a line of zero intensity from failing the sum through its coefficient or
    // the layers.
    if (intensity == 0) return;
    // A line exactly at the cut-off, say 10 keV with the default, goes to the left-out share.
    if (!(energy_ev > settings.cutoff_ev)) {
        add_below_cutoff(energy_ev, intensity, stack, settings, acc);
        return;
    }
    const core::Result<double> c = fluence_to_quantity(settings.quantity, energy_ev);
    if (!c.ok()) {
        acc.status = c.status;
        return;
    }
    // A line with a zero coefficient leaves no notes, since it adds nothing to the rate.
    if (c.value == 0) return;
    acc.notes |= fluence_to_quantity_notes(settings.quantity, energy_ev);
    const shielding::Transmission t =
        shielding::stack_transmission(stack, energy_ev, settings.buildup);
    if (t.status != Status::ok) {
        acc.status = t.status;
        return;
    }
    acc.notes |= t.notes;
    acc.sum += intensity * t.factor * c.value;
}

// The ratio turns photons per decay of the nuclide into photons per decay of the source. A
// negative or NaN ratio shows up as bad_amount when add_line checks a product with a positive
// intensity.
void add_span(const data::LineSpan &lines, double ratio, const shielding::LayerStack &stack,
              const DoseSettings &settings, LineSum &acc) {
    for (int k = 0; k < lines.count; ++k)
        add_line(lines.energy_ev[k], ratio * lines.intensity[k], stack, settings, acc);
}

// Whether the layer's depth per cm overflows at some energy that counts: its
// mass fractions sum beyond the double range, or mu * rho is infinite at a
// line above the cut-off. Such a layer stops everything at any thickness
// above 0 and nothing at 0, so no thickness meets a target between the two.
bool depth_overflows_at(double energy_ev, const shielding::Layer &layer,
                        const DoseSettings &settings) {
    if (!(energy_ev > settings.cutoff_ev) || !std::isfinite(energy_ev)) return false;
    // With a thickness of 1 cm the mean free paths returned are the depth per cm.
    shielding::Layer per_cm = layer;
    per_cm.thickness_cm = 1.0;
    unsigned notes = 0;
    const shielding::MeanFreePathBasis basis = settings.buildup.model == shielding::BeamModel::BROAD
                                                   ? shielding::MeanFreePathBasis::NO_COHERENT
                                                   : shielding::MeanFreePathBasis::TOTAL;
    const core::Result<double> mfp =
        shielding::layer_mean_free_paths(per_cm, energy_ev, basis, notes);
    // A failed lookup is not counted as an overflow.
    return mfp.ok() && std::isinf(mfp.value);
}

// Lines of zero intensity are passed over, as in add_line. Rows and line pointers are used without
// a check, so the source must have gone through source_dose_rate first.
bool layer_overflows(const PhotonSource &source, const shielding::Layer &layer,
                     const DoseSettings &settings) {
    double fractions = 0.0;
    for (int i = 0; i < layer.composition.count; ++i)
        fractions += layer.composition.parts[i].mass_fraction;
    if (std::isinf(fractions)) return true;
    const auto span_overflows = [&](const data::LineSpan &lines) {
        for (int k = 0; k < lines.count; ++k)
            if (lines.intensity[k] > 0 && depth_overflows_at(lines.energy_ev[k], layer, settings))
                return true;
        return false;
    };
    for (int i = 0; i < source.nuclide_count; ++i) {
        const int row = source.nuclides[i].row;
        if (span_overflows(data::gamma_lines(row)) || span_overflows(data::xray_lines(row)))
            return true;
    }
    for (int k = 0; k < source.line_count; ++k)
        if (line_value(source.line_intensity, source.line_stride_bytes, k) > 0 &&
            depth_overflows_at(line_value(source.line_energy, source.line_stride_bytes, k), layer,
                               settings))
            return true;
    return false;
}

double total_thickness_cm(const shielding::LayerStack &stack) {
    double sum = 0.0;
    for (int i = 0; i < stack.count; ++i)
        sum += stack.layers[i].thickness_cm;
    return sum;
}

} // namespace

DoseSettings default_dose_settings() {
    return {DoseQuantity::AMBIENT_DOSE_EQUIVALENT,
            DEFAULT_CUTOFF_EV,
            false,
            {shielding::BeamModel::BROAD, -1, shielding::BuildupRule::LARGEST}};
}

DoseResult source_dose_rate(const PhotonSource &source, double activity_bq, double distance_m,
                            const shielding::LayerStack &stack, const DoseSettings &settings) {
    if (!(activity_bq >= 0) || !std::isfinite(activity_bq)) return {0.0, 0u, Status::bad_amount};
    if (!(settings.cutoff_ev >= 0) || !std::isfinite(settings.cutoff_ev))
        return {0.0, 0u, Status::bad_cutoff};
    if (stack.count < 0 || stack.count > shielding::MAX_LAYERS) return {0.0, 0u, Status::bad_layer};
    // The product is tested as well as the distance: 1e307 m is finite, but its value in cm is
    // not.
    const double r_cm = distance_m * CM_PER_M;
    if (!(distance_m > 0) || !std::isfinite(r_cm) || total_thickness_cm(stack) > r_cm)
        return {0.0, 0u, Status::bad_distance};
    if (source.nuclide_count < 0 || source.nuclide_count > MAX_SOURCE_NUCLIDES ||
        source.line_count < 0 ||
        (source.line_count > 0 &&
         (source.line_energy == nullptr || source.line_intensity == nullptr)))
        return {0.0, 0u, Status::bad_source};
    shielding::LayerStack path = stack;
    // Air fills what the layers leave: 2 m with 5 cm of layers gives 195 cm. Any air_cm the caller
    // set is replaced, by 0 when air is off.
    path.air_cm = settings.air ? r_cm - total_thickness_cm(stack) : 0.0;
    LineSum acc{0.0, 0.0, 0u, Status::ok};
    for (int i = 0; i < source.nuclide_count; ++i) {
        const SourceNuclide &n = source.nuclides[i];
        if (!is_head_row(n.row)) return {0.0, 0u, Status::bad_source};
        add_span(data::gamma_lines(n.row), n.activity_ratio, path, settings, acc);
        add_span(data::xray_lines(n.row), n.activity_ratio, path, settings, acc);
    }
    for (int k = 0; k < source.line_count; ++k)
        add_line(line_value(source.line_energy, source.line_stride_bytes, k),
                 line_value(source.line_intensity, source.line_stride_bytes, k), path, settings,
                 acc);
    // The partial sum is dropped, but notes gathered before the failure are still returned.
    if (acc.status != Status::ok) return {0.0, acc.notes, acc.status};
    // Multiplying instead of dividing keeps a zero sum valid: with no counted dose, any left-out
    // share above 0 sets the bit. With a sum of 100, 6 below the cut-off sets it and 4 does not.
    if (acc.below > CUTOFF_NOTE_SHARE * acc.sum) acc.notes |= CUTOFF_LEAVES_OUT_MORE;
    // The sum is per decay and in cm^2, so it is spread over a sphere in cm^2, about 125,664 at 1
    // m. A distance so small that its square underflows to 0 gives infinity or NaN, caught by the
    // next test.
    const double rate = activity_bq * acc.sum / (4.0 * PI * r_cm * r_cm) * SECONDS_PER_HOUR;
    if (!std::isfinite(rate)) return {0.0, acc.notes, Status::result_overflow};
    return {rate, acc.notes, Status::ok};
}

ThicknessResult thickness_for_target(const PhotonSource &source, double activity_bq,
                                     double distance_m, const shielding::LayerStack &stack,
                                     int layer, double target_per_h, const DoseSettings &settings) {
    if (layer < 0 || layer >= stack.count) return {0.0, 0.0, 0u, Status::bad_layer};
    // A target of 0 is refused even when the bare rate is 0.
    if (!(target_per_h > 0) || !std::isfinite(target_per_h))
        return {0.0, 0.0, 0u, Status::target_unreachable};
    shielding::LayerStack trial = stack;
    trial.layers[layer].thickness_cm = 0.0;
    const DoseResult bare = source_dose_rate(source, activity_bq, distance_m, trial, settings);
    if (bare.status != Status::ok) return {0.0, 0.0, bare.notes, bare.status};
    // Past this point the rate at thickness 0 is above the target, which the bisection requires of
    // its lower end.
    if (bare.rate_per_h <= target_per_h) return {0.0, bare.rate_per_h, bare.notes, Status::ok};
    // Without this test, such a layer would keep the bisection halving until its step cap.
    if (layer_overflows(source, stack.layers[layer], settings))
        return {0.0, 0.0, 0u, Status::bad_layer};
    // Room for the layer: the search never makes the stack thicker than the
    // distance to the dose point.
    const double room = distance_m * CM_PER_M - total_thickness_cm(trial);
    // At 1 m with 20 cm in the other layers, the search ends at 80 cm. With no room left it is 0,
    // and the unchanged rate is reported as target_unreachable.
    double hi = room < MAX_SEARCH_CM ? room : MAX_SEARCH_CM;
    trial.layers[layer].thickness_cm = hi;
    DoseResult at_hi = source_dose_rate(source, activity_bq, distance_m, trial, settings);
    if (at_hi.status != Status::ok) return {0.0, 0.0, at_hi.notes, at_hi.status};
    if (at_hi.rate_per_h > target_per_h)
        return {hi, at_hi.rate_per_h, at_hi.notes, Status::target_unreachable};
    // Bisection on the thickness; the dose rate falls with it.
    const Bisection<DoseResult> b =
        bisect_thickness(0.0, hi, at_hi, target_per_h, SEARCH_TOLERANCE, [&](double thickness_cm) {
            // Every step rewrites the same trial stack, so only this layer differs between calls.
            trial.layers[layer].thickness_cm = thickness_cm;
            return source_dose_rate(source, activity_bq, distance_m, trial, settings);
        });
    if (!b.found) return {0.0, 0.0, b.at.notes, Status::target_unreachable};
    // A dose-rate failure inside the search comes back with found true, so the status needs its
    // own test.
    if (b.at.status != Status::ok) return {0.0, 0.0, b.at.notes, b.at.status};
    return {b.thickness_cm, b.at.rate_per_h, b.at.notes, Status::ok};
}

} // namespace rpcalc::dose
