#include "decay/mixture_decay.h"

#include <algorithm>

#include "nuclide/properties.h"

namespace rpcalc::decay {

namespace {

// A row that already has a number keeps it, so the first appearance fixes the member order and a
// nuclide reached through several trees gets one entry.
int add_member(MixtureWorkspace &ws, int row) {
    if (ws.member_of_row[row] >= 0) return ws.member_of_row[row];
    const int m = ws.member_count++;
    ws.member_row[m] = row;
    ws.member_of_row[row] = m;
    return m;
}

// Prepares parent p's tree unless the workspace holds it already.
core::Result<int> prepare_parent(const data::NuclideTableView &table, MixtureWorkspace &ws, int p) {
    const int row = ws.parents[p].row;
    if (ws.tree_row == row && ws.tree_rows == table.rows)
        return core::success(tree_member_count(ws.tree));
    ws.tree_row = -1;
    const core::Result<int> members = prepare_tree(table, row, ws.tree);
    if (members.ok() && members.value > 0) {
        ws.tree_rows = table.rows;
        ws.tree_row = row;
    }
    return members;
}

// Adds parent_atoms times the tree's amounts at times_s[0 .. count - 1] to
// the cells of the tree's members: a block of times at once, then member by
// member along its own cells. A cell that no tree before reached is written
// as 0 + n, the sum it would have from a cleared start.
void add_tree(MixtureWorkspace &ws, int members, const double *times_s, std::size_t first,
              std::size_t count, std::size_t time_count, double parent_atoms, double *atoms,
              std::size_t stride) {
    evaluate_tree_times(ws.tree, times_s + first, static_cast<int>(count), ws.block_atoms, members);
    for (int i = 0; i < members; ++i) {
        const std::size_t m = static_cast<std::size_t>(ws.tree_member[i]);
        const double *in = ws.block_atoms + i;
        double *out = atoms + (m * time_count + first) * stride;
        const std::size_t step = static_cast<std::size_t>(members);
        if (ws.tree_member_first[i]) {
            for (std::size_t k = 0; k < count; ++k)
                out[k * stride] = 0.0 + parent_atoms * in[k * step];
        } else {
            for (std::size_t k = 0; k < count; ++k)
                out[k * stride] += parent_atoms * in[k * step];
        }
    }
}

// Adds the fissioned atoms of the block just added (tree member `fission`),
// each with the mass parent_atom_g, to fission_grams[first ..].
void add_fission(const MixtureWorkspace &ws, int members, int fission, std::size_t first,
                 std::size_t count, double parent_atoms, double parent_atom_g, bool first_tree,
                 double *fission_grams, std::size_t stride) {
    const double *in = ws.block_atoms + fission;
    double *out = fission_grams + first * stride;
    const std::size_t step = static_cast<std::size_t>(members);
    for (std::size_t k = 0; k < count; ++k) {
        const double grams = parent_atoms * in[k * step] * parent_atom_g;
        out[k * stride] = (first_tree ? 0.0 : out[k * stride]) + grams;
    }
}

} // namespace

void forget_trees(MixtureWorkspace &ws) {
    ws.tree_rows = nullptr;
    ws.tree_row = -1;
}

core::Result<int> list_mixture(const data::NuclideTableView &table, const MixtureParent *parents,
                               int count, MixtureWorkspace &ws) {
    // Only the built-in table is known never to change between calls.
    if (table.rows != data::builtin_table().rows) forget_trees(ws);
    ws.parent_count = 0;
    ws.member_count = 0;
    ws.fission_member = -1;
    for (int row = 0; row < data::ROW_TABLE_SIZE; ++row)
        ws.member_of_row[row] = -1;
    for (int i = 0; i < count; ++i) {
        const int m = ws.member_of_row[parents[i].row];
        if (m >= 0) {
            ws.parents[m].atoms += parents[i].atoms; // parents are the first members
            continue;
        }
        if (ws.parent_count == MIXTURE_MAX_PARENTS)
            return core::failure<int>(core::Status::too_many_parents);
        ws.parents[ws.parent_count++] = parents[i];
        add_member(ws, parents[i].row);
    }
    bool fission = false;
    for (int p = 0; p < ws.parent_count; ++p) {
        const core::Result<int> prepared = prepare_parent(table, ws, p);
        if (!prepared.ok()) return prepared;
        for (int i = 0; i < prepared.value; ++i) {
            const int row = tree_member_row(ws.tree, i);
            if (row == table.fission_sink_row)
                fission = true;
            else
                add_member(ws, row);
        }
    }
    if (fission) ws.fission_member = add_member(ws, table.fission_sink_row);
    return core::success(ws.member_count);
}

core::Status decay_mixture(const data::NuclideTableView &table, MixtureWorkspace &ws,
                           const double *times_s, std::size_t time_count, double *atoms,
                           double *fission_grams, std::size_t stride) {
    for (int m = 0; m < ws.member_count; ++m)
        ws.member_reached[m] = false;
    bool fission_reached = false;
    // The last parent's tree is still prepared from the listing: start there.
    for (int p = ws.parent_count - 1; p >= 0; --p) {
        const core::Result<int> prepared = prepare_parent(table, ws, p);
        if (!prepared.ok()) return prepared.status;
        const int members = prepared.value;
        const int fission = tree_fission_member(ws.tree);
        for (int i = 0; i < members; ++i) {
            const int m = ws.member_of_row[tree_member_row(ws.tree, i)];
            ws.tree_member[i] = m;
            ws.tree_member_first[i] = !ws.member_reached[m];
            ws.member_reached[m] = true;
        }
        const double parent_atoms = ws.parents[p].atoms;
        // Each fissioned atom counts with the mass of this tree's parent.
        const double parent_atom_g =
            table.rows[ws.parents[p].row].atomic_mass_u * nuclide::ATOMIC_MASS_UNIT_G;
        // Whole runs of the times the core evaluates side by side.
        const std::size_t block =
            static_cast<std::size_t>(MIXTURE_BLOCK_CELLS / members) / TIME_LANES * TIME_LANES;
        for (std::size_t first = 0; first < time_count; first += block) {
            const std::size_t count = std::min(block, time_count - first);
            add_tree(ws, members, times_s, first, count, time_count, parent_atoms, atoms, stride);
            if (fission >= 0 && fission_grams != nullptr)
                add_fission(ws, members, fission, first, count, parent_atoms, parent_atom_g,
                            !fission_reached, fission_grams, stride);
        }
        fission_reached = fission_reached || fission >= 0;
    }
    // Every member is a member of some tree; this only keeps the cells
    // defined should that ever not hold.
    for (int m = 0; m < ws.member_count; ++m)
        if (!ws.member_reached[m])
            for (std::size_t t = 0; t < time_count; ++t)
                atoms[(static_cast<std::size_t>(m) * time_count + t) * stride] = 0.0;
    if (fission_grams != nullptr && !fission_reached)
        for (std::size_t t = 0; t < time_count; ++t)
            fission_grams[t * stride] = 0.0;
    return core::Status::ok;
}

} // namespace rpcalc::decay
