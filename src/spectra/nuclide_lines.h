// Line lists of one nuclide: its gamma lines, x-ray lines, or both, above the
// photon energy floor, in table order.
#pragma once

namespace rpcalc::spectra {

enum class LineKind { gamma, xray, photons };

// Writes the lines of head row `row` whose energy lies strictly above
// floor_ev to energies[1..n] and intensities[1..n]; photons gives the gamma
// lines followed by the x-ray lines. Returns n.
int nuclide_lines(int row, LineKind kind, int floor_ev, double *energies, double *intensities);

} // namespace rpcalc::spectra
