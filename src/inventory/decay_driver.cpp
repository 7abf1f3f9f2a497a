#include "inventory/decay_driver.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "data/nuclide_lookup.h"
#include "decay/decay_tree.h"
#include "dose/dose_estimates.h"
#include "nuclide/properties.h"

namespace rpcalc::inventory {

// The decay family's tree, grid and store, which the driver runs.
using decay::accumulate_columns;
using decay::cell;
using decay::clear_inventory;
using decay::evaluate_tree_times;
using decay::InventoryStore;
using decay::make_time_grid;
using decay::MATRIX_CELLS;
using decay::MAX_POINTS;
using decay::MAX_STORED;
using decay::prepare_tree;
using decay::TREE_MAX_MEMBERS;
using decay::tree_member_count;
using decay::tree_member_row;
using decay::TreeWorkspace;

using core::Status;

namespace {

// ZAS codes from here on (Z of 100 or more, the fission sink among them) are
// never stored.
constexpr int FIRST_UNSTORED_CODE = 1000000;
// Grids longer than this get a proportionally wider balance tolerance.
constexpr double BALANCE_REFERENCE_TIME_S = 1e11;
constexpr double BALANCE_TOLERANCE = 1e-6;

// Slots of the table of stored columns by code (a power of two, at least
// twice the most nuclides a store holds: a merge that would exceed them is
// refused before any is entered).
constexpr int STORED_CODE_SLOTS = 1024;
static_assert((STORED_CODE_SLOTS & (STORED_CODE_SLOTS - 1)) == 0 &&
              STORED_CODE_SLOTS >= 2 * MAX_STORED);

// Work data of one call. DECAY is never concurrent with itself, so they are
// static; they are far too large for a thread's stack.
struct DecayWork {
    TreeWorkspace tree;
    // The table rows and parent row the tree was prepared from (nullptr:
    // none). A tree is a function of the two alone, and evaluating it leaves
    // it unchanged (its caches give the same amounts whatever was asked
    // before), so a later call for the same parent of the built-in table
    // decays the same tree again without preparing it.
    const data::NuclideRecord *tree_rows;
    int tree_parent_row;
    double times[MAX_POINTS + 1];
    // Atoms per parent atom of every member at point w, at [w * members +
    // member] (members: the tree's), as the tree's evaluation writes them:
    // close together, so that the merge reads few cache lines.
    double atoms_at[(MAX_POINTS + 1) * TREE_MAX_MEMBERS];
    double amount_g; // the call's parent amount
    // The tree's members in ascending row order, and per member its true
    // mass per gram of parent-mass equivalent (M_member / M_parent), its
    // decay constant (1/s) and its ZAS code.
    int by_row[TREE_MAX_MEMBERS];
    double mass_factor[TREE_MAX_MEMBERS];
    double decay_constant[TREE_MAX_MEMBERS];
    int code[TREE_MAX_MEMBERS];
    // Members met in the call, in order of discovery, and the point at
    // which each was met: [1..listed]. The members not met yet, in
    // ascending row order.
    int listed_members[TREE_MAX_MEMBERS + 1];
    int listed_at[TREE_MAX_MEMBERS + 1];
    int listed;
    int unlisted[TREE_MAX_MEMBERS];
    int unlisted_count;
    // Sum over every member of its amount at the first point, as a conserved
    // quantity (g).
    double first_point_g;
    // The store's columns by ZAS code for the merge: an open-addressed
    // table of column numbers (0: empty slot), formed once per call.
    int column_of_code[STORED_CODE_SLOTS];
    // The listed nuclides' columns as the merge updates them.
    decay::ColumnUpdate updates[TREE_MAX_MEMBERS];
};
DecayWork g_work;

// The members' atoms at point w.
double *at_point(DecayWork &work, int w) {
    return work.atoms_at + static_cast<std::ptrdiff_t>(w) * tree_member_count(work.tree);
}

// The checks of the stored settings and the call's key and amount, in their
// fixed order; the grid is formed into times once the point count is valid.
// Returns ok when all pass.
Status check_request(const InventoryStore &store, const DecayRequest &request, double *times) {
    if (!data::key_in_export_range(request.Z, request.A, request.state))
        return Status::unknown_nuclide;
    // An infinite amount has no normalisation ratio (inf / inf).
    if (!(request.amount_g > 0.0) || std::isinf(request.amount_g)) return Status::bad_amount;
    if (store.t_min_s > store.t_max_s) return Status::bad_times;
    if (store.points < 1 || store.points > MAX_POINTS) return Status::bad_points;
    if (store.t_min_s < 0.0) return Status::bad_times;
    if (store.t_max_s < 0.0) return Status::bad_times;
    // Times that are not numbers, or a grid that grows past the largest
    // double, have no amounts.
    if (!std::isfinite(store.t_min_s) || !std::isfinite(store.t_max_s)) return Status::bad_times;
    make_time_grid(store.t_min_s, store.t_max_s, store.points, times);
    for (int w = 1; w <= store.points; ++w) {
        if (!std::isfinite(times[w])) return Status::bad_times;
    }
    return Status::ok;
}

bool same_settings(const InventoryStore &store, const DecayRequest &request) {
    return request.mode == store.mode && request.points == store.points &&
           request.t_max_s == store.t_max_s && request.t_min_s == store.t_min_s;
}

int zas_code_of(const data::NuclideTableView &table, int row) {
    const data::NuclideRecord &r = table.rows[row];
    return r.Z * 10000 + r.state * 1000 + r.A;
}

// Orders the members by row and finds each one's mass factor and code
// (functions of the tree alone).
void prepare_members(const data::NuclideTableView &table, DecayWork &work) {
    const TreeWorkspace &tree = work.tree;
    const int n = tree_member_count(tree);
    const double parent_mass_u = table.rows[tree_member_row(tree, 0)].atomic_mass_u;
    for (int i = 0; i < n; ++i) {
        work.by_row[i] = i;
        const double mass_u = table.rows[tree_member_row(tree, i)].atomic_mass_u;
        work.mass_factor[i] = parent_mass_u > 0.0 ? mass_u / parent_mass_u : 1.0;
        work.decay_constant[i] = table.rows[tree_member_row(tree, i)].decay_constant_per_s;
        work.code[i] = zas_code_of(table, tree_member_row(tree, i));
    }
    std::sort(work.by_row, work.by_row + n,
              [&](int a, int b) { return tree_member_row(tree, a) < tree_member_row(tree, b); });
}

// No member is listed yet.
void start_list(DecayWork &work, double amount_g) {
    std::copy_n(work.by_row, tree_member_count(work.tree), work.unlisted);
    work.unlisted_count = tree_member_count(work.tree);
    work.listed = 0;
    work.amount_g = amount_g;
}

// Lists the members whose true mass or activity first is more than
// negligible at point w, in ascending row order. Atoms are per parent atom,
// so the call's initial activity is the parent's decay constant.
void record_point(DecayWork &work, int w) {
    const double *atoms = at_point(work, w);
    const double activity_floor = NEGLIGIBLE_ACTIVITY_SHARE * work.decay_constant[0];
    int kept = 0;
    for (int k = 0; k < work.unlisted_count; ++k) {
        const int m = work.unlisted[k];
        if (atoms[m] * work.amount_g * work.mass_factor[m] > NEGLIGIBLE_AMOUNT_G ||
            atoms[m] * work.decay_constant[m] > activity_floor) {
            const int i = ++work.listed;
            work.listed_members[i] = m;
            work.listed_at[i] = w;
        } else {
            work.unlisted[kept++] = m;
        }
    }
    work.unlisted_count = kept;
    if (w == 1) {
        double sum = 0.0;
        for (int m = 0; m < tree_member_count(work.tree); ++m)
            sum += atoms[m];
        work.first_point_g = sum * work.amount_g;
    }
}

// Solves the parent's tree at every point. Returns ok, missing_nuclide or
// tree_too_large.
Status solve_parent(const data::NuclideTableView &table, const InventoryStore &store,
                    const DecayRequest &request, DecayWork &work) {
    const int entry = table.index[data::index_position(request.Z, request.A, request.state)];
    if (entry <= 0) return Status::missing_nuclide;
    const int parent_row = data::head_row_of(entry);
    // Only the built-in table is known never to change between calls.
    const bool builtin = table.rows == data::builtin_table().rows;
    if (!builtin || work.tree_rows != table.rows || work.tree_parent_row != parent_row) {
        work.tree_rows = nullptr;
        const core::Result<int> prepared = prepare_tree(table, parent_row, work.tree);
        if (!prepared.ok()) return prepared.status;
        prepare_members(table, work);
        if (builtin) {
            work.tree_rows = table.rows;
            work.tree_parent_row = parent_row;
        }
    }
    start_list(work, request.amount_g);
    evaluate_tree_times(work.tree, work.times + 1, store.points, at_point(work, 1),
                        tree_member_count(work.tree));
    for (int w = 1; w <= store.points; ++w)
        record_point(work, w);
    return Status::ok;
}

int member_code(const DecayWork &work, int i) {
    return work.code[work.listed_members[i]];
}

int code_slot(int code) {
    return static_cast<int>((static_cast<uint32_t>(code) * 2654435761u) >> 16) &
           (STORED_CODE_SLOTS - 1);
}

// The slot of a code in the table of stored columns: its own, or the empty
// one where it would go.
int find_code_slot(const DecayWork &work, const InventoryStore &store, int code) {
    int slot = code_slot(code);
    while (work.column_of_code[slot] != 0 && store.codes[work.column_of_code[slot]] != code)
        slot = (slot + 1) & (STORED_CODE_SLOTS - 1);
    return slot;
}

// Enters every stored column in the table by its code (the same column as
// find_stored gives: codes are stored once).
void index_stored_codes(const InventoryStore &store, DecayWork &work) {
    std::fill(work.column_of_code, work.column_of_code + STORED_CODE_SLOTS, 0);
    for (int j = 1; j <= store.count; ++j)
        work.column_of_code[find_code_slot(work, store, store.codes[j])] = j;
}

// Whether merging the call's list keeps the store within its columns.
bool merge_fits(const InventoryStore &store, const DecayWork &work) {
    int count = store.count;
    for (int i = 1; i <= work.listed; ++i) {
        const int code = member_code(work, i);
        if (code < FIRST_UNSTORED_CODE &&
            work.column_of_code[find_code_slot(work, store, code)] == 0)
            ++count;
    }
    return count <= MAX_STORED;
}

// Adds every listed nuclide's true masses to the store (new ones in list
// order), republishes their columns and the time column, and keeps their
// conserved amounts at the last point for the balance check.
void merge(InventoryStore &store, DecayWork &work, double ratio) {
    publish_times(store, work.times);
    int updates = 0;
    for (int i = 1; i <= work.listed; ++i) {
        const int code = member_code(work, i);
        const int slot = find_code_slot(work, store, code);
        int j = work.column_of_code[slot];
        if (j == 0) {
            if (code >= FIRST_UNSTORED_CODE) continue;
            j = ++store.count;
            store.codes[j] = code;
            work.column_of_code[slot] = j;
        }
        // A nuclide's conserved amount is 0 before the point it was met at.
        const int m = work.listed_members[i];
        work.updates[updates++] = {j, at_point(work, 0) + m, work.listed_at[i],
                                   work.mass_factor[m]};
        store.conserved_last_g[j] += at_point(work, store.points)[m] * work.amount_g;
        store.ratio[j] = ratio;
    }
    accumulate_columns(store, work.updates, updates, tree_member_count(work.tree), work.amount_g,
                       ratio);
}

bool balance_holds(const InventoryStore &store) {
    double sum = 0.0;
    for (int j = 1; j <= store.count; ++j)
        sum += store.conserved_last_g[j] * store.ratio[j];
    const double factor =
        store.t_max_s == 0.0 ? 1.0 : std::min(1.0, BALANCE_REFERENCE_TIME_S / store.t_max_s);
    const double deviation = factor * std::fabs(sum - store.total_g) / store.total_g;
    // A deviation that is not a number does not pass.
    return deviation <= BALANCE_TOLERANCE;
}

// The built-in row of a stored nuclide's key, or 0 for a key that the
// nuclide queries do not accept.
int output_row(const data::NuclideKey &key) {
    return data::key_in_export_range(key.Z, key.A, key.state)
               ? data::find_row(key.Z, key.A, key.state)
               : 0;
}

// Quantity of the output mode for amount_g grams of the nuclide with its
// output_row and, in the dose-rate mode, the dose-rate factor of its lines;
// failed(unknown_nuclide) for row 0.
double output_quantity(int mode, core::FailureValue failed,
                       const core::Result<dose::DoseRateFactor> &rate_factor, int row,
                       double amount_g) {
    if (mode == MODE_MASS) return amount_g;
    if (!row) return failed(core::Status::unknown_nuclide);
    switch (mode) {
    case MODE_ACTIVITY:
        return nuclide::activity_bq(row, amount_g);
    case MODE_DOSE_RATE: {
        if (!rate_factor.ok()) return failed(rate_factor.status);
        const core::Result<double> rate =
            dose::dose_rate_of(rate_factor.value, nuclide::activity_bq(row, amount_g));
        return rate.ok() ? rate.value : failed(rate.status);
    }
    case MODE_INGESTION:
        return nuclide::ingestion_dose_sv(row, amount_g);
    default:
        return amount_g;
    }
}

// Writes rows 0..points, columns 0..count of the result in the output mode.
void publish(const InventoryStore &store, int mode, int floor_ev, core::FailureValue failed,
             double *result) {
    const int columns = store.count + 1;
    // Each column's row, and its lines' dose-rate factor, once, not per cell.
    int rows[MAX_STORED + 1];
    core::Result<dose::DoseRateFactor> rate_factors[MAX_STORED + 1];
    if (mode != MODE_MASS)
        for (int j = 1; j <= store.count; ++j) {
            const data::NuclideKey key = data::decode_zas(store.codes[j]);
            rows[j] = output_row(key);
            rate_factors[j] = core::success(dose::DoseRateFactor{0.0, false});
            if (mode == MODE_DOSE_RATE && rows[j])
                rate_factors[j] =
                    dose::nuclide_dose_rate_factor(key.Z, key.A, key.state, floor_ev, failed);
        }
    for (int w = 0; w <= store.points; ++w) {
        const double *from = store.arrays.matrix + cell(w, 0);
        double *to = result + cell(w, 0);
        if (mode == MODE_MASS || w == 0) {
            // The codes, and the masses: the matrix itself.
            std::copy_n(from, columns, to);
            continue;
        }
        to[0] = from[0];
        for (int j = 1; j <= store.count; ++j)
            to[j] = output_quantity(mode, failed, rate_factors[j], rows[j], from[j]);
    }
}

// The whole result block: zeros, and over them the rectangle of the
// inventory in the output mode when `publishing`. Zeros swept over whole
// rows cost less than zeros after each row's rectangle, which would write
// every cell once (about 45 against 60 us on 1001 rows of 24 columns: the
// sweep needs no reads of the lines it clears), and the rectangle is a small
// share of the block.
void write_result(const InventoryStore &store, const DecayRequest &request, bool publishing,
                  double *result) {
    // The published rows first, while the store's rows are still in the
    // caches, then the rest.
    double *rest = publishing ? result + cell(store.points + 1, 0) : result;
    std::fill(result, rest, 0.0);
    if (publishing) publish(store, request.mode, request.floor_ev, request.failed, result);
    std::fill(rest, result + MATRIX_CELLS, 0.0);
}

// The call past its checks: decays the parent into the store. Returns
// decay_into_inventory's result, with `publishing` set where the result
// block gets the inventory.
core::Result<int> decay_checked(const data::NuclideTableView &table, InventoryStore &store,
                                const DecayRequest &request, bool &publishing) {
    if (request.mode == MODE_CLEAR) {
        clear_inventory(store);
        return core::success(0);
    }
    if (!same_settings(store, request)) {
        clear_inventory(store);
        return core::failure<int>(Status::settings_changed);
    }
    DecayWork &work = g_work;
    work.listed = 0;
    work.first_point_g = 0.0;
    // A parent amount at or below the mass floor is skipped: nothing is
    // solved or listed.
    if (request.amount_g > NEGLIGIBLE_AMOUNT_G) {
        const Status solved = solve_parent(table, store, request, work);
        if (solved != Status::ok) return core::failure<int>(solved);
    }
    index_stored_codes(store, work);
    if (!merge_fits(store, work)) return core::failure<int>(Status::too_many_nuclides);
    merge(store, work, normalisation_ratio(work.first_point_g, request.amount_g));
    store.total_g += request.amount_g;
    for (int j = 1; j <= store.count; ++j)
        store.arrays.matrix[cell(0, j)] = store.codes[j];
    if (!balance_holds(store)) return core::failure<int>(Status::balance_failed);
    publishing = request.mode >= MODE_MASS && request.mode <= MODE_INGESTION;
    return core::success(store.count);
}

} // namespace

double normalisation_ratio(double first_point_sum_g, double amount_g) {
    return first_point_sum_g == 0.0 ? 1.0 : amount_g / first_point_sum_g;
}

core::Result<int> decay_into_inventory(const data::NuclideTableView &table,
                                       decay::InventoryStore &store, const DecayRequest &request,
                                       double *result) {
    if (!store.bound) {
        store.t_max_s = request.t_max_s;
        store.mode = request.mode;
        store.points = request.points;
        store.t_min_s = request.t_min_s;
        store.bound = true;
    }
    DecayWork &work = g_work;
    const Status checked = check_request(store, request, work.times);
    if (checked != Status::ok) return core::failure<int>(checked);
    bool publishing = false;
    const core::Result<int> held = decay_checked(table, store, request, publishing);
    // Past the checks the whole result block is written, after the call's
    // work, so that clearing 2.4 MB does not push the tree and the store
    // out of the caches that work runs in.
    write_result(store, request, publishing, result);
    return held;
}

} // namespace rpcalc::inventory
