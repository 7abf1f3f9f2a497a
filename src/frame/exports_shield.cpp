// Exports of the shield slab: its loader and its readers.
#include "rpcalc.h"

#include "frame/energy_floor.h"
#include "shielding/shield_coefficients.h"
#include "shielding/shield_line_sum.h"
#include "shielding/shield_store.h"

namespace shielding = rpcalc::shielding;

extern "C" {

// Replaces the slab that GETATTEN, PHOTONATTEN, PHOTONENGABS and GETMFP read through
// current_shield(), so their answers depend on the latest load.
int LOAD_SHIELD(const double *a, const double *b) {
    return shielding::load_current_shield(a, b);
}

// The energy floor is fetched anew at each call, so a change to it takes effect without reloading
// the slab.
double GETATTEN(int Z, int A, int state) {
    return shielding::nuclide_shield_line_sum(shielding::current_shield(), Z, A, state,
                                              rpcalc::frame::energy_floor());
}

double PHOTONATTEN(double energy_ev) {
    return shielding::shield_linear_attenuation(shielding::current_shield(), energy_ev);
}

double PHOTONENGABS(double energy_ev) {
    return shielding::shield_energy_absorption(shielding::current_shield(), energy_ev);
}

double GETMFP(double energy_ev) {
    return shielding::shield_mean_free_paths(shielding::current_shield(), energy_ev);
}

} // extern "C"

// The leading :: selects the extern "C" function. Without it the name would find this member
// itself and the call would recurse without end.
double MathFuncs::MyMathFuncs::PHOTONATTEN(double energy_ev) {
    return ::PHOTONATTEN(energy_ev);
}

double MathFuncs::MyMathFuncs::PHOTONENGABS(double energy_ev) {
    return ::PHOTONENGABS(energy_ev);
}

double MathFuncs::MyMathFuncs::GETMFP(double energy_ev) {
    return ::GETMFP(energy_ev);
}
