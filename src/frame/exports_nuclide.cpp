// Exports of the nuclide property queries. Each checks the key, finds the
// nuclide's head row and answers from the built-in tables.
#include "rpcalc.h"

#include "data/nuclide_lookup.h"
#include "frame/legacy_codes.h"
#include "nuclide/properties.h"

namespace {

using rpcalc::core::Status;
using rpcalc::frame::legacy_code;

// Head row of a key that every nuclide query accepts, or 0.
int query_row(int Z, int A, int state) {
    // Returning 0 for a key out of range merges it with the lookup's own "not found", so callers
    // need just one test.
    if (!rpcalc::data::key_in_export_range(Z, A, state)) return 0;
    return rpcalc::data::find_row(Z, A, state);
}

} // namespace

extern "C" {

double HALFLIFE(int Z, int A, int state) {
    const int row = query_row(Z, A, state);
    // The conditional converts the int code to double, so an unknown nuclide gives -2.0 in the
    // place of a half-life in seconds. The three queries below follow the same pattern.
    return row ? rpcalc::nuclide::half_life_s(row) : legacy_code(Status::unknown_nuclide);
}

double GETBEQ(int Z, int A, int state, double mass_g) {
    const int row = query_row(Z, A, state);
    return row ? rpcalc::nuclide::activity_bq(row, mass_g) : legacy_code(Status::unknown_nuclide);
}

double GETMASS(int Z, int A, int state, double activity_bq) {
    const int row = query_row(Z, A, state);
    return row ? rpcalc::nuclide::mass_g(row, activity_bq) : legacy_code(Status::unknown_nuclide);
}

double GETTOXIC(int Z, int A, int state, double mass_g) {
    const int row = query_row(Z, A, state);
    return row ? rpcalc::nuclide::ingestion_dose_sv(row, mass_g)
               : legacy_code(Status::unknown_nuclide);
}

// Writes the mode codes and percentages into two parallel arrays and returns how many there are,
// or -2 for an unknown nuclide, in which case neither array is touched.
int GETDECAYMODE(int *codes, double *percents, int Z, int A, int state) {
    const int row = query_row(Z, A, state);
    if (!row) return legacy_code(Status::unknown_nuclide);
    const auto modes = rpcalc::data::decay_modes(row);
    int n = 0;
    for (const rpcalc::data::DecayModeEntry &mode : modes) {
        // The count goes up before the writes, so the lists start at index 1 and element 0 is left
        // alone. Three modes fill elements 1 to 3, which takes arrays of at least four elements.
        ++n;
        codes[n] = mode.code;
        percents[n] = mode.percent;
    }
    return n;
}

double GETDECAYENG(int Z, int A, int state, int selector) {
    const int row = query_row(Z, A, state);
    if (!row) return legacy_code(Status::unknown_nuclide);
    // Selectors 0 to 3 are accepted. A selector of 4 gives -2.0, the same code as an unknown
    // nuclide.
    if (selector < 0 || selector > 3) return legacy_code(Status::bad_selector);
    return rpcalc::data::decay_energy(row, selector);
}

} // extern "C"
