/*
 * Collects activity-weighted photon lines nuclide by nuclide, then sorts them through an index and
 * merges equal energies. The added lines stay in place, so more can be added after a merge and
 * merged again.
 */
#include "spectra/mixture_lines.h"

#include "spectra/index_sort.h"

namespace rpcalc::spectra {

namespace {

// Must use the same test as append, because the capacity check relies on this count.
int count_above(const data::LineSpan &span, double floor_ev) {
    int n = 0;
    for (int k = 0; k < span.count; ++k)
        if (span.energy_ev[k] > floor_ev) ++n;
    return n;
}

// Has no bounds check of its own; the caller has already made sure of the room. Element 0 stays
// unused.
void append(MixtureLines &lines, const data::LineSpan &span, double floor_ev, double activity_bq) {
    for (int k = 0; k < span.count; ++k) {
        if (!(span.energy_ev[k] > floor_ev)) continue;
        ++lines.count;
        lines.energy_ev[lines.count] = span.energy_ev[k];
        lines.photons_per_s[lines.count] = span.intensity[k] * activity_bq;
    }
}

} // namespace

bool add_nuclide_lines(MixtureLines &lines, int row, bool gamma, bool xray, double floor_ev,
                       double activity_bq) {
    // A count of 0 keeps the loops from touching the null pointers.
    const data::LineSpan none{nullptr, nullptr, 0};
    const data::LineSpan g = gamma ? data::gamma_lines(row) : none;
    const data::LineSpan x = xray ? data::xray_lines(row) : none;
    // Both kinds are counted before either is appended, so a refusal never leaves half a nuclide
    // behind.
    if (count_above(g, floor_ev) + count_above(x, floor_ev) > MIXTURE_MAX_LINES - lines.count)
        return false;
    append(lines, g, floor_ev, activity_bq);
    append(lines, x, floor_ev, activity_bq);
    return true;
}

core::Result<int> merge_lines(MixtureLines &lines) {
    const int n = lines.count;
    if (n == 0) return core::success(0);
    const core::Status sorted = index_sort(lines.energy_ev, lines.index, n);
    if (sorted != core::Status::ok) return core::failure<int>(sorted);
    int m = 0;
    for (int j = 1; j <= n; ++j) {
        const int k = lines.index[j];
        // Sorting makes equal energies neighbours, so comparing with the last merged entry is
        // enough. Energies 500, 300, 500 with rates 2, 1, 4 give 300 with 1 and 500 with 6.
        if (m > 0 && lines.merged_energy_ev[m - 1] == lines.energy_ev[k]) {
            lines.merged_photons_per_s[m - 1] += lines.photons_per_s[k];
            continue;
        }
        lines.merged_energy_ev[m] = lines.energy_ev[k];
        lines.merged_photons_per_s[m] = lines.photons_per_s[k];
        ++m;
    }
    return core::success(m);
}

} // namespace rpcalc::spectra
