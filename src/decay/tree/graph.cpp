// The tree's shape: its members, their order, the weighted branches
// between them and the distinct decay constants.
#include "decay/tree/steps.h"

#include <algorithm>
#include <bit>

namespace rpcalc::decay::tree {

namespace {

bool is_stable(const data::NuclideRecord &r) {
    return r.mean_life_s == 0.0;
}

double decay_constant(const data::NuclideRecord &r) {
    return is_stable(r) ? 0.0 : r.decay_constant_per_s;
}

int entry_of(const data::NuclideTableView &table, int Z, int A, int state) {
    if (Z < 0 || Z > data::Z_MAX || A < 0 || A > data::A_MAX || state < 0 ||
        state > data::STATE_MAX) {
        return -1;
    }
    return table.index[data::index_position(Z, A, state)];
}

// Head row of the daughter of one branch row, or 0 when the table lacks it. A
// fission branch leads to the fission sink whatever its dA and dstate hold.
int daughter_row(const data::NuclideTableView &table, const data::NuclideRecord &nuclide,
                 const data::NuclideRecord &branch) {
    if (nuclide.Z + branch.dZ >= data::FISSION_DZ) return table.fission_sink_row;
    const int entry = entry_of(table, nuclide.Z + branch.dZ, nuclide.A + branch.dA,
                               nuclide.state + branch.dstate);
    return entry > 0 ? data::head_row_of(entry) : 0;
}

// Members by nuclide row: an open-addressed table of member indices (-1
// empty), so that each branch finds its daughter in constant time.
constexpr int HASH_MASK = TREE_MEMBER_HASH - 1;
static_assert((TREE_MEMBER_HASH & HASH_MASK) == 0 && TREE_MEMBER_HASH >= 2 * TREE_MAX_MEMBERS);

int hash_slot(int row) {
    return static_cast<int>((static_cast<uint32_t>(row) * 2654435761u) >> 16) & HASH_MASK;
}

// The member of a row, or -1 with slot set to the free place for it.
int member_of(const TreeWorkspace &ws, int row, int &slot) {
    for (slot = hash_slot(row); ws.scratch.member_hash[slot] >= 0; slot = (slot + 1) & HASH_MASK) {
        if (ws.shape.member_row[ws.scratch.member_hash[slot]] == row)
            return ws.scratch.member_hash[slot];
    }
    return -1;
}

// Every member reached from the parent, in the order the branches reach them,
// and every branch between members.
core::Status collect_members(const data::NuclideTableView &table, int parent_row, TreeWorkspace &ws,
                             int &edge_count) {
    std::fill(ws.scratch.member_hash, ws.scratch.member_hash + TREE_MEMBER_HASH, -1);
    ws.shape.member_count = 1;
    ws.shape.member_row[0] = parent_row;
    ws.scratch.member_hash[hash_slot(parent_row)] = 0;
    edge_count = 0;
    for (int i = 0; i < ws.shape.member_count; ++i) {
        const data::NuclideRecord &nuclide = table.rows[ws.shape.member_row[i]];
        if (is_stable(nuclide)) continue;
        const int entry = entry_of(table, nuclide.Z, nuclide.A, nuclide.state);
        if (entry <= 0) return core::Status::missing_nuclide;
        const int first = data::head_row_of(entry);
        const int last = first + data::row_count_of(entry) - 1;
        for (int l = first; l <= last; ++l) {
            const data::NuclideRecord &branch = table.rows[l];
            const int daughter = daughter_row(table, nuclide, branch);
            if (daughter == 0) return core::Status::missing_nuclide;
            int slot = 0;
            int d = member_of(ws, daughter, slot);
            if (d < 0) {
                if (ws.shape.member_count == TREE_MAX_MEMBERS) return core::Status::tree_too_large;
                d = ws.shape.member_count++;
                ws.shape.member_row[d] = daughter;
                ws.scratch.member_hash[slot] = d;
            }
            if (edge_count == TREE_MAX_EDGES) return core::Status::tree_too_large;
            ws.scratch.edge_from[edge_count] = i;
            ws.scratch.edge_to[edge_count] = d;
            ws.scratch.edge_fraction[edge_count] = branch.branch_percent * PERCENT;
            ++edge_count;
        }
    }
    return core::Status::ok;
}

// Puts the members in topological order (every branching member before its
// daughters, ties in order of discovery) and checks the path lengths: a loop,
// or a path of more than TREE_MAX_GENERATIONS, is a tree too large.
core::Status order_members(TreeWorkspace &ws, int edge_count) {
    const int n = ws.shape.member_count;
    for (int i = 0; i < n; ++i)
        ws.scratch.pending[i] = 0;
    for (int e = 0; e < edge_count; ++e)
        ++ws.scratch.pending[ws.scratch.edge_to[e]];
    // Branches out of each member (CSR by branching member) for the order.
    for (int i = 0; i <= n; ++i)
        ws.scratch.out_start[i] = 0;
    for (int e = 0; e < edge_count; ++e)
        ++ws.scratch.out_start[ws.scratch.edge_from[e] + 1];
    for (int i = 0; i < n; ++i)
        ws.scratch.out_start[i + 1] += ws.scratch.out_start[i];
    for (int i = 0; i < n; ++i)
        ws.scratch.depth[i] = ws.scratch.out_start[i];
    for (int e = 0; e < edge_count; ++e)
        ws.scratch.out_to[ws.scratch.depth[ws.scratch.edge_from[e]]++] = ws.scratch.edge_to[e];
    // Kahn's algorithm; the lowest ready member in discovery order goes next.
    // The ready members are the set bits of ready (bit i % 64 of word i / 64).
    const int words = (n + 63) / 64;
    for (int w = 0; w < words; ++w)
        ws.scratch.ready[w] = 0;
    for (int i = 0; i < n; ++i) {
        if (ws.scratch.pending[i] == 0) ws.scratch.ready[i / 64] |= uint64_t{1} << (i % 64);
    }
    int placed = 0;
    for (int step = 0; step < n; ++step) {
        int w = 0;
        while (w < words && ws.scratch.ready[w] == 0)
            ++w;
        if (w == words) return core::Status::tree_too_large;
        const int next = 64 * w + std::countr_zero(ws.scratch.ready[w]);
        ws.scratch.ready[w] &= ws.scratch.ready[w] - 1;
        ws.scratch.order[placed] = next;
        ws.scratch.position[next] = placed++;
        for (int o = ws.scratch.out_start[next]; o < ws.scratch.out_start[next + 1]; ++o) {
            const int d = ws.scratch.out_to[o];
            if (--ws.scratch.pending[d] == 0) ws.scratch.ready[d / 64] |= uint64_t{1} << (d % 64);
        }
    }
    // Renumber members and branches by their place.
    int rows[TREE_MAX_MEMBERS];
    for (int i = 0; i < n; ++i)
        rows[i] = ws.shape.member_row[ws.scratch.order[i]];
    for (int i = 0; i < n; ++i)
        ws.shape.member_row[i] = rows[i];
    for (int e = 0; e < edge_count; ++e) {
        ws.scratch.edge_from[e] = ws.scratch.position[ws.scratch.edge_from[e]];
        ws.scratch.edge_to[e] = ws.scratch.position[ws.scratch.edge_to[e]];
    }
    // Branches into each member, in branch order (CSR by daughter).
    for (int i = 0; i <= n; ++i)
        ws.shape.in_start[i] = 0;
    for (int e = 0; e < edge_count; ++e)
        ++ws.shape.in_start[ws.scratch.edge_to[e] + 1];
    for (int i = 0; i < n; ++i)
        ws.shape.in_start[i + 1] += ws.shape.in_start[i];
    for (int i = 0; i < n; ++i)
        ws.scratch.pending[i] = ws.shape.in_start[i];
    for (int e = 0; e < edge_count; ++e) {
        const int slot = ws.scratch.pending[ws.scratch.edge_to[e]]++;
        ws.shape.in_from[slot] = ws.scratch.edge_from[e];
        ws.shape.in_fraction[slot] = ws.scratch.edge_fraction[e];
    }
    ws.scratch.depth[0] = 1;
    for (int i = 1; i < n; ++i) {
        int depth = 0;
        for (int s = ws.shape.in_start[i]; s < ws.shape.in_start[i + 1]; ++s)
            depth = std::max(depth, ws.scratch.depth[ws.shape.in_from[s]] + 1);
        if (depth > TREE_MAX_GENERATIONS) return core::Status::tree_too_large;
        ws.scratch.depth[i] = depth;
    }
    return core::Status::ok;
}

// Weights the branches as the chains through them are weighted: a chain
// carries the product of the fractions to its last member, so a member's
// amount is scaled by the completeness of what lies below it (the sum over
// its paths to stable members of their fraction products; 1 wherever
// branch percentages add up to 100). Relative to the branching member the
// branch then carries fraction * completeness(daughter) /
// completeness(branching member), and the parent starts at exactly 1.
void weight_branches(const data::NuclideTableView &table, TreeWorkspace &ws) {
    const int n = ws.shape.member_count;
    for (int i = n - 1; i >= 0; --i) {
        ws.scratch.completeness[i] = is_stable(table.rows[ws.shape.member_row[i]]) ? 1.0 : 0.0;
    }
    // Members after d are its descendants or unrelated: going backwards, a
    // member's completeness is final when it is passed on to those above it.
    for (int d = n - 1; d >= 1; --d) {
        for (int s = ws.shape.in_start[d]; s < ws.shape.in_start[d + 1]; ++s)
            ws.scratch.completeness[ws.shape.in_from[s]] +=
                ws.shape.in_fraction[s] * ws.scratch.completeness[d];
    }
    for (int d = 1; d < n; ++d) {
        for (int s = ws.shape.in_start[d]; s < ws.shape.in_start[d + 1]; ++s) {
            const double from = ws.scratch.completeness[ws.shape.in_from[s]];
            // Weights that sum to 0 or less (branch data with negative
            // percentages) cannot weigh anything: such branches keep their
            // own fractions.
            if (from > 0.0) ws.shape.in_fraction[s] *= ws.scratch.completeness[d] / from;
        }
    }
}

// The distinct decay constants in ascending order, so that at any time the
// exponentials that have not underflowed are a prefix of them.
void assign_rates(const data::NuclideTableView &table, TreeWorkspace &ws) {
    ws.shape.fission_member = -1;
    for (int i = 0; i < ws.shape.member_count; ++i) {
        if (ws.shape.member_row[i] == table.fission_sink_row) ws.shape.fission_member = i;
        ws.shape.rate[i] = decay_constant(table.rows[ws.shape.member_row[i]]);
    }
    std::sort(ws.shape.rate, ws.shape.rate + ws.shape.member_count);
    ws.shape.rate_count = static_cast<int>(
        std::unique(ws.shape.rate, ws.shape.rate + ws.shape.member_count) - ws.shape.rate);
    for (int i = 0; i < ws.shape.member_count; ++i) {
        const double lambda = decay_constant(table.rows[ws.shape.member_row[i]]);
        ws.shape.member_rate[i] = static_cast<int>(
            std::lower_bound(ws.shape.rate, ws.shape.rate + ws.shape.rate_count, lambda) -
            ws.shape.rate);
    }
}

} // namespace

core::Status build_graph(const data::NuclideTableView &table, int parent_row, TreeWorkspace &ws) {
    ws.shape.member_count = 0;
    int edge_count = 0;
    const core::Status collected = collect_members(table, parent_row, ws, edge_count);
    if (collected != core::Status::ok) return collected;
    const core::Status ordered = order_members(ws, edge_count);
    if (ordered != core::Status::ok) return ordered;
    weight_branches(table, ws);
    assign_rates(table, ws);
    return core::Status::ok;
}

} // namespace rpcalc::decay::tree
