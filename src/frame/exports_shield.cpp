// Exports of the shield slab: its loader and its readers.
#include "rpcalc.h"

#include "frame/energy_floor.h"
#include "frame/legacy_codes.h"
#include "shielding/shield_coefficients.h"
#include "shielding/shield_line_sum.h"
#include "shielding/shield_store.h"

namespace shielding = rpcalc::shielding;
using rpcalc::frame::CodeSet;
using rpcalc::frame::legacy_double;
using rpcalc::frame::legacy_value;

extern "C" {

// Replaces the current shield that the four readers below use; a density not above 0 is reported
// as -11.
int LOAD_SHIELD(const double *a, const double *b) {
    return rpcalc::frame::legacy_int(shielding::load_current_shield(a, b));
}

double GETATTEN(int Z, int A, int state) {
    return legacy_double(shielding::nuclide_shield_line_sum(shielding::current_shield(), Z, A,
                                                            state, rpcalc::frame::energy_floor(),
                                                            legacy_value),
                         CodeSet::shield_readers);
}

double PHOTONATTEN(double energy_ev) {
    // The shared set applies here and in GETMFP, so a missing shield is -11.0, not the -13.0 of
    // GETATTEN and PHOTONENGABS.
    return legacy_double(
        shielding::shield_linear_attenuation(shielding::current_shield(), energy_ev, legacy_value));
}

double PHOTONENGABS(double energy_ev) {
    return legacy_double(
        shielding::shield_energy_absorption(shielding::current_shield(), energy_ev, legacy_value),
        CodeSet::shield_readers);
}

double GETMFP(double energy_ev) {
    return legacy_double(
        shielding::shield_mean_free_paths(shielding::current_shield(), energy_ev, legacy_value));
}

} // extern "C"

double MathFuncs::MyMathFuncs::PHOTONATTEN(double energy_ev) {
    // The :: is needed in these three members to reach the exported function instead of recursing
    // into the member itself.
    return ::PHOTONATTEN(energy_ev);
}

double MathFuncs::MyMathFuncs::PHOTONENGABS(double energy_ev) {
    return ::PHOTONENGABS(energy_ev);
}

double MathFuncs::MyMathFuncs::GETMFP(double energy_ev) {
    return ::GETMFP(energy_ev);
}
