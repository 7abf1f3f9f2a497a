// rpcalc chain NUCLIDE [--svg FILE] [--csv]: the decay chain of a nuclide
// from the library's branch data (rpcalc_nuclide_branches), every member
// with its half-life and branches, and optionally its diagram.
#include <algorithm>
#include <map>

#include "arguments.h"
#include "chain_diagram.h"
#include "cli_error.h"
#include "commands.h"
#include "decay_branches.h"
#include "decay_modes.h"
#include "library_errors.h"
#include "nuclide_lookup.h"
#include "output_files.h"
#include "rpcalc_api.h"
#include "table.h"
#include "units.h"

namespace rpcalc::cli {

const char *const CHAIN_HELP = R"HELP(usage: rpcalc chain NUCLIDE [--svg FILE] [--csv]

The decay chain of a nuclide: each member once, from the parent down to the
stable ends, with its half-life and its decay branches (mode, fraction of
the decays, daughter), as the library's evaluated data give them. Members
are listed by generation, the longest path of decays that reaches them.

  --svg FILE      also write the chain as a diagram (SVG): a box per member,
                  an arrow per branch labelled with its mode and, below
                  100 %, its fraction
  --csv           plain numbers (half-lives in s, fractions 0..1)

examples:
  rpcalc chain Cs-137
  rpcalc chain U-238 --svg u238-chain.svg
  rpcalc chain Bi-212
)HELP";

namespace {

// One entry of the chain. `daughters` runs parallel to `branches`: daughters[b] is the index in
// Chain::members of what branches[b] leads to. Indices are used because the vector moves its
// elements as it grows.
struct Member {
    NuclideKey key; // (0, 0, 0) for the fission products
    bool fission = false;
    std::vector<DecayBranch> branches;
    std::vector<int> daughters; // index per branch
    int generation = 0;
};

// Packs a nuclide into one number for the map: U-238 in state 0 is 920238, and Z 43, A 99 in state
// 1 is 431099. The codes are unique as long as A stays below 1000 and the state below 10.
int code_of(const NuclideKey &key) {
    return key.Z * 10000 + key.state * 1000 + key.A;
}

struct Chain {
    std::vector<Member> members;
    std::map<int, int> index; // code -> member; the fission products -1
};

// Returns the index of a member, adding it with its branches on first sight. This is what keeps a
// nuclide reached by several branches to a single entry. Fission products of all members share one
// entry under code -1, which no nuclide code can equal, and have no branches. A call may enlarge
// `members`, so references into that vector must not be held across it.
int member_of(Chain &chain, const NuclideKey &key, bool fission) {
    const int code = fission ? -1 : code_of(key);
    if (auto found = chain.index.find(code); found != chain.index.end()) return found->second;
    Member m;
    m.key = key;
    m.fission = fission;
    if (!fission) m.branches = decay_branches(key);
    chain.members.push_back(m);
    return chain.index[code] = static_cast<int>(chain.members.size()) - 1;
}

Chain build_chain(const NuclideKey &parent) {
    Chain chain;
    member_of(chain, parent, false);
    // The vector is also the work list: member_of appends new daughters at its end and the loop
    // runs on until none are left. The size has to be read anew in each pass.
    for (size_t i = 0; i < chain.members.size(); ++i) {
        // A copy, because member_of may move the members while their branches are being walked.
        // For the same reason members[i] is looked up again after the call.
        const std::vector<DecayBranch> branches = chain.members[i].branches;
        for (const DecayBranch &b : branches) {
            const int d = member_of(chain, b.daughter, b.fission);
            chain.members[i].daughters.push_back(d);
        }
    }
    // Longest path from the parent: relax until nothing changes (the chain
    // has no loop; the bound only guards against one).
    for (size_t round = 0; round <= chain.members.size(); ++round) {
        bool changed = false;
        // If a decays to b and c, and b also to c, then c is first set to 1 through a and raised
        // to 2 through b. The next round changes nothing and ends the search.
        for (const Member &m : chain.members)
            for (int d : m.daughters)
                if (chain.members[d].generation < m.generation + 1) {
                    chain.members[d].generation = m.generation + 1;
                    changed = true;
                }
        if (!changed) break;
    }
    return chain;
}

std::string name_of(const Member &m) {
    return m.fission ? "fission" : nuclide_name(m.key);
}

// Returns seconds, with 0 read by the callers as stable. The fission products are no nuclide that
// could be looked up and also give 0, so callers have to test `fission` before taking 0 for
// stable.
double half_life_of(const Member &m) {
    if (m.fission) return 0;
    rpcalc_nuclide_data data{};
    const rpcalc_status status = rpcalc_nuclide_info({m.key.Z, m.key.A, m.key.state}, &data);
    if (status != RPCALC_OK)
        throw LibraryError(name_of(m) + ": " + rpcalc_strerror(status), status);
    return data.half_life_s;
}

// chain_diagram depends on these words: "stable" selects the grey fill and an empty text leaves
// out the second line.
std::string half_life_text(const Member &m) {
    if (m.fission) return "";
    const double t = half_life_of(m);
    return t > 0 ? format_quantity(t, Dimension::Time) : "stable";
}

std::string percent_text(double fraction) {
    return format_number(100 * fraction, 4) + " %";
}

} // namespace

int run_chain(const Words &words, std::ostream &out) {
    Arguments args(words, {{"svg", true}, {"csv", false}}, "chain");
    if (args.positional().size() != 1)
        throw UsageError("chain takes one nuclide, e.g. 'rpcalc chain U-238'");
    const NuclideKey parent = require_nuclide(args.positional()[0]);
    const std::optional<std::string> svg = output_file_option(args, "svg");
    const Chain chain = build_chain(parent);

    // Listed by generation, then in the order met.
    std::vector<int> order(chain.members.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
    // A stable sort keeps members of one generation in the order build_chain met them. Only the
    // indices are sorted, because `daughters` refers to positions in chain.members.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return chain.members[a].generation < chain.members[b].generation;
    });

    Table table({{"nuclide", "nuclide", false},
                 {"half-life", "half_life_s"},
                 {"decays by", "mode", false},
                 {"fraction", "fraction"},
                 {"into", "daughter", false}});
    int branch_count = 0;
    for (int i : order) {
        const Member &m = chain.members[i];
        // Fission products get no row of their own but still appear in the "into" column of the
        // nuclide that fissions.
        if (m.fission) continue;
        const double t = half_life_of(m);
        const Cell life =
            t > 0 ? number_cell(format_quantity(t, Dimension::Time), t) : Cell{"stable", "0"};
        // A member without branches still gets one row, so the stable ends of the chain are
        // listed.
        if (m.branches.empty()) {
            table.add_row({plain_cell(name_of(m)), life, Cell{"", ""}, Cell{"", ""}, Cell{"", ""}});
            continue;
        }
        for (size_t b = 0; b < m.branches.size(); ++b) {
            const DecayBranch &branch = m.branches[b];
            // The printed table shows name and half-life on a member's first row only, while the
            // CSV side repeats them so that every row can be read by itself.
            table.add_row({b == 0 ? plain_cell(name_of(m)) : Cell{"", name_of(m)},
                           b == 0 ? life : Cell{"", life.csv},
                           Cell{decay_mode_symbol(branch.mode), decay_mode_ascii(branch.mode)},
                           number_cell(percent_text(branch.fraction), branch.fraction),
                           plain_cell(name_of(chain.members[m.daughters[b]]))});
            ++branch_count;
        }
    }
    const int nuclides = static_cast<int>(std::count_if(
        chain.members.begin(), chain.members.end(), [](const Member &m) { return !m.fission; }));
    if (args.has("csv")) {
        table.print_csv(out);
    } else {
        out << "Decay chain of " << nuclide_name(parent) << ": " << nuclides
            << (nuclides == 1 ? " nuclide, " : " nuclides, ") << branch_count
            << (branch_count == 1 ? " branch" : " branches")
            << " (fractions of the decays of each member):\n";
        table.print_text(out);
    }

    if (svg) {
        // Each member that fissions gets a fission box of its own just below
        // it, so that no arrow runs down the whole chain to a shared one.
        std::vector<ChainNode> nodes;
        // Maps a member's index to its box. It stays -1 for the shared fission entry, which is
        // never drawn.
        std::vector<int> position(chain.members.size(), -1);
        for (int i : order) {
            const Member &m = chain.members[i];
            if (m.fission) continue;
            position[i] = static_cast<int>(nodes.size());
            nodes.push_back({name_of(m), half_life_text(m), m.generation});
        }
        std::vector<ChainEdge> edges;
        for (int i : order) {
            const Member &m = chain.members[i];
            for (size_t b = 0; b < m.branches.size(); ++b) {
                const DecayBranch &branch = m.branches[b];
                // The fraction is added only below 0.99995, since anything above would be rounded
                // to 100 % at four digits: 0.99994 still reads 99.99 %.
                std::string label = decay_mode_symbol(branch.mode);
                // Appended piece by piece: g++ 12 at -O3 warns (-Wrestrict)
                // about the temporary of " " + text.
                if (branch.fraction < 0.99995)
                    label.append(" ").append(percent_text(branch.fraction));
                // This is -1 for a fission branch, and the block below then replaces it with the
                // index of a new box one generation under the member.
                int to = position[m.daughters[b]];
                if (branch.fission) {
                    to = static_cast<int>(nodes.size());
                    nodes.push_back({"fission", "", m.generation + 1});
                }
                edges.push_back({position[i], to, label});
            }
        }
        // Drawn by generation: a fission box joins its row.
        std::vector<int> by_row(nodes.size());
        for (size_t n = 0; n < nodes.size(); ++n)
            by_row[n] = static_cast<int>(n);
        // The fission boxes were appended at the end of `nodes`, so the list is no longer ordered
        // by generation. The stable sort puts each into its row behind the nuclides already there.
        std::stable_sort(by_row.begin(), by_row.end(),
                         [&](int a, int b) { return nodes[a].generation < nodes[b].generation; });
        // The inverse of by_row, from old index to new. If by_row is 0, 1, 3, 2, then rank[3] is 2
        // and rank[2] is 3.
        std::vector<int> rank(nodes.size());
        std::vector<ChainNode> sorted;
        for (size_t n = 0; n < by_row.size(); ++n) {
            rank[by_row[n]] = static_cast<int>(n);
            sorted.push_back(nodes[by_row[n]]);
        }
        // The edges still hold indices from before the sort and must be translated before drawing,
        // or arrows would join the wrong boxes.
        for (ChainEdge &e : edges) {
            e.from = rank[e.from];
            e.to = rank[e.to];
        }
        queue_output_file(*svg,
                          chain_diagram("Decay chain of " + nuclide_name(parent), sorted, edges));
    }
    return 0;
}

} // namespace rpcalc::cli
