// Dose rate at 1 m and photons per decay from a nuclide's photon lines.
#pragma once

#include "core/status.h"

namespace rpcalc::dose {

// Lines i = 1..count of two 1-based arrays: energy (eV) and photons per decay.
struct LineList {
    const double *energy_ev;
    const double *intensity;
    int count;
};

// Sum over lines above floor_ev of tissue mu_en/rho (cm^2/g) * E (eV) * I; a
// coefficient the table refuses enters the sum as failed(status).
double absorbed_energy_sum(const LineList &lines, int floor_ev, core::FailureValue failed);

// Sv/h at 1 m per Bq; negative_result when negative.
core::Result<double> dose_rate_per_becquerel(const LineList &lines, int floor_ev,
                                             core::FailureValue failed);

// Sv/h at 1 m of activity_bq; negative_result when negative (a negative
// activity, for one).
core::Result<double> dose_rate(const LineList &lines, int floor_ev, double activity_bq,
                               core::FailureValue failed);

// Sum of the intensities of the lines above floor_ev; negative_result when
// negative.
core::Result<double> photons_per_decay(const LineList &lines, int floor_ev);

// The same for the nuclide (Z, A, state) with its lines from the line export
// and the given floor. Key out of range: unknown_nuclide from all three. Key
// that names no nuclide: unknown_nuclide (per becquerel), 0 (the other two).
core::Result<double> nuclide_dose_rate_per_becquerel(int Z, int A, int state, int floor_ev,
                                                     core::FailureValue failed);
core::Result<double> nuclide_dose_rate(int Z, int A, int state, int floor_ev, double activity_bq,
                                       core::FailureValue failed);
core::Result<double> nuclide_photons_per_decay(int Z, int A, int state, int floor_ev);

// What a dose rate takes from the lines, formed once for many activities of
// one nuclide: the absorbed-energy sum times the first conversion factor, in
// the order dose_rate forms it, so that dose_rate_of gives dose_rate's
// result bit for bit. any_lines false: no line, a rate of 0.
struct DoseRateFactor {
    double value;
    bool any_lines;
};
core::Result<DoseRateFactor> nuclide_dose_rate_factor(int Z, int A, int state, int floor_ev,
                                                      core::FailureValue failed);
core::Result<double> dose_rate_of(const DoseRateFactor &factor, double activity_bq);

} // namespace rpcalc::dose
