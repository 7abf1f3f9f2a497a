// A nuclide's photon lines for one call: two arrays of 1000 doubles that the
// single-nuclide line export fills at elements 1..n (16 KB, a call's own).
#pragma once

#include "rpcalc.h"

namespace rpcalc::shielding {

inline constexpr int PHOTON_LIST_SIZE = 1000;

struct PhotonList {
    double energy_ev[PHOTON_LIST_SIZE];
    double intensity[PHOTON_LIST_SIZE]; // photons per decay
};

// Gamma then x-ray lines of (Z, A, state) above the energy floor. Returns n
// (lines at elements 1..n), or a negative code when the key names no nuclide.
// n is capped at the arrays' capacity so that no reader runs past them.
inline int fill_photon_list(PhotonList &list, int Z, int A, int state) {
    const int n = ::GETPHOTONS(list.energy_ev, list.intensity, Z, A, state);
    return n < PHOTON_LIST_SIZE ? n : PHOTON_LIST_SIZE - 1;
}

} // namespace rpcalc::shielding
