#include "photon_lines.h"

#include <algorithm>
#include <cmath>

#include "library_errors.h"
#include "rpcalc.h"

namespace rpcalc::cli {
namespace {

// Every line list of one nuclide fits in 1000 elements.
constexpr int LINE_CAPACITY = 1000;

void append_lines(std::vector<PhotonLine> &lines, LineKind kind, const NuclideKey &key,
                  double min_energy_ev) {
    std::vector<double> energies(LINE_CAPACITY + 1), intensities(LINE_CAPACITY + 1);
    int n = kind == LineKind::Gamma
                ? GETGAMMA(energies.data(), intensities.data(), key.Z, key.A, key.state)
                : GETXRAYS(energies.data(), intensities.data(), key.Z, key.A, key.state);
    check_result(kind == LineKind::Gamma ? "GETGAMMA" : "GETXRAYS", n);
    for (int i = 1; i <= n; ++i)
        if (energies[i] > min_energy_ev) lines.push_back({energies[i], intensities[i], kind});
}

} // namespace

std::string line_kind_name(LineKind kind) {
    return kind == LineKind::Gamma ? "gamma" : "x-ray";
}

std::vector<PhotonLine> nuclide_lines(const NuclideKey &key, bool gamma, bool xray,
                                      double min_energy_ev) {
    int previous_floor = GETENERGYMIN();
    // The floor is an integer; rounding down keeps every line above the
    // requested minimum, and the exact test below drops the rest.
    SETENERGYMIN(static_cast<int>(std::floor(std::min(min_energy_ev, 2e9))));
    std::vector<PhotonLine> lines;
    try {
        if (gamma) append_lines(lines, LineKind::Gamma, key, min_energy_ev);
        if (xray) append_lines(lines, LineKind::Xray, key, min_energy_ev);
    } catch (...) {
        SETENERGYMIN(previous_floor);
        throw;
    }
    SETENERGYMIN(previous_floor);
    std::stable_sort(lines.begin(), lines.end(), [](const PhotonLine &a, const PhotonLine &b) {
        return a.energy_ev < b.energy_ev;
    });
    return lines;
}

} // namespace rpcalc::cli
