/*
 * Fetches one nuclide's gamma and x-ray lines from the library and converts them to the tool's own
 * line type. The library is called once for the count and, if there are lines, again to fill a
 * buffer of that size.
 */
#include "photon_lines.h"

#include <string>

#include "cli_error.h"
#include "rpcalc_api.h"

namespace rpcalc::cli {

std::string line_kind_name(LineKind kind) {
    return kind == LineKind::Gamma ? "gamma" : "x-ray";
}

std::vector<PhotonLine> nuclide_lines(const NuclideKey &key, bool gamma, bool xray,
                                      double min_energy_ev) {
    // With neither kind wanted the flags would be 0, so the library is not asked.
    if (!gamma && !xray) return {};
    const rpcalc_nuclide nuclide{key.Z, key.A, key.state};
    const int32_t flags = (gamma ? RPCALC_LINES_GAMMA : 0) | (xray ? RPCALC_LINES_XRAY : 0);
    size_t count = 0;
    rpcalc_status status = rpcalc_nuclide_lines(nuclide, flags, min_energy_ev, nullptr, 0, &count);
    std::vector<rpcalc_nuclide_line> found(count);
    // A capacity error is the expected answer to the null buffer; a nuclide without matching lines
    // gives OK and an empty list.
    if (status == RPCALC_ERROR_CAPACITY)
        status =
            rpcalc_nuclide_lines(nuclide, flags, min_energy_ev, found.data(), found.size(), &count);
    if (status != RPCALC_OK)
        throw LibraryError("lines of " + nuclide_name(key) + ": " + rpcalc_strerror(status),
                           status);
    // Ascending in energy, gamma before x-ray at equal energies.
    std::vector<PhotonLine> lines;
    for (const rpcalc_nuclide_line &line : found)
        lines.push_back({line.energy_ev, line.per_decay,
                         line.line_flag == RPCALC_LINES_GAMMA ? LineKind::Gamma : LineKind::Xray});
    return lines;
}

} // namespace rpcalc::cli
