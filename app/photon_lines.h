// Photon lines of one nuclide, from the library's line lists, with their kind.
#pragma once

#include <string>
#include <vector>

#include "nuclide_names.h"

namespace rpcalc::cli {

enum class LineKind { Gamma, Xray };

struct PhotonLine {
    double energy_ev;
    double intensity; // photons per decay
    LineKind kind;
};

// "gamma" or "x-ray".
std::string line_kind_name(LineKind kind);

// The nuclide's lines strictly above min_energy_ev (the floor passed to the
// library as an argument), gamma and/or x-ray, sorted by
// energy (gamma first among equal energies).
std::vector<PhotonLine> nuclide_lines(const NuclideKey &key, bool gamma, bool xray,
                                      double min_energy_ev);

} // namespace rpcalc::cli
