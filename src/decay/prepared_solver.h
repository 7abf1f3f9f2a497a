// The chain solver for many time points of one ChainSet. The terms of the
// Bateman sums that do not depend on the time (sums of ln|lambda_m - lambda_j|
// and their signs) are formed once per call instead of once per point, and the
// members that a chain shares with the chain it was copied from take that
// chain's sums. The amounts are exactly those of SOLVE_CHAINS: every sum is
// formed with the same operations in the same order.
#pragma once

#include <cstdint>

#include "data/nuclide_lookup.h"
#include "decay/chain_set.h"
#include "decay/chain_solver.h"

namespace rpcalc::decay {

// Room for the time-independent terms; a tree that needs more is solved by
// SOLVE_CHAINS at every point instead.
inline constexpr int PREPARED_TERM_CAPACITY = 1 << 19;
inline constexpr int PREPARED_ROW_CAPACITY = MAX_CHAINS * MAX_GENERATIONS;

struct PreparedChains {
    // False when the terms did not fit: solve_prepared then runs SOLVE_CHAINS.
    bool usable;
    int rows_used;
    int terms_used;
    // Row of the terms of member m (2..length) of chain k; shared members
    // point to the row of the chain they were copied from.
    int row_of[MAX_CHAINS + 1][MAX_GENERATIONS + 1];
    // Per row: its first entry in the term arrays and the sum ln lambda_1 +
    // ... + ln lambda_(m-1).
    int row_start[PREPARED_ROW_CAPACITY];
    double log_lambda_sum[PREPARED_ROW_CAPACITY];
    // Per row of member m, entries j = 1..m: sum over the other members i <= m
    // of ln|lambda_i - lambda_j|, and the product of the signs of
    // (lambda_i - lambda_j).
    double log_distance_sum[PREPARED_TERM_CAPACITY];
    int8_t sign[PREPARED_TERM_CAPACITY];
    // Bateman sum of member m of chain k at the point being solved.
    double bateman[MAX_CHAINS + 1][MAX_GENERATIONS + 1];
    // The distinct nuclide rows of the tree, ascending: the only rows of the
    // amounts that a solve writes.
    int tree_rows[data::ROW_TABLE_SIZE];
    int tree_row_count;
    bool in_tree[data::ROW_TABLE_SIZE];
};

// Forms the time-independent terms of chains. Returns SOLVE_OK, or
// SOLVE_EQUAL_DECAY_CONSTANTS when a chain holds two members with equal decay
// constants. term_capacity (at most PREPARED_TERM_CAPACITY) limits the room
// used, so that the fallback can be tested.
int prepare_chains(const data::NuclideTableView &table, const ChainSet &chains,
                   PreparedChains &prepared, int term_capacity = PREPARED_TERM_CAPACITY);

// SOLVE_CHAINS at one time with the terms of prepare_chains (the same table and
// chains). Only the tree's rows of amounts are set to 0 first, so every other
// row must hold 0 already (as after a full clear or any earlier solve of the
// same tree). Returns SOLVE_OK, or what SOLVE_CHAINS returns when the terms
// did not fit.
int solve_prepared(const data::NuclideTableView &table, ChainSet &chains, PreparedChains &prepared,
                   double t_s, double amount, double store_time_max_s, RowAmounts &amounts);

} // namespace rpcalc::decay
