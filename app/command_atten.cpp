// rpcalc atten MATERIAL ENERGY...: mass attenuation and energy-absorption
// coefficients of a material or a mixture.
#include <cmath>

#include "arguments.h"
#include "attenuation.h"
#include "cli_error.h"
#include "commands.h"
#include "output_files.h"
#include "point_dose.h"
#include "svg_chart.h"
#include "table.h"
#include "units.h"

namespace rpcalc::cli {

// The default of 25 points and the CSV column names are repeated here by hand and have to be kept
// in step with run_atten.
const char *const ATTEN_HELP = R"HELP(usage: rpcalc atten MATERIAL ENERGY... [--density D] [--csv]
       rpcalc atten --mix MAT:FRACTION,... ENERGY... [--density D] [--csv]
       rpcalc atten MATERIAL --from E1 --to E2 [--points N] [--svg FILE] ...

Mass attenuation coefficient mu/rho and mass energy-absorption coefficient
mu_en/rho (cm2/g) at each photon energy (1 keV to 20 MeV).

  MATERIAL        element symbol or name (Pb, lead), material name (water,
                  concrete, air, pmma, "Bone, Cortical (ICRU-44)", ...), a
                  named mixture of the shield catalog (concrete: NBS 04,
                  carbon-steel, ...) or row number (1..92, 120..154);
                  'rpcalc materials --shields' lists them
  --mix LIST      a mixture by mass fractions, e.g. H:0.111894,O:0.888106
                  (fractions are used as given, not normalised)
  --density D     also give mu (1/cm), the mean free path and the half-value
                  layer; D in g/cm3 (11.35) or with a unit (11.35g/cm3)
  --from E1 --to E2  instead of listed energies: N energies (default 25)
                  spaced evenly in log(E) from E1 to E2
  --svg FILE      write both coefficients over energy (log axes) as SVG
  --csv           energy_eV,mu_rho_cm2_per_g,mu_en_rho_cm2_per_g[,...] rows

examples:
  rpcalc atten lead 662keV
  rpcalc atten --mix H:0.111894,O:0.888106 1MeV
  rpcalc atten concrete 100keV 662keV 1.25MeV --density 2.35
  rpcalc atten lead --from 10keV --to 10MeV --points 40 --svg lead.svg
)HELP";

// Settles the material first, then the list of energies, then the optional density, and only then
// computes, so that mistakes in those arguments are reported before any output. Failures leave as
// exceptions; the return value is 0 whenever the function returns.
int run_atten(const Words &words, std::ostream &out) {
    Arguments args(words,
                   {{"mix", true},
                    {"density", true},
                    {"from", true},
                    {"to", true},
                    {"points", true},
                    {"svg", true},
                    {"csv", false}},
                   "atten");
    std::vector<MixComponent> mix;
    // A copy, because the material word is taken off its front when --mix is absent. With --mix
    // every positional word is an energy.
    std::vector<std::string> energy_words = args.positional();
    // Both branches give a list of weighted components, so nothing below needs to know whether a
    // single material or a mixture was named.
    if (auto text = args.value("mix")) {
        mix = parse_catalog_mix(*text);
    } else {
        if (energy_words.empty())
            throw UsageError("atten needs a material and an energy, e.g. 'rpcalc atten lead "
                             "662keV'");
        mix = material_parts(energy_words.front());
        energy_words.erase(energy_words.begin());
    }
    std::vector<double> energies;
    // Either end of the range selects this branch, so that a lone --from or --to is refused and
    // not silently ignored.
    if (args.has("from") || args.has("to")) {
        if (!args.has("from") || !args.has("to") || !energy_words.empty())
            throw UsageError("give an energy range as --from E1 --to E2 together, without "
                             "listed energies");
        double from = parse_quantity(*args.value("from"), Dimension::Energy);
        double to = parse_quantity(*args.value("to"), Dimension::Energy);
        // The spacing below divides by `from` and raises a ratio to a power, so the lower end must
        // be above 0.
        if (from <= 0) throw UsageError("--from must be greater than 0, e.g. 10keV");
        if (to <= from)
            throw UsageError("--from " + *args.value("from") + " must be below --to " +
                             *args.value("to"));
        int points = args.value("points") ? parse_count(*args.value("points"), "--points") : 25;
        // The step divides by points - 1, so a single point can't be allowed.
        if (points < 2 || points > 1000)
            throw UsageError("--points must be 2..1000 for an energy range");
        // Equal steps in log(E) mean a constant ratio between neighbours: 10keV to 10MeV in 4
        // points gives 10, 100, 1000 and 10000 keV. The last point is set to `to` itself, because
        // rounding in pow could put it slightly off the end the user gave, perhaps beyond the
        // range the library accepts.
        for (int i = 0; i < points; ++i)
            energies.push_back(
                i + 1 == points ? to : from * std::pow(to / from, double(i) / (points - 1)));
    } else {
        // Refused, since with listed energies the option would have no effect.
        if (args.has("points")) throw UsageError("--points goes with --from and --to");
        if (energy_words.empty())
            throw UsageError("atten needs at least one photon energy, e.g. 662keV or 1.25MeV, "
                             "or a range --from 10keV --to 10MeV");
        for (const std::string &word : energy_words) {
            double e = parse_quantity(word, Dimension::Energy);
            if (e <= 0) throw UsageError("photon energy " + word + " must be greater than 0");
            energies.push_back(e);
        }
    }
    // 0 stands for "no density given". The same test, density > 0, guards the extra columns here
    // and the extra cells in the loop below, and the two must stay alike or rows and headings
    // would no longer match.
    double density = 0;
    if (auto text = args.value("density")) density = parse_density(*text);

    std::vector<Column> columns{{"energy", "energy_eV"},
                                {"mu/rho [cm2/g]", "mu_rho_cm2_per_g"},
                                {"mu_en/rho [cm2/g]", "mu_en_rho_cm2_per_g"}};
    if (density > 0) {
        columns.push_back({"mu [1/cm]", "mu_per_cm"});
        columns.push_back({"mean free path", "mean_free_path_cm"});
        columns.push_back({"half-value layer", "half_value_layer_cm"});
    }
    Table table(columns);
    // The curves are collected with or without --svg, which costs little and keeps the loop
    // simple.
    Series mu_curve{"mu/rho", {}}, mu_en_curve{"mu_en/rho", {}};
    for (double e : energies) {
        Coefficients c = mixture_coefficients(mix, e);
        // Energies are in eV throughout; only the chart's axis is in keV, hence the division.
        mu_curve.points.push_back({e / 1e3, c.mu_rho});
        mu_en_curve.points.push_back({e / 1e3, c.mu_en_rho});
        // Each cell carries a rounded text for the printed table and the unrounded number for CSV.
        std::vector<Cell> row{number_cell(format_quantity(e, Dimension::Energy, 6), e),
                              number_cell(format_number(c.mu_rho, 5, true), c.mu_rho),
                              number_cell(format_number(c.mu_en_rho, 5, true), c.mu_en_rho)};
        if (density > 0) {
            // With mu/rho 0.11 cm2/g and density 11.35 g/cm3, mu is 1.2485 per cm, the mean free
            // path 0.801 cm and the half-value layer ln 2 / mu = 0.555 cm.
            double mu = c.mu_rho * density, mfp = 1 / mu, hvl = std::log(2.0) / mu;
            row.push_back(number_cell(format_number(mu, 5, true), mu));
            row.push_back(number_cell(format_quantity(mfp, Dimension::Length), mfp));
            row.push_back(number_cell(format_quantity(hvl, Dimension::Length), hvl));
        }
        table.add_row(row);
    }
    // The heading with the material and density is left out of CSV, so that its output holds
    // nothing but the table.
    if (args.has("csv")) {
        table.print_csv(out);
    } else {
        out << mixture_name(mix);
        if (density > 0) out << ", " << format_number(density, 5) << " g/cm3";
        out << ":\n";
        table.print_text(out);
    }
    // Queued after the table has been computed, so an energy that fails above leaves no chart
    // behind. The chart shows mass coefficients only and does not change with --density.
    if (auto path = output_file_option(args, "svg"))
        queue_output_file(*path, log_log_chart(mixture_name(mix), "energy (keV)",
                                               "mass coefficient (cm2/g)", {mu_curve, mu_en_curve},
                                               1e-12));
    return 0;
}

} // namespace rpcalc::cli
