#include "decay/mixture_decay.h"

#include "nuclide/properties.h"

namespace rpcalc::decay {

namespace {

int add_member(MixtureWorkspace &ws, int row) {
    if (ws.member_of_row[row] >= 0) return ws.member_of_row[row];
    const int m = ws.member_count++;
    ws.member_row[m] = row;
    ws.member_of_row[row] = m;
    return m;
}

// Prepares parent p's tree unless the workspace holds it already.
int prepare_parent(const data::NuclideTableView &table, MixtureWorkspace &ws, int p) {
    if (ws.prepared_parent == p) return tree_member_count(ws.tree);
    ws.prepared_parent = -1;
    const int members = prepare_tree(table, ws.parents[p].row, ws.tree);
    if (members > 0) ws.prepared_parent = p;
    return members;
}

} // namespace

int list_mixture(const data::NuclideTableView &table, const MixtureParent *parents, int count,
                 MixtureWorkspace &ws) {
    ws.prepared_parent = -1;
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
        if (ws.parent_count == MIXTURE_MAX_PARENTS) return MIXTURE_TOO_MANY_PARENTS;
        ws.parents[ws.parent_count++] = parents[i];
        add_member(ws, parents[i].row);
    }
    bool fission = false;
    for (int p = 0; p < ws.parent_count; ++p) {
        const int members = prepare_parent(table, ws, p);
        if (members < 0) return members;
        for (int i = 0; i < members; ++i) {
            const int row = tree_member_row(ws.tree, i);
            if (row == table.fission_sink_row)
                fission = true;
            else
                add_member(ws, row);
        }
    }
    if (fission) ws.fission_member = add_member(ws, table.fission_sink_row);
    return ws.member_count;
}

int decay_mixture(const data::NuclideTableView &table, MixtureWorkspace &ws, const double *times_s,
                  std::size_t time_count, double *atoms, double *fission_grams,
                  std::size_t stride) {
    const std::size_t cells = static_cast<std::size_t>(ws.member_count) * time_count;
    for (std::size_t c = 0; c < cells; ++c)
        atoms[c * stride] = 0.0;
    if (fission_grams != nullptr)
        for (std::size_t t = 0; t < time_count; ++t)
            fission_grams[t * stride] = 0.0;
    // The last parent's tree is still prepared from the listing: start there.
    for (int p = ws.parent_count - 1; p >= 0; --p) {
        const int members = prepare_parent(table, ws, p);
        if (members < 0) return members;
        const int fission = tree_fission_member(ws.tree);
        for (int i = 0; i < members; ++i)
            ws.tree_member[i] = ws.member_of_row[tree_member_row(ws.tree, i)];
        const double parent_atoms = ws.parents[p].atoms;
        // Each fissioned atom counts with the mass of this tree's parent.
        const double parent_atom_g =
            table.rows[ws.parents[p].row].atomic_mass_u * nuclide::ATOMIC_MASS_UNIT_G;
        for (std::size_t t = 0; t < time_count; ++t) {
            evaluate_tree(ws.tree, times_s[t] + 0.0, ws.tree_atoms);
            for (int i = 0; i < members; ++i) {
                const std::size_t m = static_cast<std::size_t>(ws.tree_member[i]);
                const double n = parent_atoms * ws.tree_atoms[i];
                atoms[(m * time_count + t) * stride] += n;
                if (i == fission && fission_grams != nullptr)
                    fission_grams[t * stride] += n * parent_atom_g;
            }
        }
    }
    return 0;
}

} // namespace rpcalc::decay
