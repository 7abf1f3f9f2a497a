/*
 * Copies the lines above the floor from the table spans to the caller's 1-based arrays. The count
 * n runs on from one append to the next, so the x-ray lines continue where the gamma lines
 * stopped.
 */
#include "spectra/nuclide_lines.h"

#include "core/above_floor.h"
#include "data/nuclide_lookup.h"

namespace rpcalc::spectra {

namespace {
int append_lines(const data::LineSpan &lines, int floor_ev, double *energies, double *intensities,
                 int n) {
    for (int k = 0; k < lines.count; ++k) {
        if (!above_floor(lines.energy_ev[k], floor_ev)) continue;
        ++n;
        energies[n] = lines.energy_ev[k];
        intensities[n] = lines.intensity[k];
    }
    return n;
}
} // namespace

int nuclide_lines(int row, LineKind kind, int floor_ev, double *energies, double *intensities) {
    int n = 0;
    // LineKind::photons passes both tests and so takes both lists.
    if (kind != LineKind::xray)
        n = append_lines(data::gamma_lines(row), floor_ev, energies, intensities, n);
    if (kind != LineKind::gamma)
        n = append_lines(data::xray_lines(row), floor_ev, energies, intensities, n);
    return n;
}

} // namespace rpcalc::spectra
