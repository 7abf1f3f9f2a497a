// Exports of the soft-tissue and dry-air absorption coefficients.
#include "rpcalc.h"

#include "frame/legacy_codes.h"
#include "shielding/absorption_coefficients.h"

extern "C" {

double GETABSORB(double energy_ev) {
    return rpcalc::frame::legacy_double(rpcalc::shielding::tissue_absorption(energy_ev));
}

double GETEXPOSURE(double energy_ev) {
    return rpcalc::frame::legacy_double(rpcalc::shielding::air_absorption(energy_ev));
}

} // extern "C"
