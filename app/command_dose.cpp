// rpcalc dose NUCLIDE --activity A [--distance 1m,3m] [--layer lead:5cm]...:
// the dose rate of a point source at one or more distances, in a chosen dose
// quantity, without and behind a layered shield.
#include <algorithm>

#include "arguments.h"
#include "cli_error.h"
#include "commands.h"
#include "dose_options.h"
#include "layer_input.h"
#include "point_dose.h"
#include "progeny_choice.h"
#include "source_amounts.h"
#include "table.h"
#include "units.h"
#include "volume_dose.h"

namespace rpcalc::cli {

// Computes point-source dose rates and prints them as one table, with a column for the bare source
// and, when layers are given, columns for the shielded rate and the transmission. run_dose parses
// the words, reads amounts, progeny and dose options, and hands over to run_volume_dose when a
// source body or scene is wanted. Otherwise it checks that the slabs fit, computes a row per
// distance, and only then picks the units, since they depend on the largest rate. Lengths are held
// in cm and rates in the base unit of the quantity; scaling happens when a cell's text is made.
const char *const DOSE_HELP = R"HELP(usage: rpcalc dose NUCLIDE (--activity A | --mass M)
                     [--add NUCLIDE (--activity A | --mass M)]...
                     [--distance L[,L...]] [--layer MATERIAL:THICKNESS[:DENSITY]]...
                     [--quantity Q] [--unit U] [--cutoff E] [--narrow-beam]
                     [--buildup-medium M] [--buildup-rule R] [--air]
                     [--progeny-limit T | --age T | --no-progeny] [--csv]
       rpcalc dose NUCLIDE --activity A --source BODY [--wall MATERIAL:THICKNESS]
                     [--layer ...]... [--distance L[,L...]] [--tolerance R]
                     [--lines] [--svg FILE] [options as above]
       rpcalc dose NUCLIDE --activity A --scene FILE.json [--tolerance R]
                     [--lines] [--svg FILE] [options as above]

Dose rate of a point source at each distance, in vacuum or in air, without
shield and behind the layers given (broad beam with built-in buildup factors
by default), in the dose quantity chosen. Every output names the quantity,
the cut-off energy and the geometry.

  --activity A    source activity, e.g. 1GBq, 10mCi, 600dpm (or --mass 1ug),
                  or a concentration with the material it is in:
                  --activity 5Bq/g --of 2kg, --activity 10Bq/cm3 --of 200L;
                  with --source or --scene a concentration without --of is
                  that of the source body (per g or cm3 of it)
  --add NUCLIDE   a further nuclide of the source; its amount follows it
  --distance L    one or more distances, comma separated (default 1m)
  --layer L       a slab between source and dose point, source side first:
                  lead:5cm, concrete:30cm:2.35 (density in g/cm3; without it
                  the material's own), carbon-steel:2cm, stainless-304:1cm,
                  Fe:0.98,C:0.02:2cm:7.8 (a mixture by mass fractions)
  --quantity Q    h*10 (ambient dose equivalent H*(10), the default), air-kerma,
                  effective-ap, effective-iso (effective dose, ICRP 116
                  geometries), exposure, tissue-kerma (soft tissue)
  --unit U        print rates in U: Sv/h, mSv/h, uSv/h, rem/h, mrem/h for
                  H*(10) and effective dose; Gy/h, mGy/h, rad/h, mrad/h for
                  kerma; R/h, mR/h for exposure (a unit of another quantity
                  is refused)
  --cutoff E      leave out lines at or below E (default 10keV, below which
                  H*(10) and effective dose have no coefficient; 0keV counts
                  every line; a note says when the lines left out would add
                  more than 5 %)
  --narrow-beam   no buildup: exp(-mu x) alone (not conservative behind
                  thick shields; labelled as such)
  --buildup-medium M  take the buildup factors of medium M (default: by
                  --buildup-rule over the layers' media)
  --buildup-rule R  how the layers' media combine: largest (the default:
                  the largest of their factors at the summed depth,
                  conservative by construction), last (the medium of the
                  layer nearest the dose point) or broder (Broder's
                  multilayer formula; see docs/shielding.md); a mixture's
                  medium is its equivalent Z
  --air           attenuate (with buildup) in air over the distance
  --progeny-limit T  progeny counted with each nuclide: descendants reached
                  only through members whose half-lives are below both the
                  nuclide's and T (default 100d): Cs-137+ carries Ba-137m
  --age T         instead the progeny grown in over T from a pure source
  --no-progeny    the nuclides alone
  --csv           plain numbers (cm, and the quantity's Sv/h, Gy/h or R/h)

Volume sources (the point kernel integrated over the source body, with its
self-absorption, to a relative error on every quantity):
  --source BODY   point, line:length=L, disk:radius=R[,inner=r],
                  rectangle:x=X,y=Y, sphere:radius=R[,inner=r],material=M,
                  cylinder:radius=R,height=H[,inner=r],material=M,
                  box:x=X,y=Y,z=Z,material=M (bodies of volume take
                  [,density=D]); the axis along z, the base centred at the
                  origin
  --wall M:T      a container wall of T around the body (side, base, lid)
  --layer L       slabs normal to x from the outermost surface outwards
  --distance L    along +x at mid-height from the outermost surface (the
                  wall's when there is one)
  --scene FILE    any bodies and dose points from a JSON scene file (see
                  docs/shielding.md)
  --tolerance R   relative error of every rate (default 1e-3)
  --lines         each line's share at each dose point
  --min-share F   with --lines: only the lines contributing at least F of
                  the dose point's total (default 1e-4; 0 lists every line),
                  the others counted under each table
  --svg FILE      a profile over the distances (or a line of points) or a
                  map of a grid of points

examples:
  rpcalc dose Cs-137 --activity 1GBq --distance 1m,3m
  rpcalc dose Co-60 --activity 370GBq --distance 2m --layer lead:5cm --layer concrete:30cm
  rpcalc dose Ir-192 --activity 1TBq --quantity air-kerma --unit mGy/h
  rpcalc dose Cs-137 --activity 1GBq --source cylinder:radius=28cm,height=85cm,material=water --wall steel:1.5mm --distance 1m
)HELP";

namespace {

// The division gives a constant in m^2 because the rate was taken at 1 m, where the distance
// squared is 1. The factor 1e9 goes from Bq to GBq and 1e6 from the base unit to micro: 5e-5 Sv/h
// from 1e9 Bq is 5e-14 per Bq, printed as 50. The activity must not be zero. The \x escapes spell
// the UTF-8 bytes of the micro sign, the middle dot and the superscript two.
std::string constant_text(double rate_at_1m, double activity_bq, DoseQuantity quantity) {
    double per_bq = rate_at_1m / activity_bq; // base unit m^2 / (h Bq) at 1 m
    switch (dose_quantity_info(quantity).rate) {
    case Dimension::KermaRate:
        return format_number(per_bq * 1e9 * 1e6, 4) + " \xC2\xB5Gy\xC2\xB7m\xC2\xB2/(h\xC2\xB7GBq)";
    // The unit literal is split before "cm" on purpose: a \x escape takes every hex digit that
    // follows, so "\xB7cm" in one piece would swallow the c. The m, G and S after the other
    // escapes are not hex digits and need no split.
    case Dimension::ExposureRate:
        // R m^2/(h Bq) -> R cm^2/(h mCi): 1e4 cm^2 per m^2, 3.7e7 Bq per mCi
        return format_number(per_bq * 1e4 * 3.7e7, 4) + " R\xC2\xB7"
                                                        "cm\xC2\xB2/(h\xC2\xB7mCi)";
    // Any rate that is neither kerma nor exposure is labelled in sieverts, so a new rate dimension
    // needs a case of its own.
    default:
        return format_number(per_bq * 1e9 * 1e6, 4) + " \xC2\xB5Sv\xC2\xB7m\xC2\xB2/(h\xC2\xB7GBq)";
    }
}

} // namespace

int run_dose(const Words &words, std::ostream &out) {
    // The flag tells whether the option takes a value. The shared groups appended below bring the
    // options that the read_* helpers look up in args later.
    std::vector<OptionDefinition> definitions{{"of", true},  {"activity", true}, {"mass", true},
                                              {"add", true}, {"distance", true}, {"layer", true},
                                              {"csv", false}};
    for (const OptionDefinition &d : dose_option_definitions())
        definitions.push_back(d);
    for (const OptionDefinition &d : progeny_option_definitions())
        definitions.push_back(d);
    for (const OptionDefinition &d : volume_option_definitions())
        definitions.push_back(d);
    Arguments args(words, definitions, "dose");
    if (args.positional().size() != 1)
        throw UsageError("dose takes one nuclide, e.g. 'rpcalc dose Cs-137 --activity 1GBq "
                         "--distance 1m,3m'; add more with --add NUCLIDE --activity A");
    // This has to be known before the amounts are read, because with a source body a concentration
    // without --of is accepted as that of the body.
    const bool volume_source = wants_volume_source(args);
    std::vector<Source> amounts = read_source_amounts(args, "dose", volume_source);
    ProgenyChoice progeny = read_progeny_choice(args);
    DoseOptions options = read_dose_options(args);
    // The volume case leaves here, before the point-source checks on layers and distances, and
    // gets args so that it can read its own options.
    if (volume_source) {
        std::vector<SourceNuclides> sources;
        for (const Source &amount : amounts)
            sources.push_back(source_with_progeny(amount.key, amount.activity_bq, progeny));
        return run_volume_dose(args, sources, amounts[0].basis, progeny, options, out);
    }
    // The parser knows these options for the volume case, so without this check a point-source run
    // would accept them and silently ignore them.
    for (const char *volume_only : {"wall", "tolerance", "lines", "svg", "min-share"})
        if (args.has(volume_only))
            throw UsageError(std::string("--") + volume_only +
                             " goes with a source body (--source) or a --scene file");
    // Distances are in cm, so the default is 1 m. A given --distance replaces the default rather
    // than adding to it.
    std::vector<double> distances{100.0};
    if (auto text = args.value("distance")) distances = parse_distances(*text);
    // The order of the --layer options becomes the order of the slabs, source side first, and both
    // resolve_layers and the buildup rule work on that order.
    std::vector<LayerInput> inputs;
    for (const Option &option : args.options())
        if (option.name == "layer") inputs.push_back(parse_layer(option.value));
    // A layer marked solve has no thickness of its own, so it is turned away before the stack is
    // resolved and summed.
    for (const LayerInput &input : inputs)
        if (input.solve)
            throw UsageError("dose takes every layer's thickness; to find one for a target dose "
                             "rate use 'rpcalc shield ... --layer " +
                             input.material + ":? --target RATE'");
    std::vector<ShieldLayer> layers = resolve_layers(inputs);
    // Distances run from the source to the dose point and include the slabs. With 5 cm of lead and
    // 30 cm of concrete the stack is 35 cm: 30 cm is refused, while exactly 35 cm passes, the dose
    // point then lying on the outer face.
    double stack_cm = 0;
    for (const ShieldLayer &layer : layers)
        stack_cm += layer.thickness_cm;
    for (double d : distances)
        if (d < stack_cm)
            throw UsageError("the layers (" + format_quantity(stack_cm, Dimension::Length) +
                             ") do not fit between the source and a dose point at " +
                             format_quantity(d, Dimension::Length));

    // Progeny are worked out once here, and the same sources serve every distance and the rate
    // constant at the end.
    std::vector<SourceNuclides> sources;
    for (const Source &amount : amounts)
        sources.push_back(source_with_progeny(amount.key, amount.activity_bq, progeny));

    struct Row {
        double distance_cm;
        DoseRateResult unshielded, shielded;
    };
    std::vector<Row> rows;
    // Unshielded means without layers only; the same setup goes into both calls, so the cut-off
    // and --air apply to both rates and their ratio shows the effect of the layers.
    for (double d : distances) {
        Row row{d, point_dose_rate(sources, {}, d, options.setup), {}};
        // Without layers the result is copied, which saves a second calculation and leaves
        // shielded filled for the geometry line below.
        row.shielded =
            layers.empty() ? row.unshielded : point_dose_rate(sources, layers, d, options.setup);
        rows.push_back(row);
    }

    const DoseQuantityInfo &q = dose_quantity_info(options.setup.quantity);
    std::string base(base_unit(q.rate));
    // "Sv/h" -> "Sv_per_h" in the CSV headers
    std::string csv_unit = base.substr(0, base.find('/')) + "_per_h";
    // One unit is chosen for the whole column from its largest rate, so that the rows can be
    // compared by eye.
    double largest = 0;
    for (const Row &row : rows)
        largest = std::max(largest, row.unshielded.rate);
    const Unit &unit = column_unit(largest, options);
    // The shielded column gets its own unit, as rates behind a thick shield can be orders of
    // magnitude smaller.
    double largest_shielded = 0;
    for (const Row &row : rows)
        largest_shielded = std::max(largest_shielded, row.shielded.rate);
    const Unit &shielded_unit = column_unit(largest_shielded, options);
    // The text is scaled to the column's unit while the number kept for the CSV stays in the base
    // unit: 2.5e-5 with a factor of 1e-6 shows as 25 and exports as 2.5e-5. Zero is written as a
    // plain "0".
    auto rate_cell = [](double v, const Unit &u) {
        return number_cell(v == 0 ? "0" : format_number(v / u.factor, 4, true), v);
    };
    std::string name(q.csv);
    // Each column has a text heading and a CSV heading. The CSV name says "unshielded" even
    // without layers, so a script finds the same name in both cases.
    std::vector<Column> columns{{"distance", "distance_cm"},
                                {(layers.empty() ? "" : "unshielded ") + std::string(q.column) +
                                     " [" + std::string(unit.name) + "]",
                                 "unshielded_" + name + "_" + csv_unit}};
    if (!layers.empty()) {
        columns.push_back(
            {"shielded " + std::string(q.column) + " [" + std::string(shielded_unit.name) + "]",
             "shielded_" + name + "_" + csv_unit});
        columns.push_back({"transmission", "transmission"});
    }
    Table table(columns);
    // Cells must be added in the order and under the same condition as the columns above: two
    // without layers, four with them.
    for (const Row &row : rows) {
        std::vector<Cell> cells{
            number_cell(format_quantity(row.distance_cm, Dimension::Length), row.distance_cm),
            rate_cell(row.unshielded.rate, unit)};
        if (!layers.empty()) {
            cells.push_back(rate_cell(row.shielded.rate, shielded_unit));
            // The guard avoids 0/0 when nothing reaches the dose point even without a shield, for
            // instance when every line is below the cut-off; the transmission is then shown as 0.
            double t = row.unshielded.rate > 0 ? row.shielded.rate / row.unshielded.rate : 0;
            cells.push_back(number_cell(format_number(t, 4, true), t));
        }
        table.add_row(cells);
    }
    // CSV output ends here, so the descriptive lines below never mix with the data.
    if (args.has("csv")) {
        table.print_csv(out);
        return 0;
    }
    out << source_words(sources);
    out << ", point source; progeny: " << progeny_words(progeny) << "\n";
    out << "quantity: " << quantity_words(options.setup) << "\n";
    // The wording is taken from the result at the last distance, which relies on there being at
    // least one row.
    out << "geometry: " << geometry_words(layers, options.setup, rows.back().shielded) << "\n";
    table.print_text(out);
    // A rate constant needs one activity to divide by, so it is left out for several nuclides. It
    // is computed anew at 100 cm without layers, whatever distances were asked for, and divided by
    // the parent's activity, so the share of the progeny is included per unit of parent activity.
    if (sources.size() == 1) {
        DoseRateResult at_1m = point_dose_rate(sources, {}, 100.0, options.setup);
        out << "rate constant (no shield, 1 m" << (options.setup.air ? ", in air" : "")
            << "): " << constant_text(at_1m.rate, sources[0].activity_bq, options.setup.quantity)
            << " per " << sources[0].label << " activity\n";
    }
    return 0;
}

} // namespace rpcalc::cli
