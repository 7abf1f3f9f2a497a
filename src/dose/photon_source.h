// A photon source for dose-rate calculations: nuclides with activities
// relative to the source's activity (a parent and its progeny), and/or an
// explicit list of photon lines.
#pragma once

namespace rpcalc::dose {

inline constexpr int MAX_SOURCE_NUCLIDES = 64;

struct SourceNuclide {
    int row;               // head row of the nuclide in the built-in tables
    double activity_ratio; // its activity per Bq of the source
};

struct PhotonSource {
    int nuclide_count; // 0..MAX_SOURCE_NUCLIDES
    SourceNuclide nuclides[MAX_SOURCE_NUCLIDES];
    // Extra lines, 0-based, photons per Bq of the source (may be null when
    // line_count is 0).
    const double *line_energy_ev;
    const double *line_intensity;
    int line_count;
};

} // namespace rpcalc::dose
