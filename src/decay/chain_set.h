// The linear chains into which the chain builder expands one parent's decay
// tree. Every path from the parent to a stable nuclide (or the fission sink)
// is one chain; the chain solver applies the Bateman solution to each.
#pragma once

namespace rpcalc::decay {

inline constexpr int MAX_CHAINS = 300;
inline constexpr int MAX_GENERATIONS = 100;

// All indices are 1-based; index 0 of each dimension is unused.
struct ChainSet {
    int chain_count;
    // Nuclide row of the member at generation g of chain k: [g][k]. Generation 1
    // is the parent in every chain.
    int chain_member[MAX_GENERATIONS + 1][MAX_CHAINS + 1];
    // Generation of the chain's last (stable) member; 0 when the parent itself
    // is stable.
    int chain_length[MAX_CHAINS + 1];
    // Product of the branching fractions from the parent to the last member.
    double chain_fraction[MAX_CHAINS + 1];
    // The earlier chain that chain k was copied from, and how many generations
    // (1..g) it shares with it; 0 and 0 for chain 1.
    int chain_origin[MAX_CHAINS + 1];
    int chain_shared[MAX_CHAINS + 1];
};

} // namespace rpcalc::decay
