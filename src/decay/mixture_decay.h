// The decay of a mixture of parents: the union of their decay trees, each
// solved by the tree core on one caller-owned workspace, summed in atoms.
#pragma once

#include <cstddef>

#include "core/status.h"
#include "data/nuclide_lookup.h"
#include "decay/decay_tree.h"

namespace rpcalc::decay {

// Most distinct parents of one mixture.
inline constexpr int MIXTURE_MAX_PARENTS = 4096;
// Most members: every nuclide of the tables once, the fission entry (the
// fission sink's row) among them.
inline constexpr int MIXTURE_MAX_MEMBERS = data::NUCLIDE_COUNT;

// Statuses of list_mixture below 0.

struct MixtureParent {
    int row;      // head row of the parent
    double atoms; // initial atoms
};

// Times whose amounts decay_mixture forms at once, in members times points:
// the tree's amounts for a run of times, then written member by member.
inline constexpr int MIXTURE_BLOCK_CELLS = 2048;
static_assert(MIXTURE_BLOCK_CELLS / TREE_MAX_MEMBERS >= TIME_LANES,
              "a block holds the times that the core evaluates together, of any tree");

// Everything a mixture needs; no heap. Large: keep it off the stack.
struct MixtureWorkspace {
    TreeWorkspace tree;
    // The table rows and head row of the parent whose tree `tree` holds
    // (tree_row -1: none). A tree is a function of the two alone, and
    // evaluating it leaves it unchanged (its caches give the same amounts
    // whatever was asked before), so the tree of the built-in table's rows
    // is kept from call to call: a later mixture of that parent decays it
    // again without preparing it. Any other table's tree is kept within one
    // call only. The rows are a key, never read through.
    const data::NuclideRecord *tree_rows;
    int tree_row;
    int parent_count;
    MixtureParent parents[MIXTURE_MAX_PARENTS];
    int member_count;
    int fission_member; // the fission entry, or -1
    int member_row[MIXTURE_MAX_MEMBERS];
    int member_of_row[data::ROW_TABLE_SIZE]; // -1: not a member
    int tree_member[TREE_MAX_MEMBERS];       // mixture member of each tree member
    // Per tree member while a tree is added: whether no tree before it
    // reached its mixture member (its cells are then written, not added to).
    bool tree_member_first[TREE_MAX_MEMBERS];
    // Per mixture member: whether a tree has reached it in this decay.
    bool member_reached[MIXTURE_MAX_MEMBERS];
    // The tree's amounts at a run of times: [time - first time][tree member].
    double block_atoms[MIXTURE_BLOCK_CELLS];
};

// Makes a workspace that no call has used (or whose bytes are anything at
// all) hold no tree; list_mixture and decay_mixture need it once, before
// the workspace's first use.
void forget_trees(MixtureWorkspace &ws);

// After forget_trees: lists the members of the mixture parents[0 .. count - 1] (a row given twice
// counts with the sum of its atoms): first the distinct parents in the order
// given, then the other members of their trees in the order the trees list
// them, Z >= 100 and stable members included, and last, when a branch of some
// tree fissions, the fission entry (whose row is the fission sink's). Returns
// the member count, or too_many_parents, missing_nuclide, tree_too_large.
core::Result<int> list_mixture(const data::NuclideTableView &table, const MixtureParent *parents,
                               int count, MixtureWorkspace &ws);

inline int mixture_member_row(const MixtureWorkspace &ws, int m) {
    return ws.member_row[m];
}
inline int mixture_fission_member(const MixtureWorkspace &ws) {
    return ws.fission_member;
}

// After list_mixture: for every member m and times_s[t] (finite, >= 0),
// writes its atoms to atoms[(m * time_count + t) * stride] and, for the
// fission entry, the mass (g) the fissioned atoms had as the parent of their
// tree to fission_grams[t * stride] (nullptr when no member is the fission
// entry). Returns ok, or a failure of the tree core (a tree that listed once
// prepares again, so this fails only on a fault).
core::Status decay_mixture(const data::NuclideTableView &table, MixtureWorkspace &ws,
                           const double *times_s, std::size_t time_count, double *atoms,
                           double *fission_grams, std::size_t stride);

} // namespace rpcalc::decay
