// prepare_tree: the preparation's steps in their order, and the caches
// emptied.
#include "decay/decay_tree.h"
#include "decay/tree/steps.h"

namespace rpcalc::decay {

// Builds the graph, solves the coefficients on it and only then derives the summaries that read
// those terms, returning the member count.
core::Result<int> prepare_tree(const data::NuclideTableView &table, int parent_row,
                               TreeWorkspace &ws) {
    core::Status status = tree::build_graph(table, parent_row, ws);
    if (status == core::Status::ok) status = tree::solve_coefficients(ws);
    if (status != core::Status::ok) {
        // A failed build leaves no members, so loops over them do nothing.
        ws.shape.member_count = 0;
        return core::failure<int>(status);
    }
    tree::summarise_tree(ws);
    tree::reset_moments(ws);
    tree::scale_series(ws);
    // Cached values count as current when their stamp equals this counter, so it must leave 0
    // before any lookup.
    ws.caches.evaluation = 0;
    for (int r = 0; r < ws.shape.rate_count; ++r) {
        ws.caches.exp_dd_stamp[r] = 0;
        ws.caches.remainder_stamp[r] = 0;
        ws.caches.taylor_stamp[r] = 0;
    }
    ws.caches.series_evaluation = 0;
    return core::success(ws.shape.member_count);
}

} // namespace rpcalc::decay
