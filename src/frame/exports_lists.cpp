// Exports of the list utilities, as plain functions and as static members of
// MathFuncs::MyMathFuncs.
#include "rpcalc.h"

#include "frame/legacy_codes.h"
#include "spectra/consolidate.h"
#include "spectra/index_sort.h"

extern "C" {

int GETIDXTAB(const double *values, int *index, int n) {
    return rpcalc::frame::legacy_code(rpcalc::spectra::index_sort(values, index, n));
}

int LISTCONSOL(const double *values, int *heads, int *distances, int n) {
    return rpcalc::spectra::consolidate(values, heads, distances, n);
}

} // extern "C"

int MathFuncs::MyMathFuncs::GETIDXTAB(const double *values, int *index, int n) {
    return ::GETIDXTAB(values, index, n);
}

int MathFuncs::MyMathFuncs::LISTCONSOL(const double *values, int *heads, int *distances, int n) {
    return ::LISTCONSOL(values, heads, distances, n);
}
