// Exports of the element and material coefficients and their mixtures.
#include "rpcalc.h"

#include "frame/legacy_codes.h"
#include "shielding/attenuation_lookup.h"
#include "shielding/mixture_coefficient.h"

using rpcalc::frame::legacy_double;
using rpcalc::frame::legacy_value;
using rpcalc::shielding::CoefficientColumn;

extern "C" {

// The coefficient and the failure code share one return value, so a caller has to tell them apart
// by sign: a bad material row comes back as -2.0, an energy below the table as -10.0.
double GETELEM_ATTEN(int row, double energy_ev) {
    return legacy_double(
        rpcalc::shielding::material_coefficient(row, energy_ev, CoefficientColumn::ATTENUATION));
}

double GETELEM_ATTEN_ENG(int row, double energy_ev) {
    return legacy_double(rpcalc::shielding::material_coefficient(
        row, energy_ev, CoefficientColumn::ENERGY_ABSORPTION));
}

// legacy_value is handed down so that a failed component does not have to end the sum: it counts
// with its code, -2.0 for a bad row, in place of a coefficient.
double GETMAT_ATTEN(const int *rows, const double *energies, const double *weights) {
    return legacy_double(rpcalc::shielding::mixture_coefficient(
        rows, energies, weights, CoefficientColumn::ATTENUATION, legacy_value));
}

double GETMAT_ATTEN_ENG(const int *rows, const double *energies, const double *weights) {
    return legacy_double(rpcalc::shielding::mixture_coefficient(
        rows, energies, weights, CoefficientColumn::ENERGY_ABSORPTION, legacy_value));
}

} // extern "C"

double MathFuncs::MyMathFuncs::GETMAT_ATTEN_ENG(const int *rows, const double *energies,
                                                const double *weights) {
    // The leading :: selects the extern "C" function; without it the name would find this member
    // first and call itself without end.
    return ::GETMAT_ATTEN_ENG(rows, energies, weights);
}
