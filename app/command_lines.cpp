// rpcalc lines NUCLIDE: the gamma and x-ray line list of one nuclide.
#include <algorithm>

#include "arguments.h"
#include "cli_error.h"
#include "commands.h"
#include "nuclide_lookup.h"
#include "output_files.h"
#include "photon_lines.h"
#include "point_dose.h"
#include "progeny_choice.h"
#include "svg_chart.h"
#include "table.h"
#include "units.h"

namespace rpcalc::cli {

// Lists the photon lines of a nuclide, and on request those of its progeny, in one table. Each
// source carries its activity per becquerel of the nuclide given; its lines are fetched, scaled by
// that activity, merged and sorted once. The same sorted rows then feed the text or CSV table and
// the optional chart, so both show the same selection.
const char *const LINES_HELP = R"HELP(usage: rpcalc lines NUCLIDE [--gamma | --xray] [--min ENERGY]
                     [--sort energy|intensity] [--daughters [--progeny-limit T]]
                     [--csv] [--svg FILE]

The photon lines of one nuclide: energy, photons per 100 decays and kind
(gamma, or x-ray, which includes annihilation photons of positron emitters).

  --gamma         gamma lines only
  --xray          x-ray and annihilation lines only
  --min ENERGY    only lines above this energy, e.g. 10keV
  --sort KEY      energy (default, ascending) or intensity (strongest first)
  --daughters     add the lines of the short-lived progeny in equilibrium,
                  per decay of the nuclide given (Cs-137 then shows Ba-137m's
                  662 keV line); a nuclide column says whose line it is. The
                  progeny are those dose and shield count (half-lives below
                  the nuclide's and 100 d: Ra-226 down to Po-214, not Pb-210;
                  --progeny-limit T moves the 100 d)
  --csv           energy_eV,intensity_per_decay,kind rows for a spreadsheet
  --svg FILE      also write a stick spectrum (log intensity over energy)

examples:
  rpcalc lines Co-60 --gamma --min 10keV
  rpcalc lines Cs-137 --daughters
)HELP";

int run_lines(const Words &words, std::ostream &out) {
    Arguments args(words,
                   {{"gamma", false},
                    {"daughters", false},
                    {"progeny-limit", true},
                    {"xray", false},
                    {"min", true},
                    {"sort", true},
                    {"csv", false},
                    {"svg", true}},
                   "lines");
    if (args.positional().size() != 1)
        throw UsageError("lines takes one nuclide, e.g. 'rpcalc lines Co-60'");
    // With both given, the two flags passed to nuclide_lines below would be false and the list
    // would come out empty.
    if (args.has("gamma") && args.has("xray"))
        throw UsageError("--gamma and --xray exclude each other; give neither for both kinds");
    NuclideKey key = require_nuclide(args.positional()[0]);
    // 0 stands for no lower bound, and the heading then leaves out the "above" part.
    double min_energy = 0;
    if (auto text = args.value("min")) {
        min_energy = parse_quantity(*text, Dimension::Energy);
        if (min_energy < 0) throw UsageError("--min must not be negative, e.g. --min 10keV");
    }
    std::string sort = args.value("sort").value_or("energy");
    if (sort != "energy" && sort != "intensity")
        throw UsageError("unknown --sort '" + sort + "'; use energy or intensity");

    // The nuclide given, and with --daughters its progeny in equilibrium as
    // the library counts them (rpcalc_progeny), each with its activity per
    // becquerel of the nuclide given.
    if (args.has("progeny-limit") && !args.has("daughters"))
        throw UsageError("--progeny-limit chooses the progeny of --daughters; give both");
    // Starts as the nuclide alone at 1 Bq per Bq. source_with_progeny replaces the whole list, and
    // the heading below counts on element 0 still being the nuclide given.
    std::vector<Source> sources{{key, 1.0}};
    if (args.has("daughters"))
        sources = source_with_progeny(key, 1.0, read_progeny_choice(args)).members;
    // Keeps the nuclide beside its line, because sorting mixes the lines of different sources.
    struct Row {
        NuclideKey nuclide;
        PhotonLine line;
    };
    std::vector<Row> rows;
    // The flags are negated on purpose: --xray switches the gamma lines off and --gamma the x-ray
    // lines, so neither option leaves both kinds on.
    for (const Source &source : sources)
        for (PhotonLine line :
             nuclide_lines(source.key, !args.has("xray"), !args.has("gamma"), min_energy)) {
            // Converts from photons per decay of this source to photons per decay of the nuclide
            // given: 0.8 at 0.5 Bq per Bq becomes 0.4. The loop variable is a copy, made for this
            // change.
            line.intensity *= source.activity_bq;
            rows.push_back({source.key, line});
        }
    // A stable sort keeps lines with equal keys in source order, so the output is repeatable. Both
    // comparisons are strict, as the algorithm requires.
    std::stable_sort(rows.begin(), rows.end(), [&](const Row &a, const Row &b) {
        return sort == "intensity" ? a.line.intensity > b.line.intensity
                                   : a.line.energy_ev < b.line.energy_ev;
    });

    // Follows the option and not the number of sources, so the CSV columns stay the same for a
    // nuclide without progeny.
    bool with_nuclide = args.has("daughters");
    std::vector<Column> columns;
    if (with_nuclide) columns.push_back({"nuclide", "nuclide", false});
    columns.push_back({"energy", "energy_eV"});
    columns.push_back({"per 100 decays", "intensity_per_decay"});
    columns.push_back({"kind", "kind", false});
    Table table(columns);
    double total = 0;
    for (const Row &row : rows) {
        const PhotonLine &line = row.line;
        total += line.intensity;
        std::vector<Cell> cells;
        // Must depend on the same condition as the column above, or the cells would shift by one.
        if (with_nuclide) cells.push_back(plain_cell(nuclide_name(row.nuclide)));
        cells.push_back(
            number_cell(format_quantity(line.energy_ev, Dimension::Energy, 6), line.energy_ev));
        // The text shows photons per 100 decays while the plain value stays per decay: 0.85 is
        // printed as 85.
        cells.push_back(number_cell(format_number(line.intensity * 100, 4, true), line.intensity));
        cells.push_back(plain_cell(line_kind_name(line.kind)));
        table.add_row(cells);
    }
    if (args.has("csv")) {
        table.print_csv(out);
    } else {
        out << nuclide_name(key);
        if (sources.size() > 1) {
            out << " with";
            for (size_t i = 1; i < sources.size(); ++i)
                out << (i > 1 ? "," : "") << " " << nuclide_name(sources[i].key);
            out << " in equilibrium";
        }
        out << ": " << rows.size() << " lines";
        if (min_energy > 0) out << " above " << format_quantity(min_energy, Dimension::Energy);
        out << ", " << format_number(total, 5) << " photons per decay";
        if (sources.size() > 1) out << " of " << nuclide_name(key);
        out << "\n";
        if (!rows.empty()) table.print_text(out);
    }
    // Drawn from the filtered and scaled rows, in either output mode. Energies go from eV to keV
    // (50,000 becomes 50), and the last number picks the legend entry: 0 for gamma, 1 for the
    // other kinds.
    if (auto path = output_file_option(args, "svg")) {
        std::vector<Stick> sticks;
        for (const Row &row : rows)
            sticks.push_back({row.line.energy_ev / 1e3, row.line.intensity,
                              row.line.kind == LineKind::Gamma ? 0 : 1});
        queue_output_file(*path, stick_chart(nuclide_name(key) + " photon lines", "energy (keV)",
                                             "photons per decay", sticks, {"gamma", "x-ray"}));
    }
    return 0;
}

} // namespace rpcalc::cli
