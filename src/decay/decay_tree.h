// The decay tree of one parent nuclide and its solution at any time, on a
// workspace that the caller owns.
//
// prepare_tree collects every nuclide that the parent's branches reach (the
// tree's members, each once, the fission sink and nuclides of Z 100 or more
// included) and turns the Bateman solution of the whole tree into
// per-member coefficients of the tree's exponentials: member i holds
//
//   N_i(t) = sum over terms (c * t^k * exp(-mu * t))
//
// atoms per atom of the parent, where mu runs over the distinct decay
// constants of i and its ancestors (0 for a stable member) and k > 0 appears
// only where decay constants are equal (confluent terms). evaluate_tree then
// costs one exp per distinct decay constant plus the coefficient products;
// cells whose sum cancels are evaluated again in forms that do not cancel
// (see evaluate_tree), so that every amount is accurate relative to itself,
// not only to the parent.
//
// Weights: each member is weighted as the chains through it are, by the
// product of branch fractions of the whole chain, and the amounts are then
// divided by the parent's own weight, so the parent holds exactly 1 at t = 0
// even where a nuclide's branch percentages do not add up to 100. Where they
// do, this is the plain solution of the decay equations.
//
// Everything lives in the workspace: these functions keep no static state, so
// calls on two workspaces may run at the same time on any threads. The
// workspace holds no pointers to the heap; it is large (see sizeof), so keep
// it off the stack.
#pragma once

#include <cstddef>

#include "core/status.h"
#include "data/nuclide_lookup.h"
#include "decay/tree/workspace.h"

namespace rpcalc::decay {

// Builds and solves the tree of the nuclide at head row parent_row of table
// (the built-in one, or a test's). The workspace needs no initialisation.
// Gives the member count (1 or
// more; 1 for a stable parent), or fails with core::Status::missing_nuclide
// (the parent, or a daughter of one of its branches, has no table entry) or
// core::Status::tree_too_large (more than TREE_MAX_MEMBERS members, a path
// longer than TREE_MAX_GENERATIONS, a loop in the branches, more
// coefficients than TREE_MAX_TERMS or a confluent power above
// TREE_MAX_POWER); on a failure the workspace holds no tree.
core::Result<int> prepare_tree(const data::NuclideTableView &table, int parent_row,
                               TreeWorkspace &ws);

// Members of the prepared tree (0 after a failed preparation).
inline int tree_member_count(const TreeWorkspace &ws) {
    return ws.shape.member_count;
}

// Nuclide row of member i, 0 <= i < member count; member 0 is the parent.
// Members are listed parents before daughters, otherwise in the order the
// branches reach them.
inline int tree_member_row(const TreeWorkspace &ws, int i) {
    return ws.shape.member_row[i];
}

// Member index of the fission sink, or -1 when no branch of the tree fissions.
// Its amount is the atoms that left through spontaneous fission (each one
// atom of the parent's mass equivalent).
inline int tree_fission_member(const TreeWorkspace &ws) {
    return ws.shape.fission_member;
}

// Writes atoms_per_parent_atom[0 .. member count - 1]: the amount of every
// member at t_s (any finite t_s >= 0), in atoms per initial atom of the
// parent, each accurate to about 1e-12 of itself or to 1e-26 (whichever is
// larger). Each cell takes the first of these forms whose error estimate
// meets that: the split sum (the plain exponential sum, with the rates whose
// mu t is below ln 2 as exp(-mu t) - 1 and their constant coefficients
// summed in the preparation), the plain sum; for daughters the split series
// (the rates with mu t below 3 as their first eight Taylor terms, summed as
// double-double moments of the coefficients, plus their remainders), the
// sum of exp(-mu t) less its first m Taylor terms (m the fewest branches
// from the parent), which keeps the early-time behaviour t^m instead of
// cancelling towards it; the tree's Taylor series at t = 0; the sum in
// double-double arithmetic; the series in double-double. Where none meets
// it, the cell is the one with the smallest estimate. No amount is
// negative; at t_s = 0 the parent holds exactly 1 and every other member
// exactly 0. Times and a prepared workspace are the caller's duty: a t_s
// that is negative or not finite gives no meaningful amounts.
void evaluate_tree(TreeWorkspace &ws, double t_s, double *atoms_per_parent_atom);

// evaluate_tree at each of t_s[0 .. count - 1], time p's amounts written
// from atoms_per_parent_atom + p * stride (stride at least the member
// count): the same values, bit for bit, as evaluate_tree time after time.
// Neighbouring times are summed side by side (four at a time), so that a
// grid costs less than its calls one by one.
void evaluate_tree_times(TreeWorkspace &ws, const double *t_s, int count,
                         double *atoms_per_parent_atom, std::ptrdiff_t stride);

} // namespace rpcalc::decay
