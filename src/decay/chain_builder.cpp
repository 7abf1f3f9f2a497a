#include "decay/chain_builder.h"

namespace rpcalc::decay {

namespace {

constexpr double PERCENT = 0.01;

// Index entry of a key in the table, or -1 for a key outside the index's
// ranges (a daughter key can fall outside them).
int entry_of(const data::NuclideTableView &table, int Z, int A, int state) {
    if (Z < 0 || Z > data::Z_MAX || A < 0 || A > data::A_MAX || state < 0 ||
        state > data::STATE_MAX) {
        return -1;
    }
    return table.index[data::index_position(Z, A, state)];
}

bool is_stable(const data::NuclideTableView &table, int row) {
    return table.rows[row].mean_life_s == 0.0;
}

// Head row of the daughter that one branch row leads to from the nuclide, or 0
// when the table lacks it. A fission branch leads to the fission sink whatever
// its dA and dstate hold.
int daughter_row(const data::NuclideTableView &table, const data::NuclideRecord &nuclide,
                 const data::NuclideRecord &branch) {
    if (nuclide.Z + branch.dZ >= data::FISSION_DZ) return table.fission_sink_row;
    const int entry = entry_of(table, nuclide.Z + branch.dZ, nuclide.A + branch.dA,
                               nuclide.state + branch.dstate);
    return entry > 0 ? data::head_row_of(entry) : 0;
}

// Extends every chain still open at generation g by one generation. Returns
// BUILD_OK or a failure status.
int extend_open_chains(const data::NuclideTableView &table, int g, ChainSet &chains) {
    const int chains_before = chains.chain_count;
    for (int k = 1; k <= chains_before; ++k) {
        if (chains.chain_length[k] != 0) continue;
        const int r = chains.chain_member[g][k];
        const data::NuclideRecord &nuclide = table.rows[r];
        const int entry = entry_of(table, nuclide.Z, nuclide.A, nuclide.state);
        if (entry <= 0) return BUILD_MISSING_NUCLIDE;
        const int first = data::head_row_of(entry);
        const int last = first + data::row_count_of(entry) - 1;
        const double f = chains.chain_fraction[k];
        for (int l = first; l <= last; ++l) {
            const data::NuclideRecord &branch = table.rows[l];
            const double p = branch.branch_percent * PERCENT;
            const int daughter = daughter_row(table, nuclide, branch);
            if (daughter == 0) return BUILD_MISSING_NUCLIDE;
            if (l == first) {
                chains.chain_member[g + 1][k] = daughter;
                chains.chain_fraction[k] = p * f;
                continue;
            }
            if (chains.chain_count == MAX_CHAINS) return BUILD_CAPACITY;
            const int n = ++chains.chain_count;
            for (int h = 1; h <= g; ++h)
                chains.chain_member[h][n] = chains.chain_member[h][k];
            chains.chain_member[g + 1][n] = daughter;
            chains.chain_fraction[n] = p * f;
            chains.chain_origin[n] = k;
            chains.chain_shared[n] = g;
        }
    }
    return BUILD_OK;
}

} // namespace

int BUILD_CHAINS(const data::NuclideTableView &table, int Z, int A, int state, ChainSet &chains) {
    for (int k = 1; k <= MAX_CHAINS; ++k) {
        chains.chain_fraction[k] = 0.0;
        chains.chain_length[k] = 0;
        chains.chain_origin[k] = 0;
        chains.chain_shared[k] = 0;
    }
    chains.chain_count = 0;
    const int entry = entry_of(table, Z, A, state);
    if (entry <= 0) return BUILD_MISSING_NUCLIDE;
    const int parent = data::head_row_of(entry);
    chains.chain_fraction[1] = 1.0;
    chains.chain_member[1][1] = parent;
    chains.chain_count = 1;
    if (is_stable(table, parent)) return BUILD_OK;

    for (int g = 1;; ++g) {
        // An open chain at the last generation would need one member more.
        if (g == MAX_GENERATIONS) return BUILD_CAPACITY;
        const int status = extend_open_chains(table, g, chains);
        if (status != BUILD_OK) return status;
        bool open = false;
        for (int k = 1; k <= chains.chain_count; ++k) {
            if (chains.chain_length[k] != 0) continue;
            if (is_stable(table, chains.chain_member[g + 1][k])) {
                chains.chain_length[k] = g + 1;
            } else {
                open = true;
            }
        }
        if (!open) return BUILD_OK;
    }
}

} // namespace rpcalc::decay
