/*
 * Adds up the energy that photon lines give to tissue and scales it to a dose rate, or adds their
 * intensities for photons per decay. Functions that take a nuclide check its key, fill a local
 * photon list and pass it on as a LineList, so that both kinds of caller share the same sums. The
 * conversion keeps one order of multiplications and divisions, because another could change the
 * last bits of a result.
 */
#include "dose/dose_estimates.h"

#include "core/above_floor.h"
#include "data/nuclide_lookup.h"
#include "shielding/absorption_coefficients.h"
#include "shielding/photon_list.h"

namespace rpcalc::dose {
namespace {

// 4.5916e-05 * (1 / 1e7) * (1 / 1e6) = 4.5916e-18 turns (cm^2/g) * eV * photons
// into Sv/h at 1 m per Bq: 1.602e-19 J/eV, 0.1 (cm^2/g to m^2/kg), 3600 s/h
// and 1 / (4 pi (1 m)^2). Applied in three steps, in this order.
constexpr double DOSE_FACTOR = 4.5916e-05;
// One line of 1e6 eV and intensity 1 with a coefficient of 0.03 sums to 3e4; DOSE_FACTOR makes it
// 1.37748, this divisor 1.37748e-7 and the second 1.37748e-13 Sv/h per Bq.
constexpr double FIRST_DIVISOR = 1e7;
constexpr double SECOND_DIVISOR = 1e6;

} // namespace

using core::Status;

double absorbed_energy_sum(const LineList &lines, int floor_ev, core::FailureValue failed) {
    double sum = 0.0;
    // The arrays are 1-based, so element 0 is never read, and a count of 0 leaves the sum at 0.
    for (int i = 1; i <= lines.count; ++i) {
        const double e = lines.energy_ev[i];
        if (!above_floor(e, floor_ev)) continue;
        const core::Result<double> mu_en = shielding::tissue_absorption(e);
        // The value of failed(status) replaces the coefficient alone: it is still multiplied by
        // energy and intensity, and the loop goes on to the next line.
        sum += (mu_en.ok() ? mu_en.value : failed(mu_en.status)) * e * lines.intensity[i];
    }
    return sum;
}

core::Result<double> dose_rate_per_becquerel(const LineList &lines, int floor_ev,
                                             core::FailureValue failed) {
    const double d = absorbed_energy_sum(lines, floor_ev, failed) * DOSE_FACTOR / FIRST_DIVISOR;
    if (d < 0) return core::failure<double>(Status::negative_result);
    return core::success(d / SECOND_DIVISOR);
}

core::Result<double> dose_rate(const LineList &lines, int floor_ev, double activity_bq,
                               core::FailureValue failed) {
    return dose_rate_of({absorbed_energy_sum(lines, floor_ev, failed) * DOSE_FACTOR, true},
                        activity_bq);
}

core::Result<double> dose_rate_of(const DoseRateFactor &factor, double activity_bq) {
    // Without lines the activity is not looked at, so even a negative one gives 0 and not
    // negative_result.
    if (!factor.any_lines) return core::success(0.0);
    const double d = factor.value * activity_bq / FIRST_DIVISOR;
    if (d < 0) return core::failure<double>(Status::negative_result);
    return core::success(d / SECOND_DIVISOR);
}

core::Result<double> photons_per_decay(const LineList &lines, int floor_ev) {
    double sum = 0.0;
    for (int i = 1; i <= lines.count; ++i) {
        if (above_floor(lines.energy_ev[i], floor_ev)) sum += lines.intensity[i];
    }
    if (sum < 0) return core::failure<double>(Status::negative_result);
    return core::success(sum);
}

core::Result<double> nuclide_dose_rate_per_becquerel(int Z, int A, int state, int floor_ev,
                                                     core::FailureValue failed) {
    if (!data::key_in_export_range(Z, A, state))
        return core::failure<double>(Status::unknown_nuclide);
    shielding::PhotonList list;
    const core::Result<int> n = shielding::fill_photon_list(list, Z, A, state, floor_ev);
    // A fill that fails passes its status on here, while a count of 0 gives a rate of 0 through
    // the empty sum.
    if (!n.ok()) return core::failure<double>(n.status);
    return dose_rate_per_becquerel({list.energy_ev, list.intensity, n.value}, floor_ev, failed);
}

core::Result<DoseRateFactor> nuclide_dose_rate_factor(int Z, int A, int state, int floor_ev,
                                                      core::FailureValue failed) {
    if (!data::key_in_export_range(Z, A, state))
        return core::failure<DoseRateFactor>(Status::unknown_nuclide);
    shielding::PhotonList list;
    const core::Result<int> n = shielding::fill_photon_list(list, Z, A, state, floor_ev);
    // A failed fill and an empty list both become a factor without lines, so a key out of range is
    // the one failure returned from here.
    if (!n.ok() || n.value <= 0) return core::success(DoseRateFactor{0.0, false});
    const LineList lines{list.energy_ev, list.intensity, n.value};
    return core::success(
        DoseRateFactor{absorbed_energy_sum(lines, floor_ev, failed) * DOSE_FACTOR, true});
}

core::Result<double> nuclide_dose_rate(int Z, int A, int state, int floor_ev, double activity_bq,
                                       core::FailureValue failed) {
    const core::Result<DoseRateFactor> factor =
        nuclide_dose_rate_factor(Z, A, state, floor_ev, failed);
    if (!factor.ok()) return core::failure<double>(factor.status);
    return dose_rate_of(factor.value, activity_bq);
}

core::Result<double> nuclide_photons_per_decay(int Z, int A, int state, int floor_ev) {
    if (!data::key_in_export_range(Z, A, state))
        return core::failure<double>(Status::unknown_nuclide);
    shielding::PhotonList list;
    const core::Result<int> n = shielding::fill_photon_list(list, Z, A, state, floor_ev);
    if (!n.ok() || n.value <= 0) return core::success(0.0);
    return photons_per_decay({list.energy_ev, list.intensity, n.value}, floor_ev);
}

} // namespace rpcalc::dose
