// The photon energy floor: lines at or below it are left out of the line
// lists of one nuclide, the shield line sum and the dose estimates.
#pragma once

namespace rpcalc::frame {

// Stores max(floor_ev, 0).
void set_energy_floor(int floor_ev);
int energy_floor();

// The floor test used everywhere: keep a line if its energy is strictly above
// the floor, the floor taken exactly as a double.
inline bool above_floor(double energy_ev, int floor_ev) {
    return static_cast<double>(floor_ev) < energy_ev;
}

} // namespace rpcalc::frame
