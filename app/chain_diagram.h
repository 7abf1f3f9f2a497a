// The decay chain of a nuclide as a diagram: its members in generations (a
// member's generation is the longest path to it from the parent), each a box
// with its name and half-life, and an arrow per decay branch labelled with
// the mode and, below 100 %, the fraction. Self-contained SVG.
#pragma once

#include <string>
#include <vector>

namespace rpcalc::cli {

struct ChainNode {
    std::string name;      // "U-238", or "fission" for the fission products
    std::string half_life; // "4.468e9 y", "stable", "" for fission
    int generation = 0;    // 0 for the parent
};

struct ChainEdge {
    int from; // indices into the nodes
    int to;
    std::string label; // "α", "β− 99.98 %"
};

// Nodes in the order drawn (by generation, then as listed); one
// <g class="nuclide"> per node and one <g class="branch"> per edge.
std::string chain_diagram(const std::string &title, const std::vector<ChainNode> &nodes,
                          const std::vector<ChainEdge> &edges);

} // namespace rpcalc::cli
