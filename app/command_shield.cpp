// rpcalc shield NUCLIDE --activity A --material M --density D --thickness X:
// dose rate at 1 m per photon line and in total, without and behind a slab.
#include <cmath>
#include <optional>

#include <iostream>

#include "arguments.h"
#include "attenuation.h"
#include "buildup_table.h"
#include "cli_error.h"
#include "commands.h"
#include "equilibrium.h"
#include "library_errors.h"
#include "material_names.h"
#include "nuclide_lookup.h"
#include "photon_lines.h"
#include "rpcalc.h"
#include "slab.h"
#include "table.h"
#include "units.h"

namespace rpcalc::cli {

const char *const SHIELD_HELP = R"HELP(usage: rpcalc shield NUCLIDE (--activity A | --mass M)
                      [--add NUCLIDE (--activity A | --mass M)]... [--daughters]
                      (--material NAME | --mix MAT:FRACTION,...)
                      --density D (--thickness X | --target RATE)
                      [--buildup FILE.csv] [--distance L] [--min ENERGY] [--csv]

Dose rate at 1 m from a point source, per photon line and in total, without
shield and behind a slab (narrow beam: exp(-mu x), times the buildup factor
when a table is given), with the slab's thickness in mean free paths.

  --activity A    source activity, e.g. 1GBq, 10mCi (or --mass 1ug)
  --add NUCLIDE   a further nuclide of the source; its amount follows it
  --daughters     add the short-lived daughters in equilibrium with each
                  nuclide (Ba-137m with Cs-137: 0.946 Bq per Bq), see below
  --material NAME slab material: lead, Pb, concrete, water, 82, ...
  --mix LIST      or a mixture by mass fractions, e.g. Fe:0.98,C:0.02
  --density D     slab density in g/cm3, e.g. 11.35 or 11.35g/cm3
  --thickness X   slab thickness, e.g. 5cm, 20mm
  --target RATE   or find the thinnest slab (to 0.01 %) behind which the total
                  dose rate is at most RATE, e.g. 10uSv/h, 2.5uSv/h, 1mSv/h
  --buildup FILE  buildup factors to apply (format below)
  --distance L    dose point this far from the source (default 1m); the
                  dose rates scale with (1 m / L)^2, a point source's law
  --min ENERGY    ignore lines at or below this energy (they then count in
                  neither total)
  --csv           plain numbers (eV, 1/cm, Sv/h) for a spreadsheet

The unshielded total is the library's dose rate of the activity (GETSV). It
is split over the lines in proportion to energy x intensity x the soft-tissue
energy-absorption coefficient at the line's energy, the same weighting the
library uses, so the lines add up to the total. Lines below the bottom of the
coefficient table (1 keV) are taken as absorbed by the slab.

--daughters follows the decay branches of the data, each to the daughter the
evaluation gives (not fission), through members shorter-lived than the nuclide
given, and sets each at its equilibrium activity, b * l_d / (l_d - l_p) times
that of its mother (b branching fraction, l decay constants).

Buildup file: comma separated; lines starting with # are comments. The first
line holds a label and then the energies (with units, ascending); each further
line a depth in mean free paths and the factors at those energies:
  depth_mfp,0.5MeV,1MeV,2MeV
  1,1.5,1.4,1.3
  2,2.0,1.8,1.6
  4,3.0,2.5,2.0
Between 0 and the smallest depth the factor falls linearly to 1; energies
outside the table are extrapolated. A line deeper than the table gets no
buildup factor: its shielded dose rate is then a lower bound, and a warning
says how much of the shielded total such lines carry.

examples:
  rpcalc shield Co-60 --activity 1GBq --material lead --density 11.35 --thickness 5cm
  rpcalc shield Cs-137 --activity 10mCi --daughters --material concrete --density 2.3 \
      --thickness 20cm --buildup concrete.csv
  rpcalc shield Co-60 --activity 1GBq --material lead --density 11.35 --target 2.5uSv/h
)HELP";

namespace {

// The source: the nuclide named first and those of --add, each with the
// --activity or --mass that follows it, and with --daughters their
// short-lived daughters in equilibrium (a nuclide met twice is summed).
std::vector<Source> read_sources(const Arguments &args) {
    std::vector<Source> given{{require_nuclide(args.positional()[0]), 0.0}};
    std::vector<bool> amount_given{false};
    for (const Option &option : args.options()) {
        if (option.name == "add") {
            given.push_back({require_nuclide(option.value), 0.0});
            amount_given.push_back(false);
            continue;
        }
        if (option.name != "activity" && option.name != "mass") continue;
        Source &source = given.back();
        std::string name = nuclide_name(source.key);
        if (amount_given.back())
            throw UsageError(name + " has more than one --activity/--mass; give one");
        amount_given.back() = true;
        if (option.name == "activity") {
            source.activity_bq = parse_quantity(option.value, Dimension::Activity);
        } else {
            double mass = parse_quantity(option.value, Dimension::Mass);
            const NuclideKey &k = source.key;
            source.activity_bq = check_result("GETBEQ", GETBEQ(k.Z, k.A, k.state, mass));
            if (source.activity_bq == 0 && mass > 0)
                throw UsageError(name + " does not decay, so it gives no dose rate");
        }
        if (source.activity_bq <= 0)
            throw UsageError("the activity of " + name + " must be greater than 0");
    }
    for (size_t i = 0; i < given.size(); ++i)
        if (!amount_given[i])
            throw UsageError("shield needs the amount of " + nuclide_name(given[i].key) +
                             " as --activity 1GBq or as --mass 1ug");
    std::vector<Source> sources;
    for (const Source &source : given) {
        std::vector<Source> members = args.has("daughters")
                                          ? equilibrium_sources(source.key, source.activity_bq)
                                          : std::vector<Source>{source};
        for (const Source &member : members) {
            bool merged = false;
            for (Source &s : sources)
                if (s.key.Z == member.key.Z && s.key.A == member.key.A &&
                    s.key.state == member.key.state) {
                    s.activity_bq += member.activity_bq;
                    merged = true;
                }
            if (!merged) sources.push_back(member);
        }
    }
    return sources;
}

} // namespace

int run_shield(const Words &words, std::ostream &out) {
    Arguments args(words,
                   {{"activity", true},
                    {"mass", true},
                    {"add", true},
                    {"daughters", false},
                    {"material", true},
                    {"mix", true},
                    {"density", true},
                    {"thickness", true},
                    {"buildup", true},
                    {"min", true},
                    {"distance", true},
                    {"target", true},
                    {"csv", false}},
                   "shield");
    if (args.positional().size() != 1)
        throw UsageError("shield takes one nuclide, e.g. 'rpcalc shield Co-60 --activity 1GBq "
                         "--material lead --density 11.35 --thickness 5cm'");
    std::vector<Source> sources = read_sources(args);
    if (args.has("material") == args.has("mix"))
        throw UsageError("shield needs the slab as --material NAME or --mix MAT:FRACTION,... "
                         "(one of them)");
    std::vector<MixComponent> mix =
        args.value("mix")
            ? parse_mix(*args.value("mix"))
            : std::vector<MixComponent>{{parse_material(*args.value("material")), 1.0}};
    if (!args.value("density"))
        throw UsageError("shield needs the slab's --density, e.g. --density 11.35 (g/cm3)");
    double density = parse_density(*args.value("density"));
    if (args.has("thickness") == args.has("target"))
        throw UsageError("shield needs the slab's --thickness (e.g. 5cm), or a --target dose "
                         "rate (e.g. 10uSv/h) to find the thickness for (one of them)");
    double thickness = 0;
    if (auto text = args.value("thickness")) {
        thickness = parse_quantity(*text, Dimension::Length);
        if (thickness < 0) throw UsageError("--thickness must not be negative");
    }
    double min_energy = 0;
    if (auto text = args.value("min")) {
        min_energy = parse_quantity(*text, Dimension::Energy);
        if (min_energy < 0) throw UsageError("--min must not be negative, e.g. --min 10keV");
    }
    double distance_cm = 100;
    if (auto text = args.value("distance")) {
        distance_cm = parse_quantity(*text, Dimension::Length);
        if (distance_cm <= 0) throw UsageError("--distance must be greater than 0, e.g. 2m");
        if (distance_cm < thickness)
            throw UsageError("the slab (" + format_quantity(thickness, Dimension::Length) +
                             ") does not fit between the source and a dose point at " +
                             format_quantity(distance_cm, Dimension::Length));
    }
    // The library gives dose rates at 1 m; a point source falls off as 1/r^2.
    const double distance_factor = (100.0 / distance_cm) * (100.0 / distance_cm);
    std::optional<BuildupTable> buildup;
    if (auto path = args.value("buildup")) {
        buildup = read_buildup_csv(*path);
        std::vector<double> matrix = buildup_matrix(*buildup);
        int r = LOAD_BUILDUPT(matrix.data(), static_cast<int>(buildup->depths_mfp.size()),
                              static_cast<int>(buildup->energies_ev.size()));
        if (r != 0) check_result("LOAD_BUILDUPT", r);
    }

    // The unshielded dose rate of every line does not depend on the slab.
    std::vector<LineResult> results;
    double total_unshielded = 0;
    for (const Source &source : sources) {
        const NuclideKey &key = source.key;
        std::vector<PhotonLine> lines = nuclide_lines(key, true, true, min_energy);
        // Unshielded total from the library, with the same floor as the lines.
        int previous_floor = GETENERGYMIN();
        SETENERGYMIN(static_cast<int>(std::floor(std::min(min_energy, 2e9))));
        double source_unshielded = GETSV(key.Z, key.A, key.state, source.activity_bq);
        SETENERGYMIN(previous_floor);
        source_unshielded = check_result("GETSV", source_unshielded) * distance_factor;
        total_unshielded += source_unshielded;

        double weight_sum = 0;
        for (const PhotonLine &line : lines) {
            double absorb = check_result("GETABSORB", GETABSORB(line.energy_ev));
            weight_sum += absorb * line.energy_ev * line.intensity;
        }
        for (const PhotonLine &line : lines) {
            LineResult r;
            r.nuclide = key;
            r.line = line;
            double weight = GETABSORB(line.energy_ev) * line.energy_ev * line.intensity;
            r.unshielded = weight_sum > 0 ? source_unshielded * weight / weight_sum : 0;
            // A line below any component's table is stopped by any slab.
            for (const MixComponent &c : mix)
                if (GETELEM_ATTEN(c.row, line.energy_ev) == -10.0) r.absorbed = true;
            results.push_back(r);
        }
    }

    std::optional<double> target;
    if (auto text = args.value("target")) {
        target = parse_quantity(*text, Dimension::DoseRate);
        if (*target <= 0) throw UsageError("--target must be greater than 0, e.g. 10uSv/h");
        thickness =
            thickness_for_target(results, mix, density, buildup.has_value(), *target, distance_cm);
    }
    Totals totals = attenuate(results, mix, density, thickness, buildup.has_value());
    double total_shielded = totals.shielded, beyond_share = totals.beyond_table;

    double largest_unshielded = 0;
    for (const LineResult &r : results)
        largest_unshielded = std::max(largest_unshielded, r.unshielded);
    const Unit &dose_unit =
        fitting_unit(std::max(total_unshielded, largest_unshielded), Dimension::DoseRate);
    const Unit &shielded_unit = fitting_unit(total_shielded, Dimension::DoseRate);
    auto dose_cell = [](double v, const Unit &unit) {
        return number_cell(v == 0 ? "0" : format_number(v / unit.factor, 4, true), v);
    };
    std::vector<Column> columns{{"nuclide", "nuclide", false},
                                {"energy", "energy_eV"},
                                {"per 100 decays", "photons_per_decay"},
                                {"kind", "kind", false},
                                {"thickness", "thickness_cm", true, true},
                                {"mu [1/cm]", "mu_per_cm"},
                                {"mfp", "thickness_mfp"},
                                {"transmission", "transmission"}};
    if (buildup) columns.push_back({"buildup", "buildup_factor"});
    columns.push_back({"unshielded [" + std::string(dose_unit.name) + "]", "unshielded_Sv_per_h"});
    columns.push_back({"shielded [" + std::string(shielded_unit.name) + "]", "shielded_Sv_per_h"});
    Table table(columns);
    for (const LineResult &r : results) {
        std::vector<Cell> row{
            plain_cell(nuclide_name(r.nuclide)),
            number_cell(format_quantity(r.line.energy_ev, Dimension::Energy, 6), r.line.energy_ev),
            number_cell(format_number(r.line.intensity * 100, 4, true), r.line.intensity),
            plain_cell(line_kind_name(r.line.kind)),
            number_cell(format_quantity(thickness, Dimension::Length), thickness)};
        if (r.absorbed) {
            row.push_back(Cell{"below table", ""});
            row.push_back(Cell{"-", ""});
            row.push_back(number_cell("0", 0.0));
        } else {
            row.push_back(number_cell(format_number(r.mu_per_cm, 4, true), r.mu_per_cm));
            row.push_back(number_cell(format_number(r.mfp, 4, true), r.mfp));
            row.push_back(number_cell(format_number(r.transmission, 4, true), r.transmission));
        }
        if (buildup) {
            if (r.buildup)
                row.push_back(number_cell(format_number(*r.buildup, 4, true), *r.buildup));
            else
                row.push_back(Cell{r.beyond_table ? "beyond table" : "-", ""});
        }
        row.push_back(dose_cell(r.unshielded, dose_unit));
        row.push_back(dose_cell(r.shielded, shielded_unit));
        table.add_row(row);
    }
    std::vector<Cell> total_row{
        plain_cell("total"),
        Cell{"", ""},
        Cell{"", ""},
        Cell{"", ""},
        number_cell(format_quantity(thickness, Dimension::Length), thickness),
        Cell{"", ""},
        Cell{"", ""},
        Cell{"", ""}};
    if (buildup) total_row.push_back(Cell{"", ""});
    total_row.push_back(dose_cell(total_unshielded, dose_unit));
    total_row.push_back(dose_cell(total_shielded, shielded_unit));
    table.add_row(total_row);

    if (args.has("csv")) {
        table.print_csv(out);
    } else {
        for (size_t i = 0; i < sources.size(); ++i)
            out << (i ? " + " : "") << nuclide_name(sources[i].key) << " "
                << format_quantity(sources[i].activity_bq, Dimension::Activity);
        out << ", point source, dose rate at " << format_quantity(distance_cm, Dimension::Length)
            << "; slab of " << format_quantity(thickness, Dimension::Length) << " "
            << mixture_name(mix) << " at " << format_number(density, 5) << " g/cm3";
        if (buildup) out << ", with buildup from " << *args.value("buildup");
        out << ":\n";
        if (target)
            out << "thickness for at most " << format_quantity(*target, Dimension::DoseRate) << ": "
                << format_quantity(thickness, Dimension::Length, 4) << "\n";
        table.print_text(out);
        out << "unshielded " << format_quantity(total_unshielded, Dimension::DoseRate)
            << ", shielded " << format_quantity(total_shielded, Dimension::DoseRate);
        if (total_shielded > 0)
            out << " (attenuation factor " << format_number(total_unshielded / total_shielded, 4)
                << ")";
        out << "\n";
    }
    if (beyond_share > 0) {
        int count = 0;
        for (const LineResult &r : results)
            count += r.beyond_table && r.shielded > 0 ? 1 : 0;
        std::cerr << "rpcalc: warning: " << count << (count == 1 ? " line lies" : " lines lie")
                  << " deeper than the buildup table (largest depth "
                  << format_number(buildup->depths_mfp.front(), 4) << " mfp); "
                  << (count == 1 ? "it carries" : "they carry") << " no buildup and "
                  << format_number(total_shielded > 0 ? 100 * beyond_share / total_shielded : 0, 3)
                  << " % of the shielded total, which is therefore a lower bound\n";
    }
    return 0;
}

} // namespace rpcalc::cli
