/*
 * Lays out a decay chain in rows, one per generation, and writes it as an SVG text. One pass
 * counts the boxes per row, which fixes the size of the picture, and a second gives each box its
 * centre. Arrows and boxes are then written from those centres, so a change of layout belongs in
 * the placing loop and not in the drawing. Generations must be 0 or more and edge ends must be
 * valid indices into the nodes, as both are used directly as vector indices.
 */
#include "chain_diagram.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "svg_chart.h"

namespace rpcalc::cli {
namespace {

// ROW_H is the distance from one row's top to the next and includes the box, so arrows have 96 -
// 42 = 54 units between rows.
constexpr double BOX_W = 118, BOX_H = 42, GAP_X = 34, ROW_H = 96, MARGIN = 40, TITLE_H = 40;

std::string num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

struct Place {
    double x, y; // the box's centre
};

} // namespace

std::string chain_diagram(const std::string &title, const std::vector<ChainNode> &nodes,
                          const std::vector<ChainEdge> &edges) {
    int generations = 0;
    for (const ChainNode &n : nodes)
        generations = std::max(generations, n.generation + 1);
    std::vector<int> per_row(generations, 0);
    for (const ChainNode &n : nodes)
        ++per_row[n.generation];
    // An empty node list has no row to take a maximum of, so it counts as one box wide.
    const int widest = per_row.empty() ? 1 : *std::max_element(per_row.begin(), per_row.end());
    // Three boxes in the widest row need 80 + 354 + 68 = 502. A single one would need 198 and gets
    // the minimum of 360, which leaves room for the title.
    const double width = std::max(360.0, 2 * MARGIN + widest * BOX_W + (widest - 1) * GAP_X);
    // The gap under the last row is taken off again: two generations give 40 + 80 + 192 - 54 =
    // 258.
    const double height = TITLE_H + 2 * MARGIN + generations * ROW_H - (ROW_H - BOX_H);

    // Each row centred: the chain's spine stays in the middle.
    std::vector<Place> places(nodes.size());
    std::vector<int> seen(generations, 0);
    for (size_t i = 0; i < nodes.size(); ++i) {
        const int g = nodes[i].generation;
        const double row_w = per_row[g] * BOX_W + (per_row[g] - 1) * GAP_X;
        // seen[g] counts the boxes already placed in the row, so nodes of a generation run left to
        // right in list order. In a picture 502 wide, a row of two is 270 wide, starts at 116 and
        // has its centres at 175 and 327.
        places[i] = {(width - row_w) / 2 + seen[g]++ * (BOX_W + GAP_X) + BOX_W / 2,
                     TITLE_H + MARGIN + g * ROW_H + BOX_H / 2};
    }

    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << num(width) << "\" height=\""
        << num(height) << "\" viewBox=\"0 0 " << num(width) << " " << num(height)
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<title>" << xml_escape(title) << "</title>\n"
        << "<defs><marker id=\"arrow\" viewBox=\"0 0 10 10\" refX=\"10\" refY=\"5\" "
           "markerWidth=\"7\" markerHeight=\"7\" orient=\"auto-start-reverse\">"
           "<path d=\"M0,0 L10,5 L0,10 z\" fill=\"#444\"/></marker></defs>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << num(width / 2) << "\" y=\"26\" text-anchor=\"middle\" font-size=\"15\">"
        << xml_escape(title) << "</text>\n";
    // Arrows are written before the boxes because SVG paints in document order, so a line that
    // crosses a box's area is hidden behind it.
    for (const ChainEdge &e : edges) {
        const Place &a = places[e.from], &b = places[e.to];
        // From the bottom of one box to the top of the other.
        const double x1 = a.x, y1 = a.y + BOX_H / 2, x2 = b.x, y2 = b.y - BOX_H / 2;
        out << "<g class=\"branch\"><title>" << xml_escape(nodes[e.from].name) << " to "
            << xml_escape(nodes[e.to].name) << ": " << xml_escape(e.label) << "</title>"
            << "<line x1=\"" << num(x1) << "\" y1=\"" << num(y1) << "\" x2=\"" << num(x2)
            << "\" y2=\"" << num(y2) << "\" stroke=\"#444\" stroke-width=\"1.3\" "
            << "marker-end=\"url(#arrow)\"/>"
            << "<text x=\"" << num((x1 + x2) / 2 + 6) << "\" y=\"" << num((y1 + y2) / 2 + 4)
            << "\" font-size=\"11\" fill=\"#333\">" << xml_escape(e.label) << "</text></g>\n";
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        const Place &p = places[i];
        // The colour depends on this exact word, which the caller must use for nuclides that do
        // not decay.
        const bool stable = nodes[i].half_life == "stable";
        out << "<g class=\"nuclide\"><rect x=\"" << num(p.x - BOX_W / 2) << "\" y=\""
            << num(p.y - BOX_H / 2) << "\" width=\"" << BOX_W << "\" height=\"" << BOX_H
            << "\" rx=\"6\" fill=\"" << (stable ? "#e8e8e8" : "#dbe9f6")
            << "\" stroke=\"#1f4e79\"/>"
            << "<text x=\"" << num(p.x) << "\" y=\"" << num(p.y - 3)
            << "\" text-anchor=\"middle\" font-weight=\"bold\">" << xml_escape(nodes[i].name)
            << "</text>";
        // A node without a half-life gets only its name, with no empty second line.
        if (!nodes[i].half_life.empty())
            out << "<text x=\"" << num(p.x) << "\" y=\"" << num(p.y + 13)
                << "\" text-anchor=\"middle\" font-size=\"11\">" << xml_escape(nodes[i].half_life)
                << "</text>";
        out << "</g>\n";
    }
    out << "</svg>\n";
    return out.str();
}

} // namespace rpcalc::cli
