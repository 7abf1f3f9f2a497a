// rpcalc lines NUCLIDE: the gamma and x-ray line list of one nuclide.
#include <algorithm>

#include "arguments.h"
#include "cli_error.h"
#include "commands.h"
#include "nuclide_lookup.h"
#include "photon_lines.h"
#include "svg_chart.h"
#include "table.h"
#include "units.h"

namespace rpcalc::cli {

const char *const LINES_HELP = R"HELP(usage: rpcalc lines NUCLIDE [--gamma | --xray] [--min ENERGY]
                     [--sort energy|intensity] [--csv] [--svg FILE]

The photon lines of one nuclide: energy, photons per 100 decays and kind
(gamma, or x-ray, which includes annihilation photons of positron emitters).

  --gamma         gamma lines only
  --xray          x-ray and annihilation lines only
  --min ENERGY    only lines above this energy, e.g. 10keV
  --sort KEY      energy (default, ascending) or intensity (strongest first)
  --csv           energy_eV,intensity_per_decay,kind rows for a spreadsheet
  --svg FILE      also write a stick spectrum (log intensity over energy)

example:
  rpcalc lines Co-60 --gamma --min 10keV
)HELP";

int run_lines(const Words &words, std::ostream &out) {
    Arguments args(words,
                   {{"gamma", false},
                    {"xray", false},
                    {"min", true},
                    {"sort", true},
                    {"csv", false},
                    {"svg", true}},
                   "lines");
    if (args.positional().size() != 1)
        throw UsageError("lines takes one nuclide, e.g. 'rpcalc lines Co-60'");
    if (args.has("gamma") && args.has("xray"))
        throw UsageError("--gamma and --xray exclude each other; give neither for both kinds");
    NuclideKey key = require_nuclide(args.positional()[0]);
    double min_energy = 0;
    if (auto text = args.value("min")) {
        min_energy = parse_quantity(*text, Dimension::Energy);
        if (min_energy < 0) throw UsageError("--min must not be negative, e.g. --min 10keV");
    }
    std::string sort = args.value("sort").value_or("energy");
    if (sort != "energy" && sort != "intensity")
        throw UsageError("unknown --sort '" + sort + "'; use energy or intensity");

    std::vector<PhotonLine> lines =
        nuclide_lines(key, !args.has("xray"), !args.has("gamma"), min_energy);
    if (sort == "intensity")
        std::stable_sort(lines.begin(), lines.end(), [](const PhotonLine &a, const PhotonLine &b) {
            return a.intensity > b.intensity;
        });

    Table table({{"energy", "energy_eV"},
                 {"per 100 decays", "intensity_per_decay"},
                 {"kind", "kind", false}});
    double total = 0;
    for (const PhotonLine &line : lines) {
        total += line.intensity;
        table.add_row(
            {number_cell(format_quantity(line.energy_ev, Dimension::Energy, 6), line.energy_ev),
             number_cell(format_number(line.intensity * 100, 4, true), line.intensity),
             plain_cell(line_kind_name(line.kind))});
    }
    if (args.has("csv")) {
        table.print_csv(out);
    } else {
        out << nuclide_name(key) << ": " << lines.size() << " lines";
        if (min_energy > 0) out << " above " << format_quantity(min_energy, Dimension::Energy);
        out << ", " << format_number(total, 5) << " photons per decay\n";
        if (!lines.empty()) table.print_text(out);
    }
    if (auto path = args.value("svg")) {
        std::vector<Stick> sticks;
        for (const PhotonLine &line : lines)
            sticks.push_back(
                {line.energy_ev / 1e3, line.intensity, line.kind == LineKind::Gamma ? 0 : 1});
        write_text_file(*path, stick_chart(nuclide_name(key) + " photon lines", "energy (keV)",
                                           "photons per decay", sticks, {"gamma", "x-ray"}));
    }
    return 0;
}

} // namespace rpcalc::cli
