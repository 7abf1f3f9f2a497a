// A photon source for dose-rate calculations: nuclides with activities
// relative to the source's activity (a parent and its progeny), and/or an
// explicit list of photon lines.
#pragma once

#include <cstddef>
#include <cstring>

namespace rpcalc::dose {

inline constexpr int MAX_SOURCE_NUCLIDES = 64;

struct SourceNuclide {
    int row;               // head row of the nuclide in the built-in tables
    double activity_ratio; // its activity per Bq of the source
};

struct PhotonSource {
    int nuclide_count; // 0..MAX_SOURCE_NUCLIDES
    SourceNuclide nuclides[MAX_SOURCE_NUCLIDES];
    // Extra lines k = 0..line_count-1, photons per Bq of the source: the
    // doubles at line_energy + k * line_stride_bytes (eV) and line_intensity
    // + k * line_stride_bytes, so that plain arrays (stride sizeof(double))
    // and arrays of structs can be read in place. May be null when
    // line_count is 0.
    const void *line_energy;
    const void *line_intensity;
    std::size_t line_stride_bytes;
    int line_count;
};

// Sets the extra lines from two plain arrays of count doubles.
inline void set_lines(PhotonSource &source, const double *energy_ev, const double *intensity,
                      int count) {
    source.line_energy = energy_ev;
    source.line_intensity = intensity;
    source.line_stride_bytes = sizeof(double);
    source.line_count = count;
}

// The double at base + k * stride_bytes (copied, so any alignment will do).
inline double line_value(const void *base, std::size_t stride_bytes, int k) {
    double value;
    std::memcpy(&value,
                static_cast<const unsigned char *>(base) +
                    stride_bytes * static_cast<std::size_t>(k),
                sizeof value);
    return value;
}

} // namespace rpcalc::dose
