// A nuclide's photon lines for one call: two arrays of 1000 doubles filled at
// elements 1..n (16 KB, a call's own).
#pragma once

#include "core/status.h"
#include "data/nuclide_lookup.h"
#include "spectra/nuclide_lines.h"

namespace rpcalc::shielding {

inline constexpr int PHOTON_LIST_SIZE = 1000;

struct PhotonList {
    double energy_ev[PHOTON_LIST_SIZE];
    double intensity[PHOTON_LIST_SIZE]; // photons per decay
};

// Gamma then x-ray lines of (Z, A, state) strictly above floor_ev, as the
// single-nuclide line export gives them. Returns n (lines at elements 1..n),
// or unknown_nuclide when the key is out of range or names no nuclide. n is
// capped at the arrays' capacity so that no reader runs past them.
inline core::Result<int> fill_photon_list(PhotonList &list, int Z, int A, int state, int floor_ev) {
    if (!data::key_in_export_range(Z, A, state))
        return core::failure<int>(core::Status::unknown_nuclide);
    const int row = data::find_row(Z, A, state);
    if (!row) return core::failure<int>(core::Status::unknown_nuclide);
    const int n = spectra::nuclide_lines(row, spectra::LineKind::photons, floor_ev, list.energy_ev,
                                         list.intensity);
    return core::success(n < PHOTON_LIST_SIZE ? n : PHOTON_LIST_SIZE - 1);
}

} // namespace rpcalc::shielding
