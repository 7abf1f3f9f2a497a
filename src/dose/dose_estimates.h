// Dose rate at 1 m and photons per decay from a nuclide's photon lines.
#pragma once

namespace rpcalc::dose {

// Lines i = 1..count of two 1-based arrays: energy (eV) and photons per decay.
struct LineList {
    const double *energy_ev;
    const double *intensity;
    int count;
};

// Sum over lines above floor_ev of tissue mu_en/rho (cm^2/g) * E (eV) * I; an
// error value of the coefficient enters the sum unchanged.
double absorbed_energy_sum(const LineList &lines, int floor_ev);

// Sv/h at 1 m per Bq; -7 when negative.
double dose_rate_per_becquerel(const LineList &lines, int floor_ev);

// Sv/h at 1 m of activity_bq; -7 when negative (a negative activity, for one).
double dose_rate(const LineList &lines, int floor_ev, double activity_bq);

// Sum of the intensities of the lines above floor_ev; -7 when negative.
double photons_per_decay(const LineList &lines, int floor_ev);

// The same for the nuclide (Z, A, state) with its lines from the line export
// and the given floor. Key out of range: -2 from all three. Key that names
// no nuclide: -2 (per becquerel), 0 (the other two).
double nuclide_dose_rate_per_becquerel(int Z, int A, int state, int floor_ev);
double nuclide_dose_rate(int Z, int A, int state, int floor_ev, double activity_bq);
double nuclide_photons_per_decay(int Z, int A, int state, int floor_ev);

} // namespace rpcalc::dose
