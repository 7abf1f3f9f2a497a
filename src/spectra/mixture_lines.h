// The photon lines of a mixture of any size: every nuclide's lines weighted
// by its activity, sorted by energy and merged, in a caller-owned work area.
#pragma once

#include "core/status.h"
#include "data/nuclide_lookup.h"

namespace rpcalc::spectra {

// Every line of every nuclide of the tables once: the most a mixture can
// hold when each nuclide enters once.
inline constexpr int MIXTURE_MAX_LINES = data::GAMMA_POOL_SIZE + data::XRAY_POOL_SIZE;

// No pointers, no heap; large, so keep it off the stack.
struct MixtureLines {
    int count; // lines added
    // Lines added, 1-based as the index sort takes them.
    double energy_ev[MIXTURE_MAX_LINES + 1];
    double photons_per_s[MIXTURE_MAX_LINES + 1];
    int index[MIXTURE_MAX_LINES + 1];
    // After merge_lines: the distinct energies ascending, 0-based.
    double merged_energy_ev[MIXTURE_MAX_LINES];
    double merged_photons_per_s[MIXTURE_MAX_LINES];
};

inline void clear_lines(MixtureLines &lines) {
    lines.count = 0;
}

// Adds the lines of head row `row` of the chosen kinds whose energy lies
// strictly above floor_ev, each with intensity * activity_bq photons per
// second. Returns false, adding nothing, when they do not fit.
bool add_nuclide_lines(MixtureLines &lines, int row, bool gamma, bool xray, double floor_ev,
                       double activity_bq);

// Sorts the lines added by energy and merges exactly equal energies (their
// photons per second summed) into merged_*[0 .. m - 1]. Returns m, or
// sort_stack_full when the index sort's stack overflowed (it cannot for these
// sizes).
core::Result<int> merge_lines(MixtureLines &lines);

} // namespace rpcalc::spectra
