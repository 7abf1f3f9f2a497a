// The stateless interface: nuclide names, data, branches, amounts and lines.
#include <cmath>

#include "data/nuclide_lookup.h"
#include "frame/api_keys.h"
#include "frame/api_status.h"
#include "nuclide/nuclide_names.h"
#include "nuclide/properties.h"
#include "rpcalc_api.h"

namespace {

using rpcalc::frame::api_row;
using rpcalc::frame::output_present;

// The branches of a decaying nuclide: its table rows, each paired with the
// decay mode of the same position (the generator writes one row per mode).
struct BranchRows {
    // Table row of the nuclide itself. Branch k is read k rows below it, so branch 0 shares this
    // row.
    int head;
    int count;
};

BranchRows branch_rows(int row) {
    const rpcalc::data::NuclideRecord &r = rpcalc::data::record(row);
    // A decay constant of exactly 0 marks a stable nuclide, which gets no branches whatever the
    // table's row count says.
    if (r.decay_constant_per_s == 0.0) return {row, 0};
    const int entry = rpcalc::data::index_entry(r.Z, r.A, r.state);
    return {row, rpcalc::data::row_count_of(entry)};
}

// k must lie in 0 .. count - 1 of branch_rows(parent_row). It is not checked here, and a larger k
// would read the row of another nuclide.
rpcalc_branch branch_of(int parent_row, int k) {
    const rpcalc::data::NuclideRecord &parent = rpcalc::data::record(parent_row);
    const rpcalc::data::NuclideRecord &b = rpcalc::data::record(parent_row + k);
    const auto modes = rpcalc::data::decay_modes(parent_row);
    rpcalc_branch branch{};
    // Mode code 0 stands for a row with no mode at its position, so the lookup never runs past the
    // end of the span.
    branch.mode =
        static_cast<std::size_t>(k) < modes.size() ? modes[static_cast<std::size_t>(k)].code : 0;
    // The table holds percent, the interface a fraction: 94.5 becomes 0.945.
    branch.fraction = b.branch_percent / 100.0;
    // Fission is marked by a dZ so large that the sum reaches FISSION_DZ. It has no single
    // daughter, hence the zero key.
    if (parent.Z + b.dZ >= rpcalc::data::FISSION_DZ) {
        branch.daughter_kind = RPCALC_DAUGHTER_FISSION;
        branch.daughter = {0, 0, 0};
    } else {
        branch.daughter_kind = RPCALC_DAUGHTER_NUCLIDE;
        // The table stores the daughter as differences from the parent. An alpha decay with dZ -2
        // and dA -4 takes Z 92, A 238 to Z 90, A 234.
        branch.daughter = {parent.Z + b.dZ, parent.A + b.dA, parent.state + b.dstate};
    }
    return branch;
}

// Lines of one kind strictly above the floor.
int count_above(const rpcalc::data::LineSpan &lines, double floor_ev) {
    // The comparison must stay the same as in the merge loop of rpcalc_nuclide_lines, which writes
    // as many lines as are counted here.
    int n = 0;
    for (int i = 0; i < lines.count; ++i)
        if (lines.energy_ev[i] > floor_ev) ++n;
    return n;
}

} // namespace

extern "C" {

rpcalc_status rpcalc_nuclide_parse(const char *text, rpcalc_nuclide *key) {
    if (text == nullptr || key == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    rpcalc::data::NuclideKey found{-1, -1, -1};
    const rpcalc_status status =
        rpcalc::frame::api_status(rpcalc::nuclide::parse_name(text, found));
    // A name that reads well but is not in the table still hands its key back. After other errors
    // *key keeps its old value.
    if (status == RPCALC_OK || status == RPCALC_ERROR_UNKNOWN_NUCLIDE)
        *key = {found.Z, found.A, found.state};
    return status;
}

rpcalc_status rpcalc_nuclide_name(rpcalc_nuclide key, char *name, size_t capacity, size_t *length) {
    // A null name is accepted with capacity 0, which lets a caller ask for the size first.
    if (length == nullptr || !output_present(name, capacity)) return RPCALC_ERROR_NULL_ARGUMENT;
    if (!api_row(key)) return RPCALC_ERROR_UNKNOWN_NUCLIDE;
    const size_t n = rpcalc::nuclide::format_name(rpcalc::frame::internal_key(key), name, capacity);
    // n leaves out the terminating zero. A name of 6 characters needs capacity 7: with 6 the call
    // fails and *length is 7, while on success *length is 6.
    if (n + 1 > capacity) {
        *length = n + 1;
        return RPCALC_ERROR_CAPACITY;
    }
    *length = n;
    return RPCALC_OK;
}

rpcalc_status rpcalc_nuclide_info(rpcalc_nuclide key, rpcalc_nuclide_data *data) {
    if (data == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    const int row = api_row(key);
    if (!row) return RPCALC_ERROR_UNKNOWN_NUCLIDE;
    const rpcalc::data::NuclideRecord &r = rpcalc::data::record(row);
    rpcalc_nuclide_data out{};
    out.half_life_s = rpcalc::nuclide::half_life_s(row);
    out.decay_constant_per_s = r.decay_constant_per_s;
    out.atomic_mass_u = r.atomic_mass_u;
    out.ingestion_sv_per_bq = r.ingestion_sv_per_bq;
    // Taken from the same helper as rpcalc_nuclide_branches, so it is the capacity that call
    // needs.
    out.branch_count = branch_rows(row).count;
    *data = out;
    return RPCALC_OK;
}

rpcalc_status rpcalc_nuclide_branches(rpcalc_nuclide key, rpcalc_branch *branches, size_t capacity,
                                      size_t *count) {
    if (count == nullptr || !output_present(branches, capacity)) return RPCALC_ERROR_NULL_ARGUMENT;
    const int row = api_row(key);
    if (!row) return RPCALC_ERROR_UNKNOWN_NUCLIDE;
    const BranchRows rows = branch_rows(row);
    *count = static_cast<size_t>(rows.count);
    // *count is already set, so a call with capacity 0 learns the size. A stable nuclide needs no
    // room and succeeds even then.
    if (static_cast<size_t>(rows.count) > capacity) return RPCALC_ERROR_CAPACITY;
    for (int k = 0; k < rows.count; ++k)
        branches[k] = branch_of(row, k);
    return RPCALC_OK;
}

rpcalc_status rpcalc_convert_amount(rpcalc_nuclide key, double value, int32_t from_unit,
                                    int32_t to_unit, double *converted) {
    if (converted == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    const int row = api_row(key);
    if (!row) return RPCALC_ERROR_UNKNOWN_NUCLIDE;
    // Only the target unit is checked here. amount_in_atoms checks from_unit, together with the
    // value.
    if (to_unit != RPCALC_UNIT_ATOMS && to_unit != RPCALC_UNIT_GRAMS &&
        to_unit != RPCALC_UNIT_BECQUERELS)
        return RPCALC_ERROR_BAD_UNIT;
    double atoms = 0;
    const rpcalc_status status = rpcalc::frame::amount_in_atoms(row, value, from_unit, atoms);
    if (status != RPCALC_OK) return status;
    // Atoms are the common step between units, so grams to becquerels runs grams, atoms,
    // becquerels.
    const double out = to_unit == RPCALC_UNIT_ATOMS ? atoms
                       : to_unit == RPCALC_UNIT_GRAMS
                           ? rpcalc::nuclide::grams_of_atoms(row, atoms)
                           : rpcalc::nuclide::becquerels_of_atoms(row, atoms);
    // A finite number of atoms can still leave the range of a double in the target unit.
    // *converted is then left as it was.
    if (!std::isfinite(out)) return RPCALC_ERROR_OVERFLOW;
    *converted = out;
    return RPCALC_OK;
}

rpcalc_status rpcalc_nuclide_lines(rpcalc_nuclide key, int32_t line_flags, double energy_floor_ev,
                                   rpcalc_nuclide_line *lines, size_t capacity, size_t *count) {
    if (count == nullptr || !output_present(lines, capacity)) return RPCALC_ERROR_NULL_ARGUMENT;
    const int row = api_row(key);
    if (!row) return RPCALC_ERROR_UNKNOWN_NUCLIDE;
    if (!rpcalc::frame::valid_floor(energy_floor_ev)) return RPCALC_ERROR_BAD_ENERGY;
    if (!rpcalc::frame::valid_line_flags(line_flags)) return RPCALC_ERROR_BAD_FLAGS;
    // A kind that was not asked for becomes an empty span, so counting and merging need no special
    // case for it.
    const rpcalc::data::LineSpan none{nullptr, nullptr, 0};
    const rpcalc::data::LineSpan gamma =
        (line_flags & RPCALC_LINES_GAMMA) ? rpcalc::data::gamma_lines(row) : none;
    const rpcalc::data::LineSpan xray =
        (line_flags & RPCALC_LINES_XRAY) ? rpcalc::data::xray_lines(row) : none;
    const size_t n = static_cast<size_t>(count_above(gamma, energy_floor_ev) +
                                         count_above(xray, energy_floor_ev));
    *count = n;
    // Checked before the merge, so a short array stays untouched and *count tells the capacity
    // needed.
    if (n > capacity) return RPCALC_ERROR_CAPACITY;
    // Both kinds are ascending in the tables: merge them, gamma first at equal
    // energies.
    int g = 0;
    int x = 0;
    size_t out = 0;
    while (g < gamma.count || x < xray.count) {
        // The <= puts gamma first on a tie: gammas 100, 200 and X-rays 100, 150 come out as gamma
        // 100, X-ray 100, X-ray 150, gamma 200.
        const bool take_gamma =
            x >= xray.count || (g < gamma.count && gamma.energy_ev[g] <= xray.energy_ev[x]);
        const rpcalc::data::LineSpan &from = take_gamma ? gamma : xray;
        const int i = take_gamma ? g++ : x++;
        // The index has already moved on, so skipping a line cannot stall the loop. out ends at n,
        // which fits the capacity.
        if (!(from.energy_ev[i] > energy_floor_ev)) continue;
        lines[out++] = {from.energy_ev[i], from.intensity[i],
                        take_gamma ? RPCALC_LINES_GAMMA : RPCALC_LINES_XRAY, 0};
    }
    return RPCALC_OK;
}

} // extern "C"
