/*
 * Builds charts as complete SVG documents in a string: curves over a logarithmic or linear x axis,
 * and vertical sticks over a linear one, with a logarithmic y axis in both. Each builder scans its
 * data for the range before it draws an axis, then appends grid, data and legend to one stream in
 * painting order. Values of zero or below have no logarithm and are left out; if no value remains,
 * the chart carries a short message instead. The header opens the svg element, so each way out of
 * a builder has to close it.
 */
#include "svg_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace rpcalc::cli {
namespace {

constexpr double WIDTH = 860, HEIGHT = 520;
// The wide right margin holds the legend, which starts 12 px beyond the frame.
constexpr double LEFT = 80, RIGHT = 190, TOP = 44, BOTTOM = 64;
// 860 - 80 - 190 = 590 px wide and 520 - 44 - 64 = 412 px high.
constexpr double PLOT_W = WIDTH - LEFT - RIGHT, PLOT_H = HEIGHT - TOP - BOTTOM;

const char *const COLOURS[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd",
                               "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22", "#17becf"};
// Has to match the number of entries in COLOURS: it is the modulus for indexing them, and a larger
// value would read past the end.
constexpr int COLOUR_COUNT = 10;

std::string num(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", v);
    return buffer;
}

// "10" with a raised exponent, as SVG text.
std::string decade_label(int exponent) {
    if (exponent == 0) return "1";
    if (exponent == 1) return "10";
    // The result is markup, so it must not pass through xml_escape, which would show the tspan as
    // text.
    return "10<tspan dy=\"-6\" font-size=\"9\">" + std::to_string(exponent) + "</tspan>";
}

void header(std::ostringstream &out, const std::string &title) {
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << WIDTH << "\" height=\"" << HEIGHT
        << "\" viewBox=\"0 0 " << WIDTH << " " << HEIGHT
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<title>" << xml_escape(title) << "</title>\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << num(LEFT + PLOT_W / 2) << "\" y=\"24\" text-anchor=\"middle\" "
        << "font-size=\"15\">" << xml_escape(title) << "</text>\n"
        << "<rect x=\"" << LEFT << "\" y=\"" << TOP << "\" width=\"" << PLOT_W << "\" height=\""
        << PLOT_H << "\" fill=\"none\" stroke=\"black\"/>\n";
}

void axis_labels(std::ostringstream &out, const std::string &x_label, const std::string &y_label) {
    // The y label is rotated about its own anchor point (18, 250), which keeps it centred on the
    // plot's height; both uses of that point have to change together.
    out << "<text x=\"" << num(LEFT + PLOT_W / 2) << "\" y=\"" << num(HEIGHT - 18)
        << "\" text-anchor=\"middle\">" << xml_escape(x_label) << "</text>\n"
        << "<text x=\"18\" y=\"" << num(TOP + PLOT_H / 2) << "\" text-anchor=\"middle\" "
        << "transform=\"rotate(-90 18 " << num(TOP + PLOT_H / 2) << ")\">" << xml_escape(y_label)
        << "</text>\n";
}

struct LogAxis {
    int low, high; // decades spanned
    // Maps a value above 0 linearly in its logarithm, without clamping, so a value outside the
    // decades lands outside the frame. SVG's y grows downwards, hence flip for the vertical axis:
    // with decades -2 to 2, the value 1 gives f = 0.5 and y = 44 + 412 * 0.5 = 250.
    double position(double value, double start, double length, bool flip) const {
        double f = (std::log10(value) - low) / (high - low);
        return flip ? start + length * (1 - f) : start + length * f;
    }
};

// Widens the range to whole decades: 3 to 450 gives 0 to 3, that is 1 to 1000. Both ends must be
// above 0.
LogAxis log_axis(double min, double max) {
    LogAxis axis{static_cast<int>(std::floor(std::log10(min))),
                 static_cast<int>(std::ceil(std::log10(max)))};
    // A range that is one exact power of ten, such as 100 to 100, gives 2 and 2; without the extra
    // decade position() would divide by zero.
    if (axis.high <= axis.low) axis.high = axis.low + 1;
    return axis;
}

void log_ticks_y(std::ostringstream &out, const LogAxis &axis) {
    // Rounds up so that at most 11 labels appear: a span of 10 decades keeps step 1, a span of 11
    // takes step 2 and labels every other decade from the lowest.
    int step = std::max(1, (axis.high - axis.low + 9) / 10);
    for (int e = axis.low; e <= axis.high; e += step) {
        double y = axis.position(std::pow(10.0, e), TOP, PLOT_H, true);
        out << "<line x1=\"" << LEFT << "\" x2=\"" << LEFT + PLOT_W << "\" y1=\"" << num(y)
            << "\" y2=\"" << num(y) << "\" stroke=\"#ddd\"/>\n"
            << "<text x=\"" << LEFT - 6 << "\" y=\"" << num(y + 4) << "\" text-anchor=\"end\">"
            << decade_label(e) << "</text>\n";
    }
}

// The x axis of a curve chart: decades, or equal steps from 0 to a round top.
struct XAxis {
    bool linear;
    // Read only when the axis is not linear, just as top is read only when it is.
    LogAxis decades;
    double top; // linear: the axis' end
    double position(double value) const {
        return linear ? LEFT + PLOT_W * value / top : decades.position(value, LEFT, PLOT_W, false);
    }
    bool shows(double value) const { return linear ? value >= 0 : value > 0; }
};

// 1, 2 or 5 times a power of ten, at least `value`.
double round_top(double value) {
    const double magnitude = std::pow(10.0, std::floor(std::log10(value)));
    // For 37 the magnitude is 10 and the candidates 10 and 20 are too small, so the top is 50. The
    // tiny tolerance keeps a value a rounding error above 20 from jumping to 50.
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * magnitude >= value * (1 - 1e-12)) return f * magnitude;
    return 10 * magnitude;
}

void x_ticks(std::ostringstream &out, const XAxis &axis) {
    if (axis.linear) {
        for (int i = 0; i <= 10; ++i) {
            const double value = axis.top * i / 10, x = axis.position(value);
            char label[32];
            std::snprintf(label, sizeof label, "%g", value);
            out << "<line x1=\"" << num(x) << "\" x2=\"" << num(x) << "\" y1=\"" << TOP
                << "\" y2=\"" << TOP + PLOT_H << "\" stroke=\"#ddd\"/>\n"
                << "<text x=\"" << num(x) << "\" y=\"" << num(TOP + PLOT_H + 18)
                << "\" text-anchor=\"middle\">" << label << "</text>\n";
        }
        return;
    }
    const LogAxis &xa = axis.decades;
    // The same rounding up as on the y axis, but for at most 13 labels.
    int x_step = std::max(1, (xa.high - xa.low + 11) / 12);
    for (int e = xa.low; e <= xa.high; e += x_step) {
        double x = xa.position(std::pow(10.0, e), LEFT, PLOT_W, false);
        out << "<line x1=\"" << num(x) << "\" x2=\"" << num(x) << "\" y1=\"" << TOP << "\" y2=\""
            << TOP + PLOT_H << "\" stroke=\"#ddd\"/>\n"
            << "<text x=\"" << num(x) << "\" y=\"" << num(TOP + PLOT_H + 18)
            << "\" text-anchor=\"middle\">" << decade_label(e) << "</text>\n";
    }
}

std::string curve_chart(const std::string &title, const std::string &x_label,
                        const std::string &y_label, const std::vector<Series> &series,
                        double floor_ratio, bool linear_x) {
    // Zero can be placed on a linear axis but not on a logarithmic one; NaN and infinite positions
    // are dropped for both.
    auto x_shown = [&](double x) { return std::isfinite(x) && (linear_x ? x >= 0 : x > 0); };
    double x_min = INFINITY, x_max = 0, y_max = 0;
    for (const Series &s : series)
        for (const Point &p : s.points)
            if (x_shown(p.x) && p.y > 0 && std::isfinite(p.y)) {
                x_min = std::min(x_min, p.x);
                x_max = std::max(x_max, p.x);
                y_max = std::max(y_max, p.y);
            }
    // The floor depends on the largest value of all series, so finding the smallest value drawn
    // takes a second pass. With a maximum of 200 and a ratio of 1e-6, points below 2e-4 are
    // hidden. The x range still counts those points.
    double y_floor = y_max * floor_ratio;
    double y_min = INFINITY;
    for (const Series &s : series)
        for (const Point &p : s.points)
            if (x_shown(p.x) && p.y >= y_floor && p.y > 0) y_min = std::min(y_min, p.y);
    std::ostringstream out;
    header(out, title);
    axis_labels(out, x_label, y_label);
    // A linear axis whose points all lie at 0 has no length, and round_top cannot take the
    // logarithm of 0.
    if (y_max <= 0 || !std::isfinite(x_min) || (linear_x && x_max <= 0)) {
        out << "<text x=\"" << num(LEFT + PLOT_W / 2) << "\" y=\"" << num(TOP + PLOT_H / 2)
            << "\" text-anchor=\"middle\">no positive values to draw</text>\n</svg>\n";
        return out.str();
    }
    // The half that the chosen kind of axis does not read gets a placeholder.
    const XAxis xa{linear_x, linear_x ? LogAxis{0, 1} : log_axis(x_min, x_max),
                   linear_x ? round_top(x_max) : 0};
    const LogAxis ya = log_axis(y_min, y_max);
    // SVG paints later elements over earlier ones, so the grid goes out before the curves.
    x_ticks(out, xa);
    log_ticks_y(out, ya);
    int drawn = 0;
    for (const Series &s : series) {
        // Splits the curve at hidden points so that no line bridges a gap. A run of hidden points
        // opens only one new piece: two visible, two hidden and one visible point give pieces of 2
        // and 1. The last piece may stay empty.
        std::vector<std::vector<Point>> pieces(1);
        for (const Point &p : s.points) {
            bool visible = x_shown(p.x) && p.y > 0 && p.y >= y_floor && std::isfinite(p.y);
            if (visible)
                pieces.back().push_back(p);
            else if (!pieces.back().empty())
                pieces.emplace_back();
        }
        bool any = false;
        for (const auto &piece : pieces)
            any = any || !piece.empty();
        // A series with nothing visible takes neither a colour nor a legend row, since the counter
        // is not advanced.
        if (!any) continue;
        // The total of a mixture stands out: black and thicker.
        const bool total = s.total;
        // The total still advances the counter, so when it is drawn first the next curve gets the
        // second colour.
        const char *colour = total ? "#000000" : COLOURS[drawn % COLOUR_COUNT];
        out << "<g class=\"curve\"" << (total ? " id=\"total\"" : "") << " stroke=\"" << colour
            << "\" fill=\"none\" stroke-width=\"" << (total ? "2.6" : "1.8") << "\""
            << (!total && drawn >= COLOUR_COUNT ? " stroke-dasharray=\"6 3\"" : "") << ">\n"
            << "<title>" << xml_escape(s.name) << "</title>\n";
        for (const auto &piece : pieces) {
            if (piece.empty()) continue;
            // A polyline with a single point shows nothing, so a lone point becomes a dot. Its own
            // fill overrides the group's "none".
            if (piece.size() == 1) {
                out << "<circle cx=\"" << num(xa.position(piece[0].x)) << "\" cy=\""
                    << num(ya.position(piece[0].y, TOP, PLOT_H, true)) << "\" r=\"2.5\" fill=\""
                    << colour << "\"/>\n";
                continue;
            }
            out << "<polyline points=\"";
            for (size_t i = 0; i < piece.size(); ++i)
                out << (i ? " " : "") << num(xa.position(piece[i].x)) << ","
                    << num(ya.position(piece[i].y, TOP, PLOT_H, true));
            out << "\"/>\n";
        }
        out << "</g>\n";
        // Legend rows follow the curves drawn, 18 px apart, the first at y = 54.
        double ly = TOP + 10 + 18.0 * drawn;
        out << "<line x1=\"" << LEFT + PLOT_W + 12 << "\" x2=\"" << LEFT + PLOT_W + 36 << "\" y1=\""
            << num(ly) << "\" y2=\"" << num(ly) << "\" stroke=\"" << colour
            << "\" stroke-width=\"2\"/>\n"
            << "<text x=\"" << LEFT + PLOT_W + 42 << "\" y=\"" << num(ly + 4) << "\">"
            << xml_escape(s.name) << "</text>\n";
        ++drawn;
    }
    out << "</svg>\n";
    return out.str();
}

} // namespace

// Makes text fit for element content and double-quoted attributes; apostrophes are left as they
// are. One pass over the input never escapes its own output again, but calling it twice would turn
// "&lt;" into "&amp;lt;".
std::string xml_escape(const std::string &text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string log_log_chart(const std::string &title, const std::string &x_label,
                          const std::string &y_label, const std::vector<Series> &series,
                          double floor_ratio) {
    return curve_chart(title, x_label, y_label, series, floor_ratio, false);
}

// Differs from the log-log chart only in its x axis, which lets points at x = 0 be drawn.
std::string linear_log_chart(const std::string &title, const std::string &x_label,
                             const std::string &y_label, const std::vector<Series> &series,
                             double floor_ratio) {
    return curve_chart(title, x_label, y_label, series, floor_ratio, true);
}

std::string stick_chart(const std::string &title, const std::string &x_label,
                        const std::string &y_label, const std::vector<Stick> &sticks,
                        const std::vector<std::string> &kind_names) {
    std::ostringstream out;
    header(out, title);
    axis_labels(out, x_label, y_label);
    double x_max = 0, y_max = 0, y_min = INFINITY;
    for (const Stick &s : sticks)
        if (s.y > 0) {
            x_max = std::max(x_max, s.x);
            y_max = std::max(y_max, s.y);
            y_min = std::min(y_min, s.y);
        }
    if (y_max <= 0) {
        out << "<text x=\"" << num(LEFT + PLOT_W / 2) << "\" y=\"" << num(TOP + PLOT_H / 2)
            << "\" text-anchor=\"middle\">no lines to draw</text>\n</svg>\n";
        return out.str();
    }
    // A round top for the energy axis: 1, 2 or 5 times a power of ten.
    double magnitude = std::pow(10.0, std::floor(std::log10(x_max)));
    double top = magnitude;
    for (double f : {1.0, 2.0, 5.0, 10.0})
        if (f * magnitude >= x_max * 1.02) {
            top = f * magnitude;
            break;
        }
    // Keeps one minute value from squeezing the rest: the axis starts no lower than the decade
    // holding 1e-12 of the maximum. For a maximum of 50 that limit is 5e-11, so the decades run
    // from at most -11 down to no further, up to 2.
    LogAxis ya = log_axis(std::max(y_min, y_max * 1e-12), y_max);
    for (int i = 0; i <= 10; ++i) {
        double value = top * i / 10, x = LEFT + PLOT_W * i / 10;
        char label[32];
        std::snprintf(label, sizeof label, "%g", value);
        out << "<line x1=\"" << num(x) << "\" x2=\"" << num(x) << "\" y1=\"" << TOP + PLOT_H
            << "\" y2=\"" << TOP + PLOT_H + 5 << "\" stroke=\"black\"/>\n"
            << "<text x=\"" << num(x) << "\" y=\"" << num(TOP + PLOT_H + 18)
            << "\" text-anchor=\"middle\">" << label << "</text>\n";
    }
    log_ticks_y(out, ya);
    double base = TOP + PLOT_H;
    for (const Stick &s : sticks) {
        if (s.y <= 0) continue;
        double x = LEFT + PLOT_W * s.x / top;
        // Raises values below the axis to its lowest decade, where the stick has no length;
        // otherwise it would run down out of the frame.
        double y = std::max(s.y, std::pow(10.0, ya.low));
        out << "<line class=\"stick\" x1=\"" << num(x) << "\" x2=\"" << num(x) << "\" y1=\""
            << num(base) << "\" y2=\"" << num(ya.position(y, TOP, PLOT_H, true)) << "\" stroke=\""
            << COLOURS[s.kind % COLOUR_COUNT] << "\" stroke-width=\"1.5\"/>\n";
    }
    // The position in kind_names picks the colour, so a stick's kind has to be its index there for
    // the legend to match. Names are listed even when no stick of that kind was drawn.
    for (size_t k = 0; k < kind_names.size(); ++k) {
        double ly = TOP + 10 + 18.0 * k;
        out << "<line x1=\"" << LEFT + PLOT_W + 12 << "\" x2=\"" << LEFT + PLOT_W + 36 << "\" y1=\""
            << num(ly) << "\" y2=\"" << num(ly) << "\" stroke=\"" << COLOURS[k % COLOUR_COUNT]
            << "\" stroke-width=\"2\"/>\n"
            << "<text x=\"" << LEFT + PLOT_W + 42 << "\" y=\"" << num(ly + 4) << "\">"
            << xml_escape(kind_names[k]) << "</text>\n";
    }
    out << "</svg>\n";
    return out.str();
}

} // namespace rpcalc::cli
