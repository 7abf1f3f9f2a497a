// The stateless interface: decay of a mixture and its photon spectrum, on the
// caller's workspace.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "data/nuclide_lookup.h"
#include "decay/mixture_decay.h"
#include "frame/api_keys.h"
#include "frame/api_mixture.h"
#include "frame/api_status.h"
#include "frame/api_workspace.h"
#include "frame/kept_dose_rates.h"
#include "nuclide/amounts.h"
#include "rpcalc_api.h"
#include "spectra/mixture_lines.h"

namespace {

using rpcalc::frame::ApiWorkspace;
using rpcalc::frame::check_mixture;
using rpcalc::frame::list_members;

// Decays a mixture of nuclides in memory the caller owns and gives back either amounts at several
// times or one photon spectrum at a single time. Both entry points place the workspace, check the
// mixture into it, list the members and let decay_mixture write atoms, which are then turned into
// activities. Each step reads what the one before left in the workspace, so a failed step ends the
// call. Cells are filled through pointers to double with a fixed stride, which is why their layout
// is pinned down here.
static_assert(sizeof(rpcalc_quantities) == 5 * sizeof(double), "cells are five doubles");
static_assert(offsetof(rpcalc_quantities, grams) == sizeof(double));
// Five doubles lead from one cell to the next: counted from the first cell's atoms, the atoms of
// cell i lie at 5 * i, and the same stride carries the grams pointer along.
constexpr std::size_t CELL_STRIDE = sizeof(rpcalc_quantities) / sizeof(double);
static_assert(RPCALC_MAX_INITIAL <= rpcalc::decay::MIXTURE_MAX_PARENTS,
              "every initial amount the interface takes fits the mixture");

// All bits of a double but its sign.
constexpr std::uint64_t MAGNITUDE_BITS = ~(std::uint64_t{1} << 63);

// The fission sink is a member of the mixture but has no nuclide key, so the code below leaves it
// out of activity, dose and photon lines.
bool is_fission_row(int row) {
    return row == rpcalc::data::builtin_table().fission_sink_row;
}

// The quantities of every cell from the atoms (and the fission entry's grams)
// already written. False when a value is not finite.
bool fill_quantities(ApiWorkspace &ws, int members, size_t time_count, double floor_ev,
                     rpcalc_quantities *cells) {
    // Member m owns the time_count cells from m * time_count on, the order in which the atoms were
    // written. A value that is not finite does not stop the loops, so all cells are filled
    // whatever the result.
    bool finite = true;
    for (int m = 0; m < members; ++m) {
        const int row = rpcalc::decay::mixture_member_row(ws.mixture, m);
        rpcalc_quantities *member = cells + static_cast<size_t>(m) * time_count;
        if (is_fission_row(row)) {
            for (size_t t = 0; t < time_count; ++t) {
                rpcalc_quantities &q = member[t];
                // The grams of this entry came from decay_mixture along with the atoms, so they
                // are only checked here and must not be overwritten.
                q.becquerels = q.rate_per_h = q.ingestion_sv = 0.0;
                finite = finite && std::isfinite(q.atoms) && std::isfinite(q.grams);
            }
            continue;
        }
        // The member's factors once: grams_of_atoms and becquerels_of_atoms
        // multiply the atoms by them, so each cell gets the same numbers.
        const double per_bq = rpcalc::frame::kept_dose_rate_per_bq(ws.dose_rates, row, floor_ev);
        const double coefficient = rpcalc::data::record(row).ingestion_sv_per_bq;
        const double grams_per_atom = rpcalc::nuclide::grams_of_atoms(row, 1.0);
        const double becquerels_per_atom = rpcalc::nuclide::becquerels_of_atoms(row, 1.0);
        // The largest magnitude of the member's atoms, as the bits of the
        // magnitudes, whose order as integers is that of the numbers, with
        // every NaN above infinity.
        std::uint64_t most_bits = 0;
        for (size_t t = 0; t < time_count; ++t) {
            rpcalc_quantities &q = member[t];
            const double atoms = q.atoms;
            q.grams = atoms * grams_per_atom;
            q.becquerels = atoms * becquerels_per_atom;
            q.rate_per_h = q.becquerels * per_bq;
            q.ingestion_sv = q.becquerels * coefficient;
            // Clearing the sign bit makes -2.0 and 2.0 give the same bits, so a negative amount
            // counts by its size. A NaN at any time wins the maximum and then fails the test on
            // most_atoms below.
            most_bits = std::max(most_bits, std::bit_cast<std::uint64_t>(atoms) & MAGNITUDE_BITS);
        }
        // Every value is the atoms times the same factors in the same order,
        // and rounding keeps the order of magnitudes: the values of every
        // cell are finite where those of the cell with the most atoms are.
        const double most_atoms = std::bit_cast<double>(most_bits);
        const double becquerels = most_atoms * becquerels_per_atom;
        // The sign of per_bq needs its own test, as a negative rate per becquerel would give
        // finite products and pass the others. A NaN fails it too, since NaN >= 0 is false.
        finite = finite && per_bq >= 0 && std::isfinite(most_atoms) &&
                 std::isfinite(most_atoms * grams_per_atom) && std::isfinite(becquerels) &&
                 std::isfinite(becquerels * per_bq) && std::isfinite(becquerels * coefficient);
    }
    return finite;
}

} // namespace

extern "C" {

size_t rpcalc_workspace_size(void) {
    return rpcalc::frame::WORKSPACE_BYTES;
}

rpcalc_status rpcalc_decay(const rpcalc_amount *initial, size_t initial_count,
                           const double *times_s, size_t time_count, double energy_floor_ev,
                           void *workspace, size_t workspace_size, rpcalc_member *members,
                           size_t member_capacity, size_t *member_count, rpcalc_quantities *cells,
                           size_t cell_capacity) {
    using rpcalc::frame::output_present;
    if (member_count == nullptr || (initial == nullptr && initial_count > 0) ||
        (times_s == nullptr && time_count > 0) || !output_present(members, member_capacity) ||
        !output_present(cells, cell_capacity))
        return RPCALC_ERROR_NULL_ARGUMENT;
    ApiWorkspace *ws = rpcalc::frame::place_workspace(workspace, workspace_size);
    rpcalc_status status =
        check_mixture(initial, initial_count, times_s, time_count, energy_floor_ev, ws);
    // The status has to be tested before *ws is used, because the pointer from place_workspace
    // goes to check_mixture as it came.
    if (status != RPCALC_OK) return status;
    int count = 0;
    status = list_members(*ws, initial_count, count);
    if (status != RPCALC_OK) return status;
    const size_t needed = static_cast<size_t>(count);
    // Dividing the capacity avoids needed * time_count, which could wrap around in size_t. With 3
    // members and 4 times, 11 cells give 11 / 4 = 2 and are refused, while 12 give 3 and pass. The
    // count is reported with the error so that the caller can size the arrays and call again.
    if (needed > member_capacity || (time_count > 0 && needed > cell_capacity / time_count)) {
        *member_count = needed;
        return RPCALC_ERROR_CAPACITY;
    }
    // Without times or members there are no cells (and cells may be NULL).
    if (time_count > 0 && count > 0) {
        // A negative index means that the mixture has no fission entry, and decay_mixture then
        // gets a null pointer for the grams.
        const int fission = rpcalc::decay::mixture_fission_member(ws->mixture);
        double *fission_grams =
            fission >= 0 ? &cells[static_cast<size_t>(fission) * time_count].grams : nullptr;
        if (rpcalc::decay::decay_mixture(rpcalc::data::builtin_table(), ws->mixture, times_s,
                                         time_count, &cells[0].atoms, fission_grams,
                                         CELL_STRIDE) != rpcalc::core::Status::ok)
            return RPCALC_ERROR_INTERNAL;
        if (!fill_quantities(*ws, count, time_count, energy_floor_ev, cells))
            return RPCALC_ERROR_OVERFLOW;
    }
    for (int m = 0; m < count; ++m) {
        const int row = rpcalc::decay::mixture_member_row(ws->mixture, m);
        const rpcalc::data::NuclideRecord &r = rpcalc::data::record(row);
        // The fission entry gets an all-zero key and is told apart by its kind, so callers must
        // look at the kind before the key.
        members[m] = is_fission_row(row)
                         ? rpcalc_member{{0, 0, 0}, RPCALC_MEMBER_FISSION}
                         : rpcalc_member{{r.Z, r.A, r.state}, RPCALC_MEMBER_NUCLIDE};
    }
    *member_count = needed;
    return RPCALC_OK;
}

rpcalc_status rpcalc_spectrum(const rpcalc_amount *initial, size_t initial_count, double time_s,
                              double energy_floor_ev, int32_t line_flags, void *workspace,
                              size_t workspace_size, rpcalc_photon_line *lines,
                              size_t line_capacity, size_t *line_count, double *total_becquerels) {
    if (line_count == nullptr || (initial == nullptr && initial_count > 0) ||
        !rpcalc::frame::output_present(lines, line_capacity))
        return RPCALC_ERROR_NULL_ARGUMENT;
    if (!rpcalc::frame::valid_line_flags(line_flags)) return RPCALC_ERROR_BAD_FLAGS;
    ApiWorkspace *ws = rpcalc::frame::place_workspace(workspace, workspace_size);
    rpcalc_status status = check_mixture(initial, initial_count, &time_s, 1, energy_floor_ev, ws);
    if (status != RPCALC_OK) return status;
    int count = 0;
    status = list_members(*ws, initial_count, count);
    if (status != RPCALC_OK) return status;
    // One time is passed as an array of length 1, so the atoms of member m land at member_atoms[m]
    // with a stride of 1.
    if (rpcalc::decay::decay_mixture(rpcalc::data::builtin_table(), ws->mixture, &time_s, 1,
                                     ws->member_atoms, &ws->fission_grams,
                                     1) != rpcalc::core::Status::ok)
        return RPCALC_ERROR_INTERNAL;
    double total = 0;
    rpcalc::spectra::clear_lines(ws->lines);
    for (int m = 0; m < count; ++m) {
        const int row = rpcalc::decay::mixture_member_row(ws->mixture, m);
        if (is_fission_row(row)) continue;
        const double activity = rpcalc::nuclide::becquerels_of_atoms(row, ws->member_atoms[m]);
        // The activity is added before the skip below: a NaN is not greater than zero and would
        // pass unnoticed there, but in the total it ends in RPCALC_ERROR_OVERFLOW.
        total += activity;
        if (!(activity > 0)) continue;
        if (!rpcalc::spectra::add_nuclide_lines(ws->lines, row, line_flags & RPCALC_LINES_GAMMA,
                                                line_flags & RPCALC_LINES_XRAY, energy_floor_ev,
                                                activity))
            return RPCALC_ERROR_INTERNAL;
    }
    if (!std::isfinite(total)) return RPCALC_ERROR_OVERFLOW;
    // Without activity there are no lines to merge, and the count of 0 keeps the loop below from
    // dividing by a total of zero.
    const rpcalc::core::Result<int> merged =
        total > 0 ? rpcalc::spectra::merge_lines(ws->lines) : rpcalc::core::success(0);
    if (!merged.ok()) return rpcalc::frame::api_status(merged.status);
    const size_t needed = static_cast<size_t>(merged.value);
    *line_count = needed;
    if (needed > line_capacity) return RPCALC_ERROR_CAPACITY;
    for (size_t i = 0; i < needed; ++i) {
        const double rate = ws->lines.merged_photons_per_s[i];
        // The middle value is photons per decay of the whole mixture, not of the nuclide that
        // emits the line: 35 photons per second in a mixture of 100 Bq give 0.35.
        lines[i] = {ws->lines.merged_energy_ev[i], rate / total, rate};
    }
    if (total_becquerels != nullptr) *total_becquerels = total;
    return RPCALC_OK;
}

} // extern "C"
