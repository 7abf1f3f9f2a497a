/*
 * Computes dose rates at points around an extended source with shields and reports them as text,
 * CSV or SVG. The scene comes from a file or from the command line, and from there on both take
 * the same path: options are completed, the workspace is sized, the library integrates, and its
 * results become table rows in one common unit. A chart is queued before any text is written. A
 * result that did not converge is still shown, marked as such, while other library errors are
 * turned into messages that name the body or dose point at fault.
 */
#include "volume_dose.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "cli_error.h"
#include "input_file.h"
#include "layer_input.h"
#include "library_errors.h"
#include "line_share.h"
#include "output_files.h"
#include "scene_input.h"
#include "svg_chart.h"
#include "table.h"
#include "units.h"

namespace rpcalc::cli {
namespace {

struct PointResult {
    rpcalc_scene_dose dose{};
};

// Names a body for a message. A negative index stands for the source; shields count from 0 in the
// library and from 1 for the user, so index 0 reads "shield 1". An index beyond the known
// descriptions gets the number alone.
std::string problem_words(const SceneInput &scene, int index) {
    if (index < 0) return "the source (" + scene.source_words + ")";
    if (index < static_cast<int>(scene.shield_words.size()))
        return "shield " + std::to_string(index + 1) + " (" + scene.shield_words[index] + ")";
    return "shield " + std::to_string(index + 1);
}

// Turns a library status into an exception and does not return, so the caller can go on as if the
// results were valid. The meaning of problem.first depends on the status: a body for the overlap
// and body errors, a dose point for RPCALC_ERROR_BAD_DOSE_POINT.
[[noreturn]] void refuse(rpcalc_status status, const rpcalc_scene_problem &problem,
                         const SceneInput &scene) {
    switch (status) {
    case RPCALC_ERROR_BODIES_OVERLAP:
        throw UsageError(problem_words(scene, problem.first) + " and " +
                         problem_words(scene, problem.second) +
                         " overlap; bodies may touch but not share space");
    case RPCALC_ERROR_BAD_BODY:
    case RPCALC_ERROR_BAD_BODY_MATERIAL:
        throw UsageError(problem_words(scene, problem.first) + ": " + rpcalc_strerror(status));
    case RPCALC_ERROR_BAD_ACTIVITY_UNIT:
        // The activity belongs to the source, so -1 is passed to name it whatever the problem
        // record holds.
        throw UsageError(problem_words(scene, -1) +
                         " does not take that activity: per g or cm3 goes with a body of "
                         "volume, per cm with a line, per cm2 with a disk or rectangle; or "
                         "give the whole activity, e.g. --activity 1GBq");
    case RPCALC_ERROR_BAD_DOSE_POINT: {
        const rpcalc_dose_point &p = scene.points[static_cast<size_t>(problem.first)];
        throw UsageError("dose point " + std::to_string(problem.first + 1) + " (" +
                         format_number(p.position_cm[0], 6) + ", " +
                         format_number(p.position_cm[1], 6) + ", " +
                         format_number(p.position_cm[2], 6) +
                         " cm) is inside the source or on a source without volume");
    }
    default:
        // Statuses that the user's input does not explain keep the library's function name and
        // code in the error.
        throw LibraryError(std::string("rpcalc_scene_dose_rate_lines: ") + rpcalc_strerror(status),
                           static_cast<int>(status));
    }
}

// A map of the rates over a grid: one rectangle per point, its shade by
// the logarithm of its rate.
std::string grid_map(const std::string &title, const SceneInput &scene,
                     const std::vector<double> &rates, const std::string &unit) {
    // The rates lie row after row, so cell (i, j) is found at j * columns + i, and the row count
    // follows from the total. The division needs columns above 0, which run_volume_dose tests
    // before it asks for a map.
    const int columns = scene.grid_columns;
    const int rows = static_cast<int>(rates.size()) / columns;
    // The ends of the colour scale come from positive rates alone, as a zero has no logarithm. If
    // no rate is positive, both stay 0.
    double lo = 0, hi = 0;
    bool any = false;
    for (double r : rates)
        if (r > 0) {
            lo = any ? std::min(lo, r) : r;
            hi = any ? std::max(hi, r) : r;
            any = true;
        }
    const int cell = 24, left = 20, top = 40;
    std::ostringstream svg;
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << left * 2 + columns * cell
        << "\" height=\"" << top + rows * cell + 40 << "\">\n<title>" << xml_escape(title)
        << "</title>\n<text x=\"" << left << "\" y=\"24\" font-size=\"14\">" << xml_escape(title)
        << "</text>\n";
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const double r = rates[static_cast<size_t>(j * columns + i)];
            // Share of the way from lo to hi on the log scale, 0 for blue and 1 for red. With lo 1
            // and hi 100 a rate of 10 lands at about 0.5, half red and half blue. A rate of 0
            // stays at 0, and so do all cells when lo equals hi, where the formula would divide by
            // zero.
            double f = 0;
            if (r > 0 && hi > lo) f = (std::log(r) - std::log(lo)) / (std::log(hi) - std::log(lo));
            const int red = static_cast<int>(255 * f), blue = static_cast<int>(255 * (1 - f));
            // Row 0 at the bottom, as the grid's v axis runs upwards.
            svg << "<rect class=\"cell\" x=\"" << left + i * cell << "\" y=\""
                << top + (rows - 1 - j) * cell << "\" width=\"" << cell << "\" height=\"" << cell
                << "\" fill=\"rgb(" << red << ",64," << blue << ")\"><title>"
                << xml_escape(format_number(r, 4) + " " + unit) << "</title></rect>\n";
        }
    svg << "<text x=\"" << left << "\" y=\"" << top + rows * cell + 24 << "\" font-size=\"12\">"
        << xml_escape("blue " + format_number(lo, 3) + " to red " + format_number(hi, 3) + " " +
                      unit + " (log scale)")
        << "</text>\n</svg>\n";
    return svg.str();
}

// The whole activity is the value after the switch, so a basis outside the listed cases would be
// treated as total too.
int32_t activity_unit_of(ActivityBasis basis) {
    switch (basis) {
    case ActivityBasis::per_gram:
        return RPCALC_ACTIVITY_PER_GRAM;
    case ActivityBasis::per_cm3:
        return RPCALC_ACTIVITY_PER_CM3;
    case ActivityBasis::per_cm:
        return RPCALC_ACTIVITY_PER_CM;
    case ActivityBasis::per_cm2:
        return RPCALC_ACTIVITY_PER_CM2;
    case ActivityBasis::total:
        break;
    }
    return RPCALC_ACTIVITY_TOTAL;
}

// Suffix that source_words receives for the heading, empty when the activity is that of the whole
// source.
const char *per_words(ActivityBasis basis) {
    switch (basis) {
    case ActivityBasis::per_gram:
        return "/g";
    case ActivityBasis::per_cm3:
        return "/cm3";
    case ActivityBasis::per_cm:
        return "/cm";
    case ActivityBasis::per_cm2:
        return "/cm2";
    case ActivityBasis::total:
        break;
    }
    return "";
}

// Describes the beam in order of precedence: a narrow beam has no buildup, so medium and rule go
// unmentioned; a medium named by the user comes before the rule for choosing one.
std::string beam_words(const DoseSetup &setup) {
    if (setup.narrow_beam) return "narrow (exp(-mu x), no buildup)";
    std::string words = "broad, per ray the buildup factor ";
    if (!setup.buildup_medium.empty()) return words + "of " + setup.buildup_medium;
    switch (setup.buildup_rule) {
    case BuildupRule::Largest:
        return words + "of the largest of the media the ray crosses, each at the ray's whole "
                       "depth (conservative by construction)";
    case BuildupRule::Last:
        return words + "of the last medium the ray crosses before the dose point";
    case BuildupRule::Broder:
        return words + "by Broder's formula over the media the ray crosses";
    }
    return words;
}

} // namespace

std::vector<OptionDefinition> volume_option_definitions() {
    return {{"source", true}, {"wall", true}, {"scene", true},    {"tolerance", true},
            {"lines", false}, {"svg", true},  {"min-share", true}};
}

// Guards run_volume_dose, which reads the value of --source without a test whenever --scene is
// absent; one of the two has to be there before it is called.
bool wants_volume_source(const Arguments &args) {
    return args.has("source") || args.has("scene");
}

// Works in a fixed order: scene, options, workspace, integration, table, chart, then output. The
// options must be complete before the workspace is sized, because the size is computed from them.
// Input errors and library failures leave as exceptions; the return value is 0 otherwise.
int run_volume_dose(const Arguments &args, const std::vector<SourceNuclides> &sources,
                    ActivityBasis basis, const ProgenyChoice &progeny, const DoseOptions &options,
                    std::ostream &out) {
    if (args.has("source") && args.has("scene"))
        throw UsageError("give the source either with --source or in a --scene file, not both");
    SceneInput scene;
    if (args.has("scene")) {
        // Refused rather than ignored, so that a wall, layer or distance typed beside a scene file
        // is not silently lost.
        if (args.has("wall") || args.has("layer") || args.has("distance"))
            throw UsageError("a --scene file holds the walls, layers and dose points itself");
        const std::string path = *args.value("scene");
        scene = scene_from_json(read_input_file(path, "scene file"), path);
    } else {
        std::vector<LayerInput> layers;
        // --layer may be given more than once, so the options are walked in the order they are
        // held and the layers keep that order.
        for (const Option &option : args.options())
            if (option.name == "layer") layers.push_back(parse_layer(option.value));
        // Without --distance there is a single dose point at 100 cm.
        std::vector<double> distances{100.0};
        if (auto text = args.value("distance")) distances = parse_distances(*text);
        const std::optional<std::string> wall = args.value("wall");
        // A null pointer stands for "no wall given". Otherwise the pointer refers to the local
        // optional, which lives until the call is over.
        scene = scene_from_command_line(*args.value("source"), wall ? &*wall : nullptr, layers,
                                        distances);
    }
    DoseSetup setup = options.setup;
    // Air counts if either the options or the scene ask for it. This has to happen before
    // dose_options_of below, which passes the setup on to the library's options.
    setup.air = setup.air || scene.air;
    rpcalc_scene_options o;
    rpcalc_scene_options_default(&o);
    o.dose = dose_options_of(setup);
    if (auto text = args.value("tolerance")) {
        o.tolerance = parse_number(*text, "--tolerance");
        // The negated form also refuses a NaN, which would fail both comparisons.
        if (!(o.tolerance >= 1e-12 && o.tolerance <= 0.5))
            throw UsageError("--tolerance is a relative error from 1e-12 to 0.5, e.g. 1e-3");
    }
    // Upper limit for the integration; the note on rows that did not converge quotes it from here.
    o.max_evaluations = 2000000;
    const std::vector<rpcalc_photon_line> lines = source_photon_lines(sources);
    rpcalc_scene s{};
    s.source = scene.source;
    // The lines are photons per second of the whole source, or of each gram
    // or cm3 of the body, which the library multiplies out.
    s.activity = 1.0;
    s.activity_unit = activity_unit_of(basis);
    // The scene handed to the library borrows this array, so scene.shields must not be resized or
    // destroyed before the last dose call below.
    s.shields = scene.shields.data();
    s.shield_count = scene.shields.size();
    // The size depends on the number of lines and on the options, so neither may change between
    // this query and the dose calls.
    size_t bytes = 0;
    const rpcalc_status sized = rpcalc_scene_workspace_size_lines(lines.size(), &o, &bytes);
    if (sized != RPCALC_OK)
        throw LibraryError(std::string("rpcalc_scene_workspace_size_lines: ") +
                               rpcalc_strerror(sized),
                           static_cast<int>(sized));
    std::vector<unsigned char> workspace(bytes);
    std::vector<rpcalc_scene_dose> doses(scene.points.size());
    // Stays empty unless --lines is given; its size is learned from the library in the first pass.
    std::vector<rpcalc_scene_line> per_line;
    size_t line_count = 0;
    rpcalc_scene_problem problem{};
    const bool want_lines = args.has("lines");
    rpcalc_status status = RPCALC_OK;
    // With --lines the first pass offers an empty buffer. The library answers
    // RPCALC_ERROR_CAPACITY and the count it needs, the buffer is resized, and the second pass
    // fills it. Without --lines, or with any other status, a single pass is enough.
    for (int pass = 0; pass < (want_lines ? 2 : 1); ++pass) {
        status = rpcalc_scene_dose_rate_lines(
            lines.data(), lines.size(), &s, scene.points.data(), scene.points.size(), &o,
            workspace.data(), bytes, doses.data(), doses.size(), per_line.data(), per_line.size(),
            want_lines ? &line_count : nullptr, &problem);
        // The test for pass 0 limits this to one retry; a capacity error in the second pass leaves
        // the loop and is reported as a failure.
        if (status == RPCALC_ERROR_CAPACITY && want_lines && pass == 0) {
            per_line.resize(line_count);
            continue;
        }
        break;
    }
    // A result that missed the tolerance still carries rates and error estimates, so it goes on to
    // the table instead of being refused.
    if (status != RPCALC_OK && status != RPCALC_ERROR_NOT_CONVERGED) refuse(status, problem, scene);

    // Index into the per-quantity arrays of the results; it relies on the numbers of DoseQuantity
    // following the order of those arrays.
    const int q = static_cast<int>(setup.quantity);
    const DoseQuantityInfo &info = dose_quantity_info(setup.quantity);
    // One unit is chosen from the largest rate and used for all rows and for the chart, so that
    // figures can be compared down a column.
    double largest = 0;
    for (const rpcalc_scene_dose &d : doses)
        largest = std::max(largest, d.rate_per_h[q]);
    const Unit &unit = column_unit(largest, options);
    std::string base(base_unit(info.rate));
    // Replaces the slash part for use in a column name: "Sv/h" is cut to "Sv" and becomes
    // "Sv_per_h".
    const std::string csv_unit = base.substr(0, base.find('/')) + "_per_h";
    const std::string name(info.csv);
    // The terminal text is scaled to the chosen unit with zeros kept for alignment, while the CSV
    // form holds v unscaled in the base unit that the column name gives.
    auto rate_cell = [&](double v) {
        return number_cell(v == 0 ? "0" : format_number(v / unit.factor, 4, true), v);
    };
    const bool profile = !scene.profile_cm.empty();
    std::vector<Column> columns;
    // The condition is repeated where the cells are built. The two must stay the same, or add_row
    // throws for a row of the wrong length.
    if (profile && !args.has("scene")) columns.push_back({"distance", "distance_cm"});
    columns.push_back({"x [cm]", "x_cm"});
    columns.push_back({"y [cm]", "y_cm"});
    columns.push_back({"z [cm]", "z_cm"});
    const std::string u = " [" + std::string(unit.name) + "]";
    columns.push_back({std::string(info.column) + u, name + "_" + csv_unit});
    columns.push_back({"uncollided" + u, "uncollided_" + csv_unit});
    columns.push_back({"buildup" + u, "buildup_" + csv_unit});
    columns.push_back({"error" + u, "error_" + csv_unit});
    columns.push_back({"evaluations", "evaluations"});
    columns.push_back({"converged", "converged", false});
    Table table(columns);
    bool all_converged = true;
    for (size_t p = 0; p < doses.size(); ++p) {
        const rpcalc_scene_dose &d = doses[p];
        std::vector<Cell> cells;
        if (profile && !args.has("scene"))
            cells.push_back(number_cell(format_quantity(scene.profile_cm[p], Dimension::Length),
                                        scene.profile_cm[p]));
        for (int k = 0; k < 3; ++k)
            cells.push_back(number_cell(format_number(scene.points[p].position_cm[k], 6),
                                        scene.points[p].position_cm[k]));
        cells.push_back(rate_cell(d.rate_per_h[q]));
        cells.push_back(rate_cell(d.uncollided_per_h[q]));
        cells.push_back(rate_cell(d.buildup_per_h[q]));
        cells.push_back(rate_cell(d.error_per_h[q]));
        cells.push_back(
            number_cell(std::to_string(d.evaluations), static_cast<double>(d.evaluations)));
        cells.push_back({d.converged ? "yes" : "NO", d.converged ? "1" : "0"});
        // One row that missed the tolerance is enough to bring up the note below the text table.
        all_converged = all_converged && d.converged;
        table.add_row(cells);
    }
    // Handled before anything is written to out, so a request that cannot be drawn is refused
    // without half a report before it.
    if (auto path = output_file_option(args, "svg")) {
        // A grid is looked at first: a scene with grid columns becomes a map even if it has a
        // profile as well.
        if (scene.grid_columns > 0) {
            std::vector<double> rates;
            // Divided by the unit's factor because grid_map prints these numbers next to the
            // unit's name.
            for (const rpcalc_scene_dose &d : doses)
                rates.push_back(d.rate_per_h[q] / unit.factor);
            queue_output_file(*path, grid_map(std::string(info.column) + " over the grid of " +
                                                  scene.source_words,
                                              scene, rates, std::string(unit.name)));
        } else if (profile && scene.points.size() >= 2) {
            // Total and uncollided rates share one chart, so the gap between the curves shows the
            // buildup. log_log_chart leaves out points whose distance or rate is 0.
            Series total{"total", {}}, uncollided{"uncollided", {}};
            for (size_t p = 0; p < doses.size(); ++p) {
                total.points.push_back({scene.profile_cm[p], doses[p].rate_per_h[q] / unit.factor});
                uncollided.points.push_back(
                    {scene.profile_cm[p], doses[p].uncollided_per_h[q] / unit.factor});
            }
            queue_output_file(*path,
                              log_log_chart(std::string(info.column) + " of " + scene.source_words,
                                            scene.profile_label + " [cm]",
                                            std::string(info.column) + u, {total, uncollided}));
        } else {
            throw UsageError("--svg draws a profile of two or more distances (or a line of "
                             "points) or a map of a grid of points");
        }
    }
    // CSV output is the table alone: headings, the convergence note and the line tables are
    // skipped, so that the result stays one plain table. Convergence can still be read from its
    // column, as 1 or 0.
    if (args.has("csv")) {
        table.print_csv(out);
        return 0;
    }
    // The wording follows the basis: an activity per gram, cm3, cm or cm2 is said to be "of the
    // body", a total stands by itself.
    out << source_words(sources, per_words(basis))
        << (basis == ActivityBasis::total ? ", " : " of the body, ") << scene.source_words
        << "; progeny: " << progeny_words(progeny) << "\n";
    out << "quantity: " << quantity_words(setup) << "\n";
    for (const std::string &w : scene.shield_words)
        out << "shield: " << w << "\n";
    out << "outside the bodies: " << (setup.air ? "air" : "vacuum") << "\n";
    out << "beam: " << beam_words(setup) << "\n";
    out << "integration: adaptive cubature to a relative error of " << format_number(o.tolerance, 3)
        << " on each quantity\n";
    table.print_text(out);
    if (!all_converged)
        out << "NOT CONVERGED: the rows marked NO did not reach the tolerance within "
            << o.max_evaluations << " evaluations; their error column says how far they got\n";
    if (args.has("min-share") && !want_lines)
        throw UsageError("--min-share chooses the lines of --lines; give it with --lines");
    if (want_lines && !doses.empty()) {
        const double min_share = read_min_share(args);
        // The line results lie dose point after dose point, the same number for each. With 3
        // points and 6 entries n is 2, and the second point starts at index 2. The test for empty
        // doses above keeps this from dividing by zero.
        const size_t n = per_line.size() / doses.size();
        for (size_t p = 0; p < doses.size(); ++p) {
            out << "lines at dose point " << p + 1 << ":\n";
            Table lt({{"energy", "energy_ev"},
                      {"photons/s", "photons_per_s"},
                      {std::string(info.column) + u, name + "_" + csv_unit}});
            // Counted afresh for each dose point, because the same line can matter at one point
            // and fall below the share at another.
            int left_out = 0;
            for (size_t l = 0; l < n; ++l) {
                const rpcalc_scene_line &line = per_line[p * n + l];
                // A line is weighed against the total rate at its own dose point, not against the
                // largest rate of the table.
                if (!line_listed(line.rate_per_h, doses[p].rate_per_h[q], min_share)) {
                    ++left_out;
                    continue;
                }
                lt.add_row({number_cell(format_quantity(line.energy_ev, Dimension::Energy),
                                        line.energy_ev),
                            number_cell(format_number(line.per_decay, 4), line.per_decay),
                            rate_cell(line.rate_per_h)});
            }
            lt.print_text(out);
            // Says how many lines were dropped, so that a reader who adds up the column knows why
            // it falls short of the total.
            if (left_out > 0)
                out << left_out_words(left_out, min_share, "the dose point's total") << "\n";
        }
    }
    return 0;
}

} // namespace rpcalc::cli
