// The built-in G-P coefficient tables of the point-isotropic exposure buildup
// factor (26 media, 0.015..15 MeV, fitted for 0..40 mean free paths).
// Generated into data/generated/buildup_tables.cpp.
#pragma once

#include "data/generated/buildup_sizes.h"

namespace rpcalc::data {

struct GpMedium {
    const char *name; // "water", "iron", "concrete", ...
    int Z;            // 0 for a compound (air, water, concrete)
    int first;        // first row in GP_ROWS
    int count;        // rows, ascending in energy
};

// The coefficients b, c, a, Xk, d of the G-P form at one energy.
struct GpRow {
    double energy_mev;
    double ln_e; // ln(E / 1 MeV)
    double b;    // the buildup factor at 1 mfp
    double c;
    double a;
    double xk;
    double d;
    bool suspect; // listed as a probable copy in the data report
};

extern const GpMedium GP_MEDIA[GP_MEDIUM_COUNT];
extern const GpRow GP_ROWS[GP_ROW_COUNT];

} // namespace rpcalc::data
