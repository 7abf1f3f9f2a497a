/*
 * Runs the library's decay and spectrum calculations for a mixture of parents given in grams. The
 * decay result becomes one flat table: row 0 holds the member codes, column 0 the times, and the
 * other cells one member at one time in the quantity the mode picks. Both calculations call the
 * library twice, first without result buffers to learn the count and then with buffers of that
 * size. They share one static workspace, so they must not run at the same time.
 */
#include "inventory.h"

#include <cmath>
#include <string>

#include "cli_error.h"
#include "rpcalc_api.h"

namespace rpcalc::cli {
namespace {

// The tool runs one calculation at a time: one workspace for all of them.
void *workspace() {
    // Allocated once at the first use. Callers pass rpcalc_workspace_size() as its length, so that
    // value must not change during the run.
    static std::vector<unsigned char> bytes(rpcalc_workspace_size());
    return bytes.data();
}

std::vector<rpcalc_amount> amounts_of(const std::vector<ParentAmount> &parents) {
    std::vector<rpcalc_amount> amounts;
    for (const ParentAmount &p : parents)
        amounts.push_back({{p.key.Z, p.key.A, p.key.state}, RPCALC_UNIT_GRAMS, p.mass_g});
    return amounts;
}

[[noreturn]] void refused(const char *what, rpcalc_status status) {
    throw LibraryError(std::string(what) + ": " + rpcalc_strerror(status) + " (status " +
                           std::to_string(status) + ")",
                       status);
}

double quantity(const rpcalc_quantities &q, int mode, double rate_per_bq) {
    switch (mode) {
    case MODE_MASS:
        return q.grams;
    case MODE_DOSE_RATE:
        return q.becquerels * rate_per_bq;
    case MODE_INGESTION:
        return q.ingestion_sv;
    // Activity is the fallback for any mode not listed.
    default:
        return q.becquerels;
    }
}

} // namespace

Inventory decay_inventory(const std::vector<ParentAmount> &parents,
                          const std::vector<double> &times, int mode, const DoseSetup &dose) {
    const std::vector<rpcalc_amount> initial = amounts_of(parents);
    size_t count = 0;
    rpcalc_status status =
        rpcalc_decay(initial.data(), initial.size(), times.data(), times.size(), 0.0, workspace(),
                     rpcalc_workspace_size(), nullptr, 0, &count, nullptr, 0);
    std::vector<rpcalc_member> members(count);
    // The library orders cells by member and then time, the inventory by time and then member; the
    // loops below transpose them.
    std::vector<rpcalc_quantities> cells(count * times.size());
    if (status == RPCALC_ERROR_CAPACITY)
        status = rpcalc_decay(initial.data(), initial.size(), times.data(), times.size(), 0.0,
                              workspace(), rpcalc_workspace_size(), members.data(), members.size(),
                              &count, cells.data(), cells.size());
    if (status != RPCALC_OK) refused("decay of the mixture", status);

    Inventory inventory;
    inventory.count = static_cast<int>(count);
    inventory.points = static_cast<int>(times.size());
    const size_t columns = count + 1;
    // One row and one column more than the data, for codes and times. Two members at three times
    // take 4 rows of 3, or 12 cells, and the second member at the last time lands at 3 * 3 + 1 + 1
    // = 11, the last cell.
    inventory.cells.assign((times.size() + 1) * columns, 0.0);
    inventory.fission_atoms.assign(times.size(), 0.0);
    for (size_t m = 0; m < count; ++m) {
        const rpcalc_member &member = members[m];
        const bool fission = member.kind == RPCALC_MEMBER_FISSION;
        // Holds the table column, not the index m, because member_name compares it with a column.
        if (fission) inventory.fission_member = static_cast<int>(m + 1);
        // The code packs Z, state and A into one number that a double holds exactly: Cs-137 is
        // 550137 and Ba-137m is 561137. Fission is no nuclide and gets 0.
        inventory.cells[m + 1] =
            fission ? 0.0
                    : member.nuclide.z * 10000.0 + member.nuclide.state * 1000.0 + member.nuclide.a;
        DoseRateResult per_bq;
        // The dose rate is proportional to activity, so it is worked out once per member and
        // scaled for each time. Its notes are kept only if the member is active at one of the
        // times, so an absent member brings no remark.
        if (mode == MODE_DOSE_RATE && !fission) {
            per_bq =
                own_rate_per_bq({member.nuclide.z, member.nuclide.a, member.nuclide.state}, dose);
            for (size_t w = 0; w < times.size(); ++w)
                if (cells[m * times.size() + w].becquerels > 0)
                    inventory.dose_notes |= per_bq.notes;
        }
        for (size_t w = 0; w < times.size(); ++w) {
            const rpcalc_quantities &q = cells[m * times.size() + w];
            // Fission has only a mass to show: the comparison multiplies its grams by 1 in mass
            // mode and by 0 in the others. Its atoms are kept separately in each mode.
            inventory.cells[(w + 1) * columns + m + 1] =
                fission ? q.grams * (mode == MODE_MASS) : quantity(q, mode, per_bq.rate);
            if (fission) inventory.fission_atoms[w] = q.atoms;
        }
    }
    for (size_t w = 0; w < times.size(); ++w)
        inventory.cells[(w + 1) * columns] = times[w];
    return inventory;
}

std::vector<double> time_grid(double t_min, double t_max, int points) {
    std::vector<double> t;
    // A single point is the end time itself, without the zero that starts the longer grids.
    if (points == 1) return {t_max};
    t.push_back(0.0);
    // Two points leave no room for t_min, and the exponent below would divide by zero.
    if (points == 2) {
        t.push_back(t_max);
        return t;
    }
    if (t_min > 0) {
        // After the leading zero, points - 2 equal ratios lead from t_min to t_max. With t_min 1,
        // t_max 100 and 4 points the ratio is 10 and the grid 0, 1, 10, 100.
        const double ratio = std::pow(t_max / t_min, 1.0 / (points - 2));
        t.push_back(t_min);
        for (int w = 3; w <= points; ++w)
            t.push_back(t.back() * ratio);
        t.back() = t_max; // the last point is the time asked, not a rounding of it
        return t;
    }
    // Without a positive t_min the grid is linear: t_max 10 with 5 points gives steps of 2.5. The
    // last point is again set to t_max and not summed.
    const double step = t_max / (points - 1);
    for (int w = 2; w <= points; ++w)
        t.push_back(w == points ? t_max : t.back() + step);
    return t;
}

Inventory decay_inventory(const std::vector<ParentAmount> &parents, double t_min, double t_max,
                          int points, int mode, const DoseSetup &dose) {
    return decay_inventory(parents, time_grid(t_min, t_max, points), mode, dose);
}

std::string member_name(const Inventory &inventory, int j) {
    // Must come before the decoding, since the fission column holds 0 and not a nuclide code.
    if (j == inventory.fission_member) return "fission";
    return zas_name(static_cast<int>(inventory.at(0, j)));
}

std::vector<SpectrumLine> mixture_spectrum(const std::vector<ParentAmount> &parents, double time_s,
                                           double min_energy_ev, double &total_activity_bq) {
    const std::vector<rpcalc_amount> initial = amounts_of(parents);
    size_t count = 0;
    // Sized and filled in two calls like the decay; time_s is the moment the spectrum is taken at,
    // and the total activity comes back through the reference.
    rpcalc_status status = rpcalc_spectrum(initial.data(), initial.size(), time_s, min_energy_ev,
                                           RPCALC_LINES_ALL, workspace(), rpcalc_workspace_size(),
                                           nullptr, 0, &count, &total_activity_bq);
    std::vector<rpcalc_photon_line> lines(count);
    if (status == RPCALC_ERROR_CAPACITY)
        status = rpcalc_spectrum(initial.data(), initial.size(), time_s, min_energy_ev,
                                 RPCALC_LINES_ALL, workspace(), rpcalc_workspace_size(),
                                 lines.data(), lines.size(), &count, &total_activity_bq);
    if (status != RPCALC_OK) refused("photon spectrum of the mixture", status);
    std::vector<SpectrumLine> out;
    for (const rpcalc_photon_line &line : lines)
        out.push_back({line.energy_ev, line.per_decay, line.photons_per_s});
    return out;
}

} // namespace rpcalc::cli
