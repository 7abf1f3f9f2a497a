// The decay inventory of one or more parents and the photon spectrum of the
// decayed mixture, through the library's stateless decay functions.
#pragma once

#include <string>
#include <vector>

#include "nuclide_names.h"
#include "point_dose.h"

namespace rpcalc::cli {

struct ParentAmount {
    NuclideKey key;
    double mass_g;
};

// Output modes of an inventory: the quantity in the cells.
inline constexpr int MODE_MASS = 1;      // g
inline constexpr int MODE_ACTIVITY = 2;  // Bq
inline constexpr int MODE_DOSE_RATE = 3; // at 1 m, the quantity's unit per hour
inline constexpr int MODE_INGESTION = 4; // Sv

// The inventory at a list of times: at(0, j) is the ZAS code of member j
// (1..count; 0 for the fission entry), at(w, 0) the time of point w
// (1..points, in the order asked), at(w, j) the quantity of member j at that
// time. The fission entry, when a member can fission, is the last member:
// its mass is the parent-mass equivalent of the atoms that fissioned, its
// other quantities are 0; fission_atoms[w - 1] are those atoms.
struct Inventory {
    int count = 0;
    int points = 0;
    int fission_member = 0; // 0: no member can fission
    std::vector<double> cells;
    std::vector<double> fission_atoms;
    unsigned dose_notes = 0; // MODE_DOSE_RATE: the library's notes of any member counted
    double at(int w, int j) const { return cells[static_cast<size_t>(w) * (count + 1) + j]; }
};

// Decays the parents together to each of `times` (finite, >= 0, any order).
// MODE_DOSE_RATE gives each member's own rate at 1 m without shield (its
// own lines, in the quantity of `dose`: H*(10) by default, with the
// library's default cut-off), its activity times the library's rate per Bq.
// Throws LibraryError with the status's meaning when the library refuses.
Inventory decay_inventory(const std::vector<ParentAmount> &parents,
                          const std::vector<double> &times, int mode,
                          const DoseSetup &dose = DoseSetup{});

// The grid of a table: points 1 gives t_max alone; 2 gives 0 and t_max; more
// give 0, then t_min growing logarithmically to t_max, or, for t_min 0,
// equal steps from 0 to t_max.
std::vector<double> time_grid(double t_min, double t_max, int points);

// decay_inventory on time_grid(t_min, t_max, points).
Inventory decay_inventory(const std::vector<ParentAmount> &parents, double t_min, double t_max,
                          int points, int mode, const DoseSetup &dose = DoseSetup{});

// The name of member j: its nuclide's, or "fission".
std::string member_name(const Inventory &inventory, int j);

struct SpectrumLine {
    double energy_ev;
    double per_decay; // photons per decay of the mixture
    double per_s;     // photons per second
};

// The gamma and x-ray lines strictly above min_energy_ev of the parents
// decayed to time_s, each nuclide's lines weighted by its activity, equal
// energies merged, ascending, however many there are; total_activity_bq
// receives the mixture's activity at time_s.
std::vector<SpectrumLine> mixture_spectrum(const std::vector<ParentAmount> &parents, double time_s,
                                           double min_energy_ev, double &total_activity_bq);

} // namespace rpcalc::cli
