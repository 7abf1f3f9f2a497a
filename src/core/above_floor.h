// The photon energy floor test: lines at or below the floor are left out of
// the line lists of one nuclide, the shield line sum and the dose estimates.
// The floor's value is passed in by the caller; its store lives with the
// export shims.
#pragma once

namespace rpcalc {

// Keep a line if its energy is strictly above the floor, the floor taken
// exactly as a double.
inline bool above_floor(double energy_ev, int floor_ev) {
    return static_cast<double>(floor_ev) < energy_ev;
}

} // namespace rpcalc
