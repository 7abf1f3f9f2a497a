// Buildup factors of a mixture at its equivalent atomic number.
//
// Rules:
// - At each energy of the G-P grid (the 25 energies 0.015..15 MeV of the
//   elements), R is the ratio of the mixture's incoherent (Compton) attenuation
//   to its attenuation without coherent scattering (photoelectric + incoherent
//   + pair), both summed over its parts by mass fraction, the elements' ratios
//   from the same tables. Z_eq lies between the two G-P elements, adjacent in
//   Z, whose own ratios bracket R (the first such pair in ascending Z where
//   edges make R non-monotone), linear in ln R:
//       Z_eq = (Z1 (ln R2 - ln R) + Z2 (ln R - ln R1)) / (ln R2 - ln R1)
//   and each of the coefficients b, c, a, Xk, d is interpolated linearly in
//   ln Z between those two elements; the G-P form is then evaluated with the
//   interpolated row, its ln B held at most at the larger of the two
//   elements' ln B at the depth (the interpolated c and a can combine into a
//   form that grows past both). Air, water and concrete of the G-P data are
//   no brackets.
// - Up to 0.8 MeV the attenuation without coherent scattering is the sum of
//   the photoelectric and incoherent cross sections of one library
//   (data::EQZ_FROM_PARTIALS); above, and for rows whose stand-in composition
//   does not reproduce their NIST total, it is the four-digit NIST total minus
//   coherent. Where a part's value is of the latter kind and the mixture's
//   non-Compton share 1 - R is below COMPTON_BAND_SHARE (light mixtures above
//   0.8 and up to about 2 MeV), R is closer to 1 than the data are precise
//   and does not fix Z: Z_eq is that of the nearest lower grid energy where R
//   fixes it (the scattered photons are absorbed at lower energies), else of
//   the nearest higher one.
// - R above every element's (a mixture lighter than beryllium) holds Z_eq at
//   beryllium, below every element's at uranium (EQUIVALENT_Z_HELD).
// - Between grid energies ln B is interpolated linearly in ln E, below 15 keV
//   and above 15 MeV the end rows are used, past 40 mfp the G-P continuation,
//   with the notes of gp_buildup.
// Reentrant: reads constant tables only.
#pragma once

#include "shielding/gp_buildup.h"
#include "shielding/material_catalog.h"

namespace rpcalc::shielding {

inline constexpr double COMPTON_BAND_SHARE = 0.01;
// Z_eq held at the lightest or heaviest G-P element.
inline constexpr unsigned EQUIVALENT_Z_HELD = 128u;

struct EquivalentZ {
    double z;      // the equivalent atomic number (0 on error)
    int lower;     // indices into data::EQZ_ELEMENTS of the two elements
    int upper;     // (equal where Z_eq is held at an end)
    double weight; // of the upper element's coefficients, linear in ln Z
    unsigned notes;
    // ok, or bad_layer (a part that is no table row, a negative or non-finite
    // mass fraction, or no attenuation at all), bad_grid_index.
    core::Status status = core::Status::ok;
};

// The ratio R of a composition at grid energy k; failures as EquivalentZ.
core::Result<double> compton_ratio(const Composition &composition, int k);

// Z_eq of a composition at grid energy k (0..data::EQZ_ENERGY_COUNT - 1).
EquivalentZ equivalent_z(const Composition &composition, int k);

// The interpolated coefficient row of a composition at grid energy k; returns
// ok or the failure of equivalent_z. Adds BUILDUP_BELOW_TABLE where an
// element's table starts above the energy, BUILDUP_SUSPECT_ROW,
// EQUIVALENT_Z_HELD to notes.
// bracket receives the GP_ROWS indices of the two elements' rows.
core::Status equivalent_gp_row(const Composition &composition, int k, data::GpRow &row,
                               unsigned &notes, int (&bracket)[2]);

// A composition at a photon energy (eV), resolved for any depth (see
// BuildupAtEnergy): energy_not_positive, or the failure of equivalent_gp_row.
BuildupAtEnergy equivalent_z_at_energy(const Composition &composition, double energy_ev);

// The buildup factor of a composition at a photon energy (eV) and depth (mfp
// without coherent scattering). bad_layer for a composition as above,
// energy_not_positive and depth_out_of_table as gp_buildup.
BuildupResult equivalent_z_buildup(const Composition &composition, double energy_ev, double mfp);

} // namespace rpcalc::shielding
