#include "inventory/inventory_spectrum.h"

#include <cmath>

#include "data/nuclide_lookup.h"
#include "nuclide/properties.h"
#include "spectra/consolidate.h"
#include "spectra/index_sort.h"

namespace rpcalc::inventory {

using spectra::consolidate;
using spectra::index_sort;

namespace {

// The unmerged lines of the whole inventory, 1-based.
struct WorkList {
    int count;
    double energy_ev[MAX_SPECTRUM_LINES + 1];
    double intensity[MAX_SPECTRUM_LINES + 1];
};

// Appends a nuclide's lines weighted by its activity fraction. Returns false
// when they do not fit.
bool append_lines(WorkList &list, const data::LineSpan &lines, double fraction) {
    if (lines.count > MAX_SPECTRUM_LINES - list.count) return false;
    for (int k = 0; k < lines.count; ++k) {
        ++list.count;
        list.energy_ev[list.count] = lines.energy_ev[k];
        list.intensity[list.count] = lines.intensity[k] * fraction;
    }
    return true;
}

// Activity (Bq) of a stored nuclide; 0 for a key that the activity query does
// not accept (the free neutron, Z 0).
double stored_activity(const data::NuclideKey &key, double amount_g) {
    if (!data::key_in_export_range(key.Z, key.A, key.state)) return 0.0;
    const int row = data::find_row(key.Z, key.A, key.state);
    // inventory_spectrum refuses a code that names no nuclide before asking.
    return row ? nuclide::activity_bq(row, amount_g) : 0.0;
}

// Sorts the work list descending into the caller's arrays, then merges equal
// energies in place. Returns the number of distinct energies.
int sort_and_merge(const WorkList &list, double *energies, double *intensities) {
    const int n = list.count;
    int index[MAX_SPECTRUM_LINES + 1];
    index_sort(list.energy_ev, index, n);
    for (int j = 1; j <= n; ++j) {
        energies[j] = list.energy_ev[index[n + 1 - j]];
        intensities[j] = list.intensity[index[n + 1 - j]];
    }
    int heads[MAX_SPECTRUM_LINES + 1];
    int distances[MAX_SPECTRUM_LINES + 1];
    const int m = consolidate(energies, heads, distances, n);
    for (int k = 2; k <= n; ++k) {
        if (distances[k] > 0) intensities[k - distances[k]] += intensities[k];
    }
    for (int g = 1; g <= m; ++g) {
        energies[g] = energies[heads[g]];
        intensities[g] = intensities[heads[g]];
    }
    return m;
}

} // namespace

core::Result<int> inventory_spectrum(const decay::InventoryStore &store, SpectrumKinds kinds,
                                     double *energies, double *intensities) {
    using core::Status;
    // Without a valid point count there is no last point to weigh (the store
    // holds nuclides only under settings that passed the checks).
    if (store.points < 1 || store.points > decay::MAX_POINTS) return core::success(0);
    const int count = store.count;
    int rows[decay::MAX_STORED + 1];
    double activity[decay::MAX_STORED + 1];
    double total_activity = 0.0;
    for (int i = 1; i <= count; ++i) {
        const data::NuclideKey key = data::decode_zas(static_cast<int>(store.matrix(0, i)));
        rows[i] = data::find_row(key.Z, key.A, key.state);
        if (rows[i] < 1) return core::failure<int>(Status::unknown_nuclide);
        activity[i] = stored_activity(key, store.matrix(store.points, i));
        total_activity += activity[i];
    }
    // Without a finite activity above 0 (nothing radioactive left, or amounts
    // that overflowed) the fractions have no value.
    if (!(total_activity > 0.0) || std::isinf(total_activity)) return core::success(0);

    WorkList list;
    list.count = 0;
    for (int i = 1; i <= count; ++i) {
        const double fraction = activity[i] / total_activity;
        if (!append_lines(list, data::gamma_lines(rows[i]), fraction))
            return core::failure<int>(Status::list_too_long);
        if (kinds == SpectrumKinds::gamma_and_xray &&
            !append_lines(list, data::xray_lines(rows[i]), fraction)) {
            return core::failure<int>(Status::list_too_long);
        }
    }
    if (list.count == 0) return core::success(0);
    return core::success(sort_and_merge(list, energies, intensities));
}

} // namespace rpcalc::inventory
