// Self-contained SVG charts written by the tool: curves over log axes (the
// decay of an inventory) and stick spectra (photon lines).
#pragma once

#include <string>
#include <vector>

namespace rpcalc::cli {

struct Point {
    double x;
    double y;
};

struct Series {
    std::string name;
    std::vector<Point> points;
    bool total = false; // the sum of the others: drawn black and thicker
};

// Curves on log-log axes. Points with x or y not above 0, or y below the
// chart's floor (max y * floor_ratio), are left out and break the curve.
// Each series with at least one drawable point becomes one
// <g class="curve"> with its polylines (and a marker for a lone point); a
// total series is drawn in black, thicker, as <g class="curve" id="total">.
std::string log_log_chart(const std::string &title, const std::string &x_label,
                          const std::string &y_label, const std::vector<Series> &series,
                          double floor_ratio = 1e-9);

// The same curves over a linear x axis from 0 (x 0 drawn) and a log y axis.
std::string linear_log_chart(const std::string &title, const std::string &x_label,
                             const std::string &y_label, const std::vector<Series> &series,
                             double floor_ratio = 1e-9);

struct Stick {
    double x; // position on a linear axis
    double y; // height on a log axis, > 0
    int kind; // index into the kind names (colour and legend)
};

// Stick spectrum: linear x, log y; one <line class="stick"> per stick.
std::string stick_chart(const std::string &title, const std::string &x_label,
                        const std::string &y_label, const std::vector<Stick> &sticks,
                        const std::vector<std::string> &kind_names);

// Text made safe for XML content and attributes.
std::string xml_escape(const std::string &text);

} // namespace rpcalc::cli
