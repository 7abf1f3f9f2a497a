// The decay driver: decays one parent over the stored time grid, merges the
// nuclides met into the inventory store and publishes the whole inventory in
// the caller's result matrix.
#pragma once

#include "core/status.h"
#include "data/nuclide_lookup.h"
#include "decay/inventory_store.h"

namespace rpcalc::inventory {

// Output quantities of the result cells.
inline constexpr int MODE_CLEAR = 0;
inline constexpr int MODE_MASS = 1;      // g
inline constexpr int MODE_ACTIVITY = 2;  // Bq
inline constexpr int MODE_DOSE_RATE = 3; // Sv/h at 1 m
inline constexpr int MODE_INGESTION = 4; // Sv

// A nuclide is listed once its mass exceeds NEGLIGIBLE_AMOUNT_G or its
// activity exceeds NEGLIGIBLE_ACTIVITY_SHARE of the call's initial activity
// (the parent's at 0 s), whichever comes first: the activity share keeps the
// short-lived progeny of small sources, whose masses stay below the mass
// floor while their activities match the parent's.
inline constexpr double NEGLIGIBLE_AMOUNT_G = 1e-25;
inline constexpr double NEGLIGIBLE_ACTIVITY_SHARE = 1e-15;

struct DecayRequest {
    int Z;
    int A;
    int state;
    double amount_g;
    double t_min_s;
    double t_max_s;
    int points;
    int mode;
    // Photon energy floor (eV) of the dose-rate output.
    int floor_ev;
    // What a line the dose rate's absorption table refuses stands for in its
    // sum (the dose exports' codes).
    core::FailureValue failed;
};

// Runs one decay call on store and writes result (MATRIX_CELLS doubles). The
// tree, masses and codes come from table (rows 1..its fission sink row); the
// activity, dose-rate and ingestion outputs query the built-in nuclides by
// the stored codes. The tree is solved in atoms: every published and stored
// amount is the nuclide's own mass, while the balance check and the
// normalisation use the conserved amount (grams of parent material that
// decayed into the nuclide). Returns the number of nuclides held, 0 for the
// clearing mode, or the failure: unknown_nuclide (a key out of range),
// bad_amount, bad_times, bad_points (the checks, in that order of the
// stored settings), settings_changed (the inventory cleared),
// missing_nuclide, tree_too_large (the parent's tree), too_many_nuclides
// (more than the call or the inventory holds; the inventory unchanged),
// balance_failed. Not reentrant: its work areas are static.
core::Result<int> decay_into_inventory(const data::NuclideTableView &table,
                                       decay::InventoryStore &store, const DecayRequest &request,
                                       double *result);

// The ratio that scales a call's amounts so that its first point sums to the
// parent amount (branch percentages need not add up to 100); 1 when the first
// point holds nothing.
double normalisation_ratio(double first_point_sum_g, double amount_g);

} // namespace rpcalc::inventory
