#include "inventory.h"

#include <map>
#include <string>

#include "cli_error.h"
#include "library_errors.h"
#include "rpcalc.h"

namespace rpcalc::cli {
namespace {

// Every line list, of one nuclide or of the inventory, fits in 1000 elements.
constexpr int LINE_CAPACITY = 1000;

double total_activity_at_end(const Inventory &activities) {
    double total = 0;
    for (int j = 1; j <= activities.count; ++j) {
        double a = activities.at(activities.points, j);
        if (!is_error_code(a) && a > 0) total += a;
    }
    return total;
}

std::vector<SpectrumLine> merged_from_nuclides(const Inventory &activities) {
    double total = total_activity_at_end(activities);
    std::map<double, double> merged;
    for (int j = 1; j <= activities.count; ++j) {
        double a = activities.at(activities.points, j);
        if (is_error_code(a) || a <= 0) continue;
        NuclideKey key = decode_zas(static_cast<int>(activities.at(0, j)));
        std::vector<double> energies(LINE_CAPACITY + 1), intensities(LINE_CAPACITY + 1);
        int n = GETPHOTONS(energies.data(), intensities.data(), key.Z, key.A, key.state);
        check_result("GETPHOTONS", n);
        for (int i = 1; i <= n; ++i)
            merged[energies[i]] += intensities[i] * a / total;
    }
    std::vector<SpectrumLine> lines;
    for (const auto &[energy, per_decay] : merged)
        lines.push_back({energy, per_decay});
    return lines;
}

} // namespace

Inventory decay_inventory(const std::vector<ParentAmount> &parents, double t_min, double t_max,
                          int points, int mode) {
    Inventory inventory;
    inventory.points = points;
    inventory.cells.assign(static_cast<size_t>(Inventory::ROWS) * Inventory::COLUMNS, 0.0);
    RESETMEM();
    for (const ParentAmount &parent : parents) {
        const NuclideKey &k = parent.key;
        int r = DECAY(inventory.cells.data(), k.Z, k.A, k.state, parent.mass_g, t_min, t_max,
                      points, mode);
        // 12, 93 and 98 are failures unless the result row 0 holds that many
        // nuclides (a failing call leaves the matrix all zero).
        bool failed = r < 0 || ((r == 12 || r == 93 || r == 98) && inventory.at(0, r) == 0);
        if (failed) {
            RESETMEM();
            throw LibraryError("DECAY of " + nuclide_name(k) + ": " + describe_result("DECAY", r) +
                                   " (code " + std::to_string(r) + ")",
                               r);
        }
        inventory.count = r;
    }
    return inventory;
}

std::vector<SpectrumLine> mixture_spectrum(const Inventory &activities, bool &merged_by_tool) {
    std::vector<double> energies(LINE_CAPACITY + 1), intensities(LINE_CAPACITY + 1);
    int n = GETPHOTONS(energies.data(), intensities.data(), 0, 0, 0);
    merged_by_tool = n == -9;
    if (merged_by_tool) return merged_from_nuclides(activities);
    check_result("GETPHOTONS (inventory spectrum)", n);
    std::vector<SpectrumLine> lines;
    for (int i = n; i >= 1; --i)
        lines.push_back({energies[i], intensities[i]}); // descending
    return lines;
}

} // namespace rpcalc::cli
