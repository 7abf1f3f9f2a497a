// The photon energy floor set by SETENERGYMIN: a store of the export shims,
// which read it and pass its value to the internal code as an argument.
#pragma once

namespace rpcalc::frame {

// Stores max(floor_ev, 0).
void set_energy_floor(int floor_ev);
int energy_floor();

} // namespace rpcalc::frame
