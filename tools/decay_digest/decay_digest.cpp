// Evaluates the decay tree of every parent of the built-in tables on the
// reference sweep's two grids (1 s to 1e12 s, and 1e-3 to 1e3 of the
// parent's half-life; the first also backwards, so that the evaluation
// caches meet the times in another order; the half-life grid time by time
// through evaluate_tree, the others through evaluate_tree_times) and prints one digest of every
// status and every amount, bit for bit. The default build and the reference
// build (RPCALC_DECAY_REFERENCE: the plain path wherever a fast one computes
// the same values) must print the same digest.
//
//   decay_digest            the digest and the counts
//   decay_digest --list     a line per parent and grid as well, to find
//                           where two builds differ (diff the outputs)
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "data/nuclide_lookup.h"
#include "decay/decay_tree.h"
#include "decay/time_grid.h"

namespace {

constexpr int POINTS = 101;

// FNV-1a over 64-bit words.
struct Digest {
    uint64_t state = 14695981039346656037ull;
    void add(uint64_t word) {
        for (int b = 0; b < 8; ++b) {
            state ^= (word >> (8 * b)) & 0xff;
            state *= 1099511628211ull;
        }
    }
};

} // namespace

int main(int argc, char **argv) {
    namespace core = rpcalc::core;
    namespace decay = rpcalc::decay;
    namespace data = rpcalc::data;
    const bool list = argc > 1 && std::strcmp(argv[1], "--list") == 0;
    const data::NuclideTableView &table = data::builtin_table();
    auto ws = std::make_unique<decay::TreeWorkspace>();
    // Every point's amounts, a row of TREE_MAX_MEMBERS each.
    constexpr int stride = decay::TREE_MAX_MEMBERS;
    std::vector<double> atoms(static_cast<std::size_t>(POINTS) * stride);
    double grid[POINTS + 1];
    Digest total;
    long parents = 0, cells = 0, failed = 0;
    for (int Z = 0; Z <= data::Z_MAX; ++Z) {
        for (int A = 0; A <= data::A_MAX; ++A) {
            for (int state = 0; state <= data::STATE_MAX; ++state) {
                const int entry = table.index[data::index_position(Z, A, state)];
                if (entry <= 0) continue;
                const int row = data::head_row_of(entry);
                const data::NuclideRecord &parent = table.rows[row];
                if (parent.mean_life_s == 0.0) continue;
                const core::Result<int> prepared = decay::prepare_tree(table, row, *ws);
                // A failed tree counts by a code of its own, as it did when
                // the preparation gave one.
                const int members = prepared.ok() ? prepared.value
                                    : prepared.status == core::Status::missing_nuclide ? -2
                                                                                       : -7;
                ++parents;
                Digest one;
                one.add(static_cast<uint64_t>(static_cast<int64_t>(members)));
                if (members < 1) {
                    ++failed;
                } else {
                    const double half_life = parent.mean_life_s * std::log(2.0);
                    for (int g = 0; g < 3; ++g) {
                        if (g == 1)
                            decay::make_time_grid(1e-3 * half_life, 1e3 * half_life, POINTS, grid);
                        else
                            decay::make_time_grid(1.0, 1e12, POINTS, grid);
                        double times[POINTS];
                        for (int p = 1; p <= POINTS; ++p)
                            times[p - 1] = grid[g == 2 ? POINTS + 1 - p : p];
                        // The half-life grid time by time, the others all
                        // at once.
                        if (g == 1) {
                            for (int p = 0; p < POINTS; ++p)
                                decay::evaluate_tree(*ws, times[p], &atoms[p * stride]);
                        } else {
                            decay::evaluate_tree_times(*ws, times, POINTS, atoms.data(), stride);
                        }
                        for (int p = 0; p < POINTS; ++p) {
                            for (int i = 0; i < members; ++i)
                                one.add(std::bit_cast<uint64_t>(atoms[p * stride + i]));
                            cells += members;
                        }
                    }
                }
                total.add(one.state);
                if (list)
                    std::printf("%d %d %d %d %016llx\n", Z, A, state, members,
                                static_cast<unsigned long long>(one.state));
            }
        }
    }
    std::printf("decay digest %016llx: %ld parents (%ld not prepared), %ld cells\n",
                static_cast<unsigned long long>(total.state), parents, failed, cells);
    return 0;
}
