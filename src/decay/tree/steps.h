// The steps of prepare_tree, each in its own file, in the order it takes
// them. Those that can fail return the status prepare_tree reports.
#pragma once

#include "core/status.h"
#include "data/nuclide_lookup.h"
#include "decay/tree/numbers.h"

namespace rpcalc::decay::tree {

// graph.cpp: the members reached from the parent (each once), in
// topological order, the branches into each member weighted as the chains
// through them are, and the distinct decay constants in ascending order.
core::Status build_graph(const data::NuclideTableView &table, int parent_row, TreeWorkspace &ws);

// coefficients.cpp: every member's terms c t^k exp(-mu t), in ascending
// order of rate and power, with a bound of each coefficient's error.
core::Status solve_coefficients(TreeWorkspace &ws);

// summary.cpp: the split sum's prefix sums and the offsets of each
// member's rates, the terms' slots in the per-time tables, and the list of
// the confluent slots in use.
void summarise_tree(TreeWorkspace &ws);

// moments.cpp: no split series moments formed yet, and each member's scale.
void reset_moments(TreeWorkspace &ws);

// series.cpp: each member's scale of the early-time series (the series
// themselves are formed on first use).
void scale_series(TreeWorkspace &ws);

} // namespace rpcalc::decay::tree
