// Exports of the library frame: version and energy floor.
#include "rpcalc.h"

#include "frame/energy_floor.h"

namespace {
constexpr int INTERFACE_VERSION = 101;
}

extern "C" {

int GETVERSION(void) {
    return INTERFACE_VERSION;
}

int SETENERGYMIN(int floor_ev) {
    rpcalc::frame::set_energy_floor(floor_ev);
    return 0;
}

int GETENERGYMIN(void) {
    return rpcalc::frame::energy_floor();
}

} // extern "C"
