/*
 * Turns photon lines into a dose rate at 1 m or a photon yield per decay. The line-list functions
 * do the sums; the nuclide functions check the key, fill a local photon list and pass it on with
 * the same floor. Negative totals and bad keys come back as result codes in place of a value, so
 * callers must test the sign before using a result.
 */
#include "dose/dose_estimates.h"

#include "core/above_floor.h"
#include "core/result_codes.h"
#include "data/nuclide_lookup.h"
#include "shielding/absorption_coefficients.h"
#include "shielding/photon_list.h"

namespace rpcalc::dose {
namespace {

// 4.5916e-05 * (1 / 1e7) * (1 / 1e6) = 4.5916e-18 turns (cm^2/g) * eV * photons
// into Sv/h at 1 m per Bq: 1.602e-19 J/eV, 0.1 (cm^2/g to m^2/kg), 3600 s/h
// and 1 / (4 pi (1 m)^2). Applied in three steps, in this order.
constexpr double DOSE_FACTOR = 4.5916e-05;
constexpr double FIRST_DIVISOR = 1e7;
constexpr double SECOND_DIVISOR = 1e6;

} // namespace

double absorbed_energy_sum(const LineList &lines, int floor_ev) {
    double sum = 0.0;
    for (int i = 1; i <= lines.count; ++i) {
        const double e = lines.energy_ev[i];
        if (above_floor(e, floor_ev))
            sum += shielding::tissue_absorption(e) * e * lines.intensity[i];
    }
    return sum;
}

double dose_rate_per_becquerel(const LineList &lines, int floor_ev) {
    const double d = absorbed_energy_sum(lines, floor_ev) * DOSE_FACTOR / FIRST_DIVISOR;
    if (d < 0) return NEGATIVE_RESULT;
    return d / SECOND_DIVISOR;
}

// An energy sum of 1e6 at 1e6 Bq gives 1e6 * 4.5916e-5 * 1e6 / 1e7 = 4.5916, then 4.5916e-6 Sv/h
// after the second divisor.
double dose_rate(const LineList &lines, int floor_ev, double activity_bq) {
    const double d =
        absorbed_energy_sum(lines, floor_ev) * DOSE_FACTOR * activity_bq / FIRST_DIVISOR;
    if (d < 0) return NEGATIVE_RESULT;
    return d / SECOND_DIVISOR;
}

double photons_per_decay(const LineList &lines, int floor_ev) {
    double sum = 0.0;
    for (int i = 1; i <= lines.count; ++i) {
        if (above_floor(lines.energy_ev[i], floor_ev)) sum += lines.intensity[i];
    }
    if (sum < 0) return NEGATIVE_RESULT;
    return sum;
}

double nuclide_dose_rate_per_becquerel(int Z, int A, int state, int floor_ev) {
    if (!data::key_in_export_range(Z, A, state)) return BAD_KEY;
    shielding::PhotonList list;
    const int n = shielding::fill_photon_list(list, Z, A, state, floor_ev);
    // A negative count is an error, while a count of 0 goes on and yields 0 from the empty sum.
    if (n < 0) return BAD_KEY;
    return dose_rate_per_becquerel({list.energy_ev, list.intensity, n}, floor_ev);
}

double nuclide_dose_rate(int Z, int A, int state, int floor_ev, double activity_bq) {
    if (!data::key_in_export_range(Z, A, state)) return BAD_KEY;
    shielding::PhotonList list;
    const int n = shielding::fill_photon_list(list, Z, A, state, floor_ev);
    // Errors and empty lists share this exit, so a 0 does not tell an unknown nuclide from one
    // without lines.
    if (n <= 0) return 0.0;
    return dose_rate({list.energy_ev, list.intensity, n}, floor_ev, activity_bq);
}

double nuclide_photons_per_decay(int Z, int A, int state, int floor_ev) {
    if (!data::key_in_export_range(Z, A, state)) return BAD_KEY;
    shielding::PhotonList list;
    const int n = shielding::fill_photon_list(list, Z, A, state, floor_ev);
    // As in nuclide_dose_rate, a negative count becomes 0 and not BAD_KEY.
    if (n <= 0) return 0.0;
    return photons_per_decay({list.energy_ev, list.intensity, n}, floor_ev);
}

} // namespace rpcalc::dose
