// The photon spectrum of the accumulated decay inventory: every stored
// nuclide's lines weighted by its share of the inventory's activity at the
// last time point, in descending order of energy, equal energies merged.
#pragma once

#include "core/status.h"
#include "decay/inventory_store.h"

namespace rpcalc::inventory {

// Most lines, before merging, that one spectrum takes.
inline constexpr int MAX_SPECTRUM_LINES = 999;

enum class SpectrumKinds { gamma, gamma_and_xray };

// Writes the spectrum of store (which must hold at least one nuclide) to
// energies[1..m] (eV) and intensities[1..m] (photons per decay of the
// mixture); the unmerged sorted list is written first, so both arrays need n +
// 1 elements for the n lines before merging (1000 always suffice). A nuclide
// whose key no activity query accepts (the free neutron) counts with activity
// 0; the energy floor is not applied. Returns m; 0 when there are no lines,
// the total activity is not a finite number above 0 or the stored point count
// names no row (nothing written); unknown_nuclide when a stored code names no
// nuclide; list_too_long when the lines exceed MAX_SPECTRUM_LINES (nothing
// written).
core::Result<int> inventory_spectrum(const decay::InventoryStore &store, SpectrumKinds kinds,
                                     double *energies, double *intensities);

} // namespace rpcalc::inventory
