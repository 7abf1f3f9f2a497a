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
#include "dose_options.h"
#include "dose_quantity.h"
#include "library_errors.h"
#include "line_share.h"
#include "material_names.h"
#include "nuclide_lookup.h"
#include "photon_lines.h"
#include "point_dose.h"
#include "progeny_choice.h"
#include "source_amounts.h"
#include "table.h"
#include "units.h"

namespace rpcalc::cli {

// Computes the dose rate of a point source with and without a stack of layers, for each photon
// line and in total. run_shield reads the source, progeny and dose options, while
// read_layer_inputs and resolve_layers turn the shield options into layers. With a target, the one
// open thickness is solved first and written into the stack; the line rates and both totals are
// then computed from the same sources, distance and setup. Weak lines may be left out of the
// table, but the totals do not depend on what is listed.
const char *const SHIELD_HELP = R"HELP(usage: rpcalc shield NUCLIDE (--activity A | --mass M)
                      [--add NUCLIDE (--activity A | --mass M)]...
                      (--layer MATERIAL:THICKNESS[:DENSITY]... |
                       (--material NAME | --mix MAT:FRACTION,...) [--density D]
                       --thickness X)
                      [--target RATE] [--distance L] [--quantity Q] [--unit U]
                      [--cutoff E] [--narrow-beam] [--buildup-medium M]
                      [--buildup-rule R] [--air]
                      [--progeny-limit T | --age T | --no-progeny]
                      [--buildup FILE.csv] [--csv]

Dose rate from a point source, per photon line and in total, without shield
and behind a stack of layers. By default: ambient dose equivalent H*(10),
lines above 10 keV, the short-lived progeny in equilibrium (Cs-137+), and
broad beam: the layers' mean free paths summed and the largest of the G-P
exposure buildup factors of the layers' media at that depth applied
(conservative by construction; a mixture's medium is its equivalent Z).

  --activity A    source activity, e.g. 1GBq, 10mCi, 600dpm (or --mass 1ug),
                  or a concentration with the material it is in:
                  --activity 5Bq/g --of 2kg, --activity 10Bq/cm3 --of 200L
  --add NUCLIDE   a further nuclide of the source; its amount follows it
  --layer L       a layer, source side first: lead:5cm, concrete:30cm:2.35
                  (density in g/cm3; without it the material's own),
                  carbon-steel:2cm, stainless-304:1cm, stainless-316:1cm,
                  Fe:0.98,C:0.02:2cm:7.8 (a mixture by mass fractions), or
                  lead:? for the layer whose thickness --target finds
  --material NAME one slab instead: lead, Pb, concrete, steel, 82, ...
  --mix LIST      or a mixture by mass fractions, e.g. Fe:0.98,C:0.02
  --density D     its density (default: the material's own), e.g. 11.35
  --thickness X   its thickness, e.g. 5cm, 20mm (or --target)
  --target RATE   find the thickness of the layer marked ? (or of the slab)
                  for which the dose rate is at most RATE, in a unit of the
                  quantity: 10uSv/h, 2.5mrem/h (H*(10)), 20uGy/h (air-kerma),
                  2mR/h (exposure)
  --distance L    dose point this far from the source (default 1m)
  --quantity Q    h*10 (default), air-kerma, effective-ap, effective-iso,
                  exposure, tissue-kerma
  --unit U        print rates in U (one of the quantity's units)
  --cutoff E      leave out lines at or below E (default 10keV); --min E is
                  the older name
  --narrow-beam   no buildup: exp(-mu x) alone, labelled as such; not
                  conservative behind thick shields
  --buildup-medium M  take the buildup factors of medium M instead
  --buildup-rule R  how the layers' media combine: largest (the default),
                  last (the layer nearest the dose point) or broder
                  (Broder's multilayer formula; see docs/shielding.md)
  --air           attenuate (with buildup) in air over the distance
  --progeny-limit T  count with each nuclide its descendants reached only
                  through members with half-lives below both its own and T
                  (default 100d)
  --age T         instead the progeny grown in over T from a pure source
  --no-progeny    the nuclides alone (--daughters, the older option, asks
                  for the default)
  --buildup FILE  a buildup table of your own (format below) instead of the
                  built-in G-P factors: broad beam over the summed mean free
                  paths of all layers (without coherent scattering), in the
                  quantity --quantity names
  --min-share F   list only the lines contributing at least F of the
                  shielded total (default 1e-4, i.e. 0.01 %; 0 lists every
                  line); the total counts every line, and the lines left out
                  are counted under the table
  --csv           plain numbers (eV, cm, the quantity's Sv/h, Gy/h or R/h)

Buildup file: comma separated; lines starting with # are comments. The first
line holds a label and then the energies (with units, ascending); each further
line a depth in mean free paths and the factors at those energies:
  depth_mfp,0.5MeV,1MeV,2MeV
  1,1.5,1.4,1.3
  2,2.0,1.8,1.6
  4,3.0,2.5,2.0
Between 0 and the smallest depth the factor falls linearly to 1; energies
outside the table are extrapolated. A line deeper than the table takes the
factor of its largest depth: the shielded rate is then a lower bound, and the
output says so.

examples:
  rpcalc shield Co-60 --activity 1GBq --layer lead:5cm
  rpcalc shield Cs-137 --activity 370GBq --distance 2m --layer lead:? \
      --layer concrete:30cm --target 2.5uSv/h
  rpcalc shield Ir-192 --activity 1TBq --layer carbon-steel:? --target 25uSv/h
)HELP";

namespace {

// The first cells of a line's row: nuclide, energy,
// photons per 100 decays, kind and the thickness shown.
std::vector<Cell> line_cells(const NuclideKey &nuclide, const PhotonLine &line,
                             double thickness_cm) {
    // These five cells match the first five columns set up in run_shield, so a change in one place
    // needs the same in the other. The thickness is the same in each row, and its column is marked
    // for the CSV only.
    return {plain_cell(nuclide_name(nuclide)),
            number_cell(format_quantity(line.energy_ev, Dimension::Energy, 6), line.energy_ev),
            number_cell(format_number(line.intensity * 100, 4, true), line.intensity),
            plain_cell(line_kind_name(line.kind)),
            number_cell(format_quantity(thickness_cm, Dimension::Length), thickness_cm)};
}

} // namespace

namespace {

// The layers of the shield: each --layer, or the one slab of --material/--mix
// with --density (optional) and --thickness (or '?' with --target).
std::vector<LayerInput> read_layer_inputs(const Arguments &args) {
    // Layers keep the order in which they were typed, which is from the source outwards.
    std::vector<LayerInput> inputs;
    for (const Option &option : args.options())
        if (option.name == "layer") inputs.push_back(parse_layer(option.value));
    bool slab = args.has("material") || args.has("mix");
    if (args.has("material") && args.has("mix"))
        throw UsageError("give the slab as --material NAME or as --mix MAT:FRACTION,..., not both");
    if (slab && !inputs.empty())
        throw UsageError("give the shield as --layer L (one or more) or as one --material slab, "
                         "not both");
    if (!slab && (args.has("density") || args.has("thickness")))
        throw UsageError("--density and --thickness belong to a --material or --mix slab; with "
                         "--layer write them into the layer, e.g. --layer lead:5cm:11.35");
    if (slab) {
        LayerInput input;
        // NAME and LIST share one field, and is_mixture records which of them it holds. The
        // dereferences hold because slab is true only when one of the two options was given.
        input.is_mixture = args.has("mix");
        input.material = input.is_mixture ? *args.value("mix") : *args.value("material");
        if (auto text = args.value("density")) input.density = parse_density(*text);
        // Equal flags cover both wrong cases: with neither option there is nothing to go on, and
        // with both there is nothing left to find.
        if (args.has("thickness") == args.has("target"))
            throw UsageError("shield needs the slab's --thickness (e.g. 5cm), or a --target dose "
                             "rate (e.g. 10uSv/h) to find the thickness for (one of them)");
        if (auto text = args.value("thickness")) {
            input.thickness_cm = parse_quantity(*text, Dimension::Length);
            if (input.thickness_cm < 0) throw UsageError("--thickness must not be negative");
        } else {
            // Without a thickness the check above has made sure that --target is present, so the
            // slab becomes the open layer.
            input.solve = true;
        }
        inputs.push_back(input);
    }
    if (inputs.empty())
        throw UsageError("shield needs a shield: --layer lead:5cm (one or more, source side "
                         "first), or --material lead --thickness 5cm");
    // Counts open layers however they were written; a slab with --target counts as one. Past the
    // checks below, exactly one layer is open when --target is given and none otherwise, which
    // run_shield relies on when it indexes by the open layer.
    size_t solved = 0;
    for (const LayerInput &input : inputs)
        solved += input.solve ? 1 : 0;
    if (solved > 1) throw UsageError("--target finds the thickness of one layer; mark one with ?");
    if (solved == 1 && !args.has("target"))
        throw UsageError("a layer's thickness '?' is found for a --target dose rate; give "
                         "--target, e.g. --target 2.5uSv/h");
    if (solved == 0 && args.has("target"))
        throw UsageError("--target needs the layer whose thickness it finds, marked with ?, e.g. "
                         "--layer lead:? --layer concrete:30cm --target 2.5uSv/h");
    return inputs;
}

} // namespace

// The option checks made here come before the first write to out. The order in between matters:
// cutoff before any rate, open thickness before the final rates, and the totals before the choice
// of units and of the lines to list.
int run_shield(const Words &words, std::ostream &out) {
    std::vector<OptionDefinition> definitions{
        {"of", true},         {"activity", true}, {"mass", true},     {"add", true},
        {"daughters", false}, {"material", true}, {"mix", true},      {"density", true},
        {"thickness", true},  {"layer", true},    {"min", true},      {"distance", true},
        {"target", true},     {"csv", false},     {"min-share", true}};
    // The shared dose and progeny options have to be in the list before Arguments reads the words
    // against it.
    for (const OptionDefinition &d : dose_option_definitions())
        definitions.push_back(d);
    for (const OptionDefinition &d : progeny_option_definitions())
        definitions.push_back(d);
    Arguments args(words, definitions, "shield");
    if (args.positional().size() != 1)
        throw UsageError("shield takes one nuclide, e.g. 'rpcalc shield Co-60 --activity 1GBq "
                         "--layer lead:5cm'");
    std::vector<Source> amounts = read_source_amounts(args, "shield");
    ProgenyChoice progeny = read_progeny_choice(args);
    // --daughters only asks for the default progeny, so it clashes with a choice of none and with
    // nothing else here.
    if (args.has("daughters") && progeny.mode == ProgenyChoice::Mode::None)
        throw UsageError("--daughters and --no-progeny contradict each other");
    DoseOptions options = read_dose_options(args);
    if (args.has("min") && args.has("cutoff"))
        throw UsageError("--min is the older name of --cutoff; give one of them");
    // Replaces the cutoff that read_dose_options has set and so must come after it. The check is
    // written as !(x >= 0) to refuse a NaN too.
    if (auto text = args.value("min")) {
        options.setup.cutoff_ev = parse_quantity(*text, Dimension::Energy);
        if (!(options.setup.cutoff_ev >= 0))
            throw UsageError("--min must not be negative, e.g. --min 10keV");
    }
    // In centimetres, the unit of the layer thicknesses it is compared with: 100 is the default of
    // 1 m.
    double distance_cm = 100;
    if (auto text = args.value("distance")) {
        distance_cm = parse_quantity(*text, Dimension::Length);
        if (!(distance_cm > 0)) throw UsageError("--distance must be greater than 0, e.g. 2m");
    }
    std::vector<LayerInput> inputs = read_layer_inputs(args);
    std::vector<ShieldLayer> layers = resolve_layers(inputs);
    double stack_cm = 0;
    for (const ShieldLayer &layer : layers)
        stack_cm += layer.thickness_cm;
    // Equality is allowed: layers of 80 cm in total fit a distance of 80 cm, with the dose point
    // on the outer face.
    if (distance_cm < stack_cm)
        throw UsageError("the shield (" + format_quantity(stack_cm, Dimension::Length) +
                         ") does not fit between the source and a dose point at " +
                         format_quantity(distance_cm, Dimension::Length));
    // Each nuclide given gets a progeny set of its own, scaled to its own activity.
    std::vector<SourceNuclides> sources;
    for (const Source &amount : amounts)
        sources.push_back(source_with_progeny(amount.key, amount.activity_bq, progeny));

    std::optional<double> target;
    // layers.size() stands for no open layer. The index is found in inputs but used on layers, so
    // both must have the same length and order.
    size_t solved = layers.size();
    for (size_t i = 0; i < inputs.size(); ++i)
        if (inputs[i].solve) solved = i;
    // read_layer_inputs has made sure that a layer is open whenever --target is present, so solved
    // is a valid index in this block.
    if (auto text = args.value("target")) {
        target = parse_dose_rate(*text, options.setup.quantity);
        if (!(*target > 0)) throw UsageError("--target must be greater than 0, e.g. 10uSv/h");
        ThicknessResult found =
            thickness_for_target(sources, layers, solved, distance_cm, options.setup, *target);
        // Written back so that the rates, the geometry text and the thickness shown all use the
        // solved stack.
        layers[solved].thickness_cm = found.thickness_cm;
    }
    const double min_share = read_min_share(args);
    std::vector<LineDose> lines = line_dose_rates(sources, layers, distance_cm, options.setup);
    // Differs from the shielded call only in its empty list of layers; distance and setup are the
    // same, so the ratio of the two is the effect of the layers alone.
    DoseRateResult unshielded = point_dose_rate(sources, {}, distance_cm, options.setup);
    DoseRateResult shielded = point_dose_rate(sources, layers, distance_cm, options.setup);

    const DoseQuantityInfo &q = dose_quantity_info(options.setup.quantity);
    std::string base(base_unit(q.rate));
    // Cuts the base unit at its slash to get a plain column name: "Sv/h" gives "Sv" and the ending
    // "_Sv_per_h".
    std::string csv_rate = std::string(q.csv) + "_" + base.substr(0, base.find('/')) + "_per_h";
    // One unit serves the whole unshielded column, chosen from its largest value with the total
    // included.
    double largest = unshielded.rate;
    for (const LineDose &l : lines)
        largest = std::max(largest, l.unshielded);
    const Unit &unit = column_unit(largest, options);
    // The shielded column has a unit of its own, as its rates can be many orders of magnitude
    // lower.
    const Unit &shielded_unit = column_unit(shielded.rate, options);
    // Only the text is divided by the unit's factor: 2.5e-6 with a factor of 1e-6 reads 2.5, while
    // the plain value stays in the base unit. An exact 0 is written as a bare "0".
    auto rate_cell = [](double v, const Unit &u) {
        return number_cell(v == 0 ? "0" : format_number(v / u.factor, 4, true), v);
    };
    // With a target this is the solved layer alone and not the stack: for an open lead layer
    // before 30 cm of concrete, the lead's thickness is shown.
    double shown_cm = target ? layers[solved].thickness_cm : stack_cm;
    std::vector<Column> columns{{"nuclide", "nuclide", false},
                                {"energy", "energy_eV"},
                                {"per 100 decays", "photons_per_decay"},
                                {"kind", "kind", false},
                                {"thickness", "thickness_cm", true, true}};
    // Narrow beam: the transmission is exp(-mfp), so the depth in mean free
    // paths is its logarithm; broad beam: the transmission with buildup.
    if (options.setup.narrow_beam) columns.push_back({"mfp", "depth_mfp"});
    columns.push_back({"transmission", "transmission"});
    columns.push_back({"unshielded [" + std::string(unit.name) + "]", "unshielded_" + csv_rate});
    columns.push_back(
        {"shielded [" + std::string(shielded_unit.name) + "]", "shielded_" + csv_rate});
    Table table(columns);
    int left_out = 0;
    for (const LineDose &l : lines) {
        // Lines below the share are only counted. The totals were computed beforehand, so leaving
        // out a row changes no sum.
        if (!line_listed(l.shielded, shielded.rate, min_share)) {
            ++left_out;
            continue;
        }
        std::vector<Cell> row = line_cells(l.nuclide, l.line, shown_cm);
        // A line without an unshielded rate gets 0 here, which avoids a division by zero.
        double t = l.unshielded > 0 ? l.shielded / l.unshielded : 0;
        if (options.setup.narrow_beam) {
            // The depth is -ln t: a transmission of 0.01 gives 4.605 mean free paths. A t of 0 has
            // no logarithm, so the cell says "beyond range" if there was a rate to attenuate and
            // "-" if there was none.
            if (t > 0)
                row.push_back(number_cell(format_number(-std::log(t), 4, true), -std::log(t)));
            else
                row.push_back(Cell{l.unshielded > 0 ? "beyond range" : "-", ""});
        }
        row.push_back(number_cell(format_number(t, 4, true), t));
        row.push_back(rate_cell(l.unshielded, unit));
        row.push_back(rate_cell(l.shielded, shielded_unit));
        table.add_row(row);
    }
    std::vector<Cell> total_row{
        plain_cell("total"), Cell{"", ""}, Cell{"", ""}, Cell{"", ""},
        number_cell(format_quantity(shown_cm, Dimension::Length), shown_cm)};
    // Added under the same condition as the depth column, so that the total row keeps as many
    // cells as there are columns. A depth has no meaningful total.
    if (options.setup.narrow_beam) total_row.push_back(Cell{"", ""});
    // A ratio of sums, not a mean of the lines' values: unshielded rates of 10 and 90 that fall to
    // 1 and 45 give 46 / 100 = 0.46, though the lines themselves have 0.1 and 0.5.
    double total_t = unshielded.rate > 0 ? shielded.rate / unshielded.rate : 0;
    total_row.push_back(number_cell(format_number(total_t, 4, true), total_t));
    total_row.push_back(rate_cell(unshielded.rate, unit));
    total_row.push_back(rate_cell(shielded.rate, shielded_unit));
    table.add_row(total_row);
    // Returns before any of the sentences below, so the CSV output is the table alone.
    if (args.has("csv")) {
        table.print_csv(out);
        return 0;
    }
    out << source_words(sources) << ", point source, dose rate at "
        << format_quantity(distance_cm, Dimension::Length)
        << "; progeny: " << progeny_words(progeny) << "\n";
    out << "quantity: " << quantity_words(options.setup) << "\n";
    out << "geometry: " << geometry_words(layers, options.setup, shielded) << "\n";
    // Layers are counted from 1 for the reader, starting at the source side.
    if (target)
        out << "thickness of layer " << solved + 1 << " (" << layers[solved].material.name
            << ") for at most " << rate_text(*target, options) << ": "
            << format_quantity(layers[solved].thickness_cm, Dimension::Length, 4) << "\n";
    table.print_text(out);
    if (left_out > 0) out << left_out_words(left_out, min_share) << "\n";
    out << "unshielded " << rate_text(unshielded.rate, options) << ", shielded "
        << rate_text(shielded.rate, options);
    // The inverse of the total transmission: 0.46 gives a factor of 2.174. It is left out for a
    // shielded rate of 0, where it would divide by zero.
    if (shielded.rate > 0)
        out << " (attenuation factor " << format_number(unshielded.rate / shielded.rate, 4) << ")";
    out << "\n";
    return 0;
}

} // namespace rpcalc::cli
