#include "decay/decay_driver.h"

#include <algorithm>
#include <cmath>

#include "core/result_codes.h"
#include "data/nuclide_lookup.h"
#include "decay/chain_builder.h"
#include "decay/chain_solver.h"
#include "decay/prepared_solver.h"
#include "nuclide/properties.h"
#include "rpcalc.h"

namespace rpcalc::decay {

namespace {

// ZAS codes from here on (Z of 100 or more, the fission sink among them) are
// never stored.
constexpr int FIRST_UNSTORED_CODE = 1000000;
// Grids longer than this get a proportionally wider balance tolerance.
constexpr double BALANCE_REFERENCE_TIME_S = 1e11;
constexpr double BALANCE_TOLERANCE = 1e-6;

// Work data of one call. DECAY is never concurrent with itself, so they are
// static; they are far too large for a thread's stack.
struct DecayWork {
    ChainSet chains;
    PreparedChains prepared;
    RowAmounts rows;
    double times[MAX_POINTS + 1];
    // Nuclide rows met in the call, in order of discovery, and the list
    // position of each row (0: not listed).
    int listed_rows[MAX_LISTED + 1];
    int list_position[data::ROW_TABLE_SIZE];
    int listed;
    // Amount (g) of listed nuclide i at point w: [i][w].
    double amounts[MAX_LISTED + 1][MAX_POINTS + 1];
};
DecayWork g_work;

// The checks of the stored settings and the call's key and amount, in their
// fixed order. Returns 0 when all pass.
int check_request(const InventoryStore &store, const DecayRequest &request) {
    if (!data::key_in_export_range(request.Z, request.A, request.state)) return BAD_KEY;
    // An infinite amount has no normalisation ratio (inf / inf).
    if (!(request.amount_g > 0.0) || std::isinf(request.amount_g)) return BAD_AMOUNT;
    if (store.t_min_s > store.t_max_s) return BAD_TIMES;
    if (store.points < 1 || store.points > MAX_POINTS) return BAD_POINTS;
    if (store.t_min_s < 0.0) return BAD_TIMES;
    if (store.t_max_s < 0.0) return BAD_TIMES;
    return 0;
}

bool same_settings(const InventoryStore &store, const DecayRequest &request) {
    return request.mode == store.mode && request.points == store.points &&
           request.t_max_s == store.t_max_s && request.t_min_s == store.t_min_s;
}

void start_list(DecayWork &work) {
    for (int i = 1; i <= work.listed; ++i)
        work.list_position[work.listed_rows[i]] = 0;
    work.listed = 0;
}

// Lists the rows that hold more than a negligible amount at point w, in
// ascending row order, and records every listed nuclide's amount there.
// Returns false when a new nuclide would exceed the list's capacity. Only the
// tree's rows can hold an amount, so only they are looked at.
bool record_point(DecayWork &work, int w) {
    for (int t = 0; t < work.prepared.tree_row_count; ++t) {
        const int y = work.prepared.tree_rows[t];
        if (y < 1) continue;
        if (!(work.rows.amount[y] > NEGLIGIBLE_AMOUNT_G) || work.list_position[y] != 0) continue;
        if (work.listed == MAX_LISTED) return false;
        const int i = ++work.listed;
        work.listed_rows[i] = y;
        work.list_position[y] = i;
        for (int v = 1; v < w; ++v)
            work.amounts[i][v] = 0.0;
    }
    for (int i = 1; i <= work.listed; ++i) {
        work.amounts[i][w] = work.rows.amount[work.listed_rows[i]];
    }
    return true;
}

// Builds the parent's chains and solves them at every point. Returns 0 or a
// result code of DECAY.
int solve_parent(const data::NuclideTableView &table, const InventoryStore &store,
                 const DecayRequest &request, DecayWork &work) {
    const int built = BUILD_CHAINS(table, request.Z, request.A, request.state, work.chains);
    if (built != BUILD_OK) return built + BUILDER_STATUS_OFFSET;
    if (prepare_chains(table, work.chains, work.prepared) != SOLVE_OK) return SOLVER_FAILED;
    // Rows outside the tree stay 0 from here on.
    for (double &a : work.rows.amount)
        a = 0.0;
    for (int w = 1; w <= store.points; ++w) {
        const int solved = solve_prepared(table, work.chains, work.prepared, work.times[w],
                                          request.amount_g, store.t_max_s, work.rows);
        if (solved != SOLVE_OK) return SOLVER_FAILED;
        if (!record_point(work, w)) return TOO_MANY_NUCLIDES;
    }
    return 0;
}

double first_point_sum(const DecayWork &work) {
    double sum = 0.0;
    for (int i = 1; i <= work.listed; ++i)
        sum += work.amounts[i][1];
    return sum;
}

int zas_code_of(const data::NuclideTableView &table, int row) {
    const data::NuclideRecord &r = table.rows[row];
    return r.Z * 10000 + r.state * 1000 + r.A;
}

// Whether merging the call's list keeps the store within its columns.
bool merge_fits(const data::NuclideTableView &table, const InventoryStore &store,
                const DecayWork &work) {
    int count = store.count;
    for (int i = 1; i <= work.listed; ++i) {
        const int code = zas_code_of(table, work.listed_rows[i]);
        if (code < FIRST_UNSTORED_CODE && find_stored(store, code) == 0) ++count;
    }
    return count <= MAX_STORED;
}

// Adds every listed nuclide's amounts to the store (new ones in list order)
// and republishes their columns and the time column.
void merge(const data::NuclideTableView &table, InventoryStore &store, const DecayWork &work,
           double ratio) {
    for (int w = 1; w <= store.points; ++w)
        store.arrays.matrix[cell(w, 0)] = work.times[w];
    for (int i = 1; i <= work.listed; ++i) {
        const int code = zas_code_of(table, work.listed_rows[i]);
        int j = find_stored(store, code);
        if (j == 0) {
            if (code >= FIRST_UNSTORED_CODE) continue;
            j = ++store.count;
            store.codes[j] = code;
            for (double &a : store.arrays.amounts[j])
                a = 0.0;
        }
        accumulate_column(store, j, work.amounts[i], ratio);
    }
}

bool balance_holds(const InventoryStore &store) {
    double sum = 0.0;
    for (int j = 1; j <= store.count; ++j)
        sum += store.matrix(store.points, j);
    const double factor =
        store.t_max_s == 0.0 ? 1.0 : std::min(1.0, BALANCE_REFERENCE_TIME_S / store.t_max_s);
    const double deviation = factor * std::fabs(sum - store.total_g) / store.total_g;
    // A deviation that is not a number does not pass.
    return deviation <= BALANCE_TOLERANCE;
}

// Quantity of the output mode for amount_g grams of the nuclide with a code.
double output_quantity(int mode, int code, double amount_g) {
    const data::NuclideKey key = data::decode_zas(code);
    switch (mode) {
    case MODE_ACTIVITY:
        return GETBEQ(key.Z, key.A, key.state, amount_g);
    case MODE_DOSE_RATE:
        return GETSV(key.Z, key.A, key.state, GETBEQ(key.Z, key.A, key.state, amount_g));
    case MODE_INGESTION: {
        const int row = data::key_in_export_range(key.Z, key.A, key.state)
                            ? data::find_row(key.Z, key.A, key.state)
                            : 0;
        return row ? nuclide::ingestion_dose_sv(row, amount_g) : BAD_KEY;
    }
    default:
        return amount_g;
    }
}

void publish(const InventoryStore &store, int mode, double *result) {
    if (mode < MODE_MASS || mode > MODE_INGESTION) return;
    for (int j = 0; j <= store.count; ++j)
        result[cell(0, j)] = store.matrix(0, j);
    for (int w = 1; w <= store.points; ++w) {
        result[cell(w, 0)] = store.matrix(w, 0);
        for (int j = 1; j <= store.count; ++j) {
            result[cell(w, j)] = output_quantity(mode, store.codes[j], store.matrix(w, j));
        }
    }
}

} // namespace

double normalisation_ratio(double first_point_sum_g, double amount_g) {
    return first_point_sum_g == 0.0 ? 1.0 : amount_g / first_point_sum_g;
}

int decay_into_inventory(const data::NuclideTableView &table, InventoryStore &store,
                         const DecayRequest &request, double *result) {
    if (store.t_max_s == 0.0) {
        store.t_max_s = request.t_max_s;
        store.mode = request.mode;
        store.points = request.points;
        store.t_min_s = request.t_min_s;
    }
    const int rejected = check_request(store, request);
    if (rejected != 0) return rejected;
    std::fill(result, result + MATRIX_CELLS, 0.0);
    if (request.mode == MODE_CLEAR) {
        clear_inventory(store);
        return 0;
    }
    if (!same_settings(store, request)) {
        clear_inventory(store);
        return SETTINGS_CHANGED;
    }

    DecayWork &work = g_work;
    make_time_grid(store.t_min_s, store.t_max_s, store.points, work.times);
    start_list(work);
    if (request.amount_g > NEGLIGIBLE_AMOUNT_G) {
        const int status = solve_parent(table, store, request, work);
        if (status != 0) return status;
    }
    if (!merge_fits(table, store, work)) return TOO_MANY_NUCLIDES;
    merge(table, store, work, normalisation_ratio(first_point_sum(work), request.amount_g));
    store.total_g += request.amount_g;
    for (int j = 1; j <= store.count; ++j)
        store.arrays.matrix[cell(0, j)] = store.codes[j];
    if (!balance_holds(store)) return BALANCE_FAILED;
    publish(store, request.mode, result);
    return store.count;
}

} // namespace rpcalc::decay
