// Exports of the buildup table and the Taylor coefficient store.
#include "rpcalc.h"

#include "frame/legacy_codes.h"
#include "shielding/buildup_store.h"
#include "shielding/taylor_store.h"

namespace shielding = rpcalc::shielding;

extern "C" {

// Success is 0. The shared codes used here are -11 for a table too large, -12 for one too small
// and -13 for a factor not above 0.
int LOAD_BUILDUPT(const double *matrix, int depth_count, int energy_count) {
    return rpcalc::frame::legacy_code(
        shielding::load_current_buildup_table(matrix, depth_count, energy_count));
}

double GETBUILDUP(double energy, double depth_mfp) {
    // The buildup_reader set changes one code: an energy not above 0 gives -13.0, while an energy
    // above the table keeps the shared -9.0.
    return rpcalc::frame::legacy_double(
        shielding::current_buildup_table().factor(energy, depth_mfp),
        rpcalc::frame::CodeSet::buildup_reader);
}

int LOAD_TAYLORS(const double *first, const double *second, const double *third,
                 const double *fourth) {
    // A slot out of range gives -11 and too large a count -12, numbers that mean something else in
    // other exports.
    return rpcalc::frame::legacy_code(
        shielding::load_current_taylors(first, second, third, fourth));
}

} // extern "C"

int MathFuncs::MyMathFuncs::LOAD_TAYLORS(const double *first, const double *second,
                                         const double *third, const double *fourth) {
    return ::LOAD_TAYLORS(first, second, third, fourth);
}
