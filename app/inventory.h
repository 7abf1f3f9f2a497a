// The decay inventory of one or more parents, through DECAY, and the photon
// spectrum of the decayed mixture.
#pragma once

#include <utility>
#include <vector>

#include "nuclide_names.h"

namespace rpcalc::cli {

struct ParentAmount {
    NuclideKey key;
    double mass_g;
};

// DECAY's result: row 0 the ZAS codes, column 0 the times, cells the
// quantity of the output mode.
struct Inventory {
    static constexpr int ROWS = 1001, COLUMNS = 301;
    int count = 0;  // nuclides held
    int points = 0; // time points
    std::vector<double> cells;
    double at(int w, int j) const { return cells[static_cast<size_t>(w) * COLUMNS + j]; }
};

// Empties the library's inventory and decays every parent into it on one
// grid (t_min 0: linear) in output mode 1..4. Throws LibraryError with the
// code's meaning when DECAY refuses a parent.
Inventory decay_inventory(const std::vector<ParentAmount> &parents, double t_min, double t_max,
                          int points, int mode);

struct SpectrumLine {
    double energy_ev;
    double per_decay; // photons per decay of the mixture
};

// The gamma and x-ray lines of the inventory the last decay_inventory left,
// weighted by each nuclide's share of the activity at the last time, equal
// energies merged, ascending. `activities` is that inventory in mode 2. When
// the nuclides carry more lines than the library's inventory spectrum takes
// (999), the same spectrum is merged here from each nuclide's own lines and
// merged_by_tool is set.
std::vector<SpectrumLine> mixture_spectrum(const Inventory &activities, bool &merged_by_tool);

} // namespace rpcalc::cli
