// rpcalc decay NUCLIDE --mass|--activity ... --to TIME | --times LIST: the
// inventory that one or more parents become over a time grid or at listed
// times, and optionally its photon spectrum.
#include <algorithm>
#include <cmath>
#include <iostream>

#include "activity_amount.h"
#include "arguments.h"
#include "calendar_dates.h"
#include "cli_error.h"
#include "commands.h"
#include "decay_until.h"
#include "dose_options.h"
#include "dose_quantity.h"
#include "inventory.h"
#include "json_capture.h"
#include "library_errors.h"
#include "nuclide_lookup.h"
#include "output_files.h"
#include "rpcalc_api.h"
#include "svg_chart.h"
#include "table.h"
#include "units.h"

namespace rpcalc::cli {

// The raw string keeps its line breaks and spacing as typed, so the alignment here is part of the
// text. Nothing ties it to the code: an option added to the table in run_decay, or a changed
// default or limit (11 points, at most 1000, activity as output), has to be edited here by hand
// too.
const char *const DECAY_HELP =
    R"HELP(usage: rpcalc decay NUCLIDE (--mass M | --activity A)
                     (--to TIME [--from TIME] [--points N] | --times LIST)
                     [--output mass|activity|dose|ingestion]
                     [--quantity Q] [--cutoff E]
                     [--add NUCLIDE (--mass M | --activity A)]...
                     [--spectrum [--min ENERGY]] [--csv] [--svg FILE]
                     [--time-axis log|linear] [--spectrum-svg FILE]
                     [--date DATE] [--only NUCLIDE,... | --top N]
       rpcalc decay NUCLIDE (--mass M | --activity A) [--add ...]
                     --until THRESHOLD [--date DATE] [--output activity|dose|ingestion]
                     [--quantity Q [--cutoff E]] [--csv]

Decays the parent through its whole decay tree and prints the inventory at
each time point (one column per nuclide met, plus the total). Further
parents given with --add decay on the same time grid into the same mixture.

  --mass M        initial mass of the parent just named, e.g. 1g, 10mg, 5ug
  --activity A    or its initial activity, e.g. 3.7e10Bq, 1GBq, 10mCi, 600dpm,
                  or a concentration, 5Bq/g, 2MBq/kg, 10Bq/cm3, 3kBq/L, with
                  the material it is in given by --of
  --of AMOUNT     the mass (2kg) or volume (200L, 1m3) a concentration is in
  --date DATE     the date at which the amounts hold, YYYY-MM-DD (00:00 UTC)
                  or today; --to, --from and --times then also take dates,
                  the table gains a date column and --until answers with a
                  date too
  --to TIME       last time of the grid, e.g. 30y, 10d, 8h (or a date)
  --from TIME     first time after 0 of a logarithmic grid (0, FROM, ...,
                  TO); without it the grid is linear from 0 to TO
  --points N      number of time points, 1..1000 (default 11)
  --times LIST    instead of a grid: the times, comma-separated, in any order,
                  e.g. --times 0,1d,30d,1y,1e9y; each time 0 or after
  --output Q      mass (g), activity (Bq, the default), dose (dose rate at
                  1 m without shield: each member's own H*(10) from its own
                  lines above 10 keV, in Sv/h; the total is the mixture's)
                  or ingestion (committed dose if ingested, Sv)
  --quantity Q    with --output dose: the quantity instead of H*(10), as the
                  dose command names them (air-kerma, effective-ap,
                  effective-iso, exposure, tissue-kerma)
  --cutoff E      with --output dose: lines at or below E left out (default
                  10keV)
  --add NUCLIDE   another parent; its --mass or --activity follows it
  --spectrum      also print the mixture's photon lines at the last time
                  (the last one listed with --times): photons per decay of the
                  mixture and photons per second, however many lines
  --min ENERGY    spectrum lines above this energy only, e.g. 50keV
  --csv           plain numbers (time in s, quantities in g, Bq, Sv/h or Sv);
                  the spectrum follows as a second table after a blank line
  --only LIST     show only these members, e.g. --only Ra-226,Rn-222; the
                  total still counts every member
  --top N         show only the N members with the largest value at any of
                  the table's times; the total counts every member
  --svg FILE      write the nuclides' curves and their total over time as
                  SVG (the name must end in .svg)
  --time-axis A   the chart's time axis: log (the default) or linear
  --spectrum-svg FILE  write the mixture's stick spectrum as SVG
  --until THRESHOLD  instead of a table: the earliest time after which the
                  mixture's total activity (--until 1MBq), dose rate at 1 m
                  (--until 1uSv/h) or fraction of the initial --output value
                  (--until 1%, --until 0.001) stays below the threshold; the
                  total may rise first as progeny grow in, and the answer is
                  the last crossing, not the first; the dose rate is the
                  --output dose quantity: H*(10) at 1 m, lines above 10 keV,
                  or with --quantity Q [--cutoff E] another (air-kerma, ...)

Every member of the decay trees is listed, stable ones included. Masses are
each nuclide's own. A mixture that can fission gets a 'fission' column: the
atoms that have fissioned (the parent-mass equivalent in grams with --output
mass); it does not count in the total.

examples:
  rpcalc decay Cs-137 --mass 1g --to 30y
  rpcalc decay Co-60 --activity 1GBq --to 20y --from 1d --points 30 --svg co60.svg
  rpcalc decay Cs-137 --mass 1g --add Sr-90 --mass 0.5g --to 100y --spectrum
  rpcalc decay U-238 --mass 1g --times 0,1e3y,1e6y,1e9y --spectrum
  rpcalc decay Cf-252 --mass 1ug --times 0,1y,2.645y,10y
  rpcalc decay Co-60 --activity 1GBq --until 1MBq
  rpcalc decay Ra-226 --activity 1MBq --until 110%
  rpcalc decay Ir-192 --activity 370GBq --date 2019-01-01 --times 2027-01-03,2027-06-30
  rpcalc decay Ir-192 --activity 370GBq --date 2019-01-01 --until 37GBq
  rpcalc decay U-238 --mass 1g --times 0,1e4y,1e6y --top 5
  rpcalc decay Cs-137 --activity 20Bq/g --of 200kg --to 100y
)HELP";

namespace {

// A parent is filled in two steps. While the options are read, run_decay and set_amount only store
// what was given; settle_amount then turns an activity into mass_g. From there on the rest of the
// command works with key and mass_g, whichever way the amount was given.
struct Parent {
    NuclideKey key;
    // The nuclide as typed by the user, quoted back in error messages. Table headings and
    // summaries use nuclide_name(key) instead.
    std::string text;
    // In grams. It stays 0 for a parent given by activity until settle_amount has run, so it must
    // not be read before that.
    double mass_g = 0;
    // Set by --mass and --activity alike. mass_g could not serve as this flag, because it is still
    // 0 for an activity that has been read but not yet converted.
    bool amount_given = false;
    std::optional<std::string> activity; // read once its --of is known
    std::optional<std::string> of;       // the material a concentration is in
};

// One choice of --output: name is matched against the option, code goes to decay_inventory,
// dimension picks the units of the columns and words appears in the heading and on the chart.
struct OutputMode {
    const char *name;
    // These numbers have to agree with MODE_MASS and MODE_DOSE_RATE, which run_decay compares them
    // with, and with the 2, 3 and 4 that its --until branch writes out itself.
    int code;
    // For dose this is just the starting value: run_decay replaces it with the rate dimension of
    // the chosen --quantity.
    Dimension dimension;
    const char *words;
};

const OutputMode OUTPUT_MODES[] = {
    {"mass", 1, Dimension::Mass, "mass"},
    {"activity", 2, Dimension::Activity, "activity"},
    {"dose", 3, Dimension::DoseRate, "dose rate at 1 m"},
    {"ingestion", 4, Dimension::Dose, "committed dose if ingested"},
};

// Stores one --mass or --activity option in the parent it belongs to. A mass is parsed and checked
// at once, but an activity is kept as text, since it may be a concentration whose --of comes later
// on the command line.
void set_amount(Parent &parent, const Option &option) {
    if (parent.amount_given)
        throw UsageError(parent.text + " has more than one --mass/--activity; give one");
    // Set before the value is looked at, so the flag covers both branches and a second amount is
    // refused whatever mix of --mass and --activity was used.
    parent.amount_given = true;
    if (option.name == "mass") {
        parent.mass_g = parse_quantity(option.value, Dimension::Mass);
        if (parent.mass_g <= 0)
            throw UsageError("--mass of " + parent.text + " must be greater than 0");
        return;
    }
    parent.activity = option.value;
}

// The mass of a parent given by its activity (or concentration and --of).
void settle_amount(Parent &parent) {
    // An --of with no activity beside it has nothing to multiply, for example --mass 1g --of 2kg,
    // so it is refused instead of being silently ignored.
    if (parent.of && !parent.activity)
        throw UsageError("--of " + *parent.of + " goes with a concentration of " + parent.text +
                         ", e.g. --activity 5Bq/g --of 2kg");
    // A parent given by mass is complete already. One with no amount at all also leaves here with
    // mass_g still 0; run_decay catches it afterwards through amount_given.
    if (!parent.activity) return;
    // Gives the total activity in becquerels, the unit the conversion below is told to expect. For
    // a concentration that means the activity in the whole --of amount: 20 Bq/g in 200 kg is
    // 200000 g times 20, or 4e6 Bq.
    double activity = activity_of(*parent.activity, parent.of, parent.text);
    if (activity <= 0) throw UsageError("--activity of " + parent.text + " must be greater than 0");
    const NuclideKey &k = parent.key;
    const rpcalc_status status = rpcalc_convert_amount(
        {k.Z, k.A, k.state}, activity, RPCALC_UNIT_BECQUERELS, RPCALC_UNIT_GRAMS, &parent.mass_g);
    // A stable nuclide has no mass that would match an activity. It gets its own usage error
    // because the user can mend it with --mass; other failures are passed on as library errors
    // with their status.
    if (status == RPCALC_ERROR_NOT_RADIOACTIVE)
        throw UsageError(parent.text + " does not decay, so it has no activity; give --mass");
    if (status != RPCALC_OK)
        throw LibraryError(parent.text + ": " + rpcalc_strerror(status), status);
}

// Formats a column in one unit, chosen from its largest value.
std::vector<Cell> column_cells(const std::vector<double> &values, Dimension dimension) {
    // Error codes are kept out of the maximum, as they are markers and not amounts and would
    // otherwise pick the unit for the whole column. If no usable value is left, the unit is the
    // one fitting 0.
    double largest = 0;
    for (double v : values)
        if (!is_error_code(v)) largest = std::max(largest, std::fabs(v));
    // The cells carry no unit of their own. run_decay puts it in the column heading by making the
    // same fitting_unit call on the same maximum, so a change to how the largest value is found
    // has to be made in both places.
    const Unit &unit = fitting_unit(largest, dimension);
    std::vector<Cell> cells;
    for (double v : values) {
        if (is_error_code(v))
            cells.push_back(Cell{"n/a", ""});
        else
            cells.push_back(number_cell(v == 0 ? "0" : format_number(v / unit.factor, 4, true), v));
    }
    return cells;
}

// Prints the photon lines of the whole mixture at one time and, if svg_path is not empty, queues
// them as a stick chart. The parents are passed as their initial amounts and mixture_spectrum
// works out the state at time_s, so the result does not depend on the --output mode or on the
// members shown in the table.
void print_spectrum(std::ostream &out, bool csv, double min_energy,
                    const std::vector<ParentAmount> &parents, double time_s,
                    const std::string &svg_path, const std::string &time_text) {
    // Filled in by mixture_spectrum through its last argument, so it has to be read after that
    // call.
    double total_activity = 0;
    const std::vector<SpectrumLine> lines =
        mixture_spectrum(parents, time_s, min_energy, total_activity);
    Table table({{"energy", "energy_eV"},
                 {"per 100 decays", "photons_per_decay"},
                 {"photons/s", "photons_per_s"}});
    std::vector<Stick> sticks;
    int shown = 0;
    for (const auto &[energy, intensity, rate] : lines) {
        ++shown;
        table.add_row({number_cell(format_quantity(energy, Dimension::Energy, 6), energy),
                       number_cell(format_number(intensity * 100, 4, true), intensity),
                       number_cell(format_number(rate, 4, true), rate)});
        // Line energies are in eV and the chart's axis is in keV, so a line of 661700 eV is drawn
        // at 661.7.
        sticks.push_back({energy / 1e3, intensity, 0});
    }
    if (csv) {
        // The blank line separates this table from the inventory table, which run_decay has
        // already written to the same stream.
        out << "\n";
        table.print_csv(out);
    } else {
        out << "\nPhoton spectrum of the mixture at " << time_text << ": " << shown << " lines";
        if (min_energy > 0) out << " above " << format_quantity(min_energy, Dimension::Energy);
        out << ", total activity " << format_quantity(total_activity, Dimension::Activity) << "\n";
        // With no lines the summary above still says 0 lines and gives the total activity; just
        // the empty table is dropped. In CSV the table is printed either way.
        if (shown > 0) table.print_text(out);
    }
    if (!svg_path.empty())
        queue_output_file(svg_path, stick_chart("Photon spectrum of the mixture at " + time_text,
                                                "energy (keV)", "photons per decay of the mixture",
                                                sticks, {"gamma and x-ray"}));
}

// The rows' times together with the phrase that describes them in the table's heading, so that
// run_decay need not know whether they came from a list or a grid.
struct DecayTimes {
    std::vector<double> times; // in the order of the table's rows
    std::string words;         // "11 points to 30 y", "at 4 times"
};

// The times of the table: --times, or the grid of --to, --from and --points.
DecayTimes read_times(const Arguments &args, const std::optional<double> &reference) {
    DecayTimes grid;
    if (auto list = args.value("times")) {
        // The grid options would have no effect beside a list, so they are refused and not
        // ignored.
        for (const char *option : {"to", "from", "points"})
            if (args.has(option))
                throw UsageError(std::string("--times lists every time; leave out --") + option);
        std::string rest = *list;
        // Cuts one item off the front per round. For 0,1d,1y the items are 0, 1d and 1y, and the
        // last round finds no comma, so substr takes the rest whole. An empty list, a doubled
        // comma or a trailing comma gives an empty item and thus an error.
        for (;;) {
            const size_t comma = rest.find(',');
            const std::string item = rest.substr(0, comma);
            if (item.empty())
                throw UsageError("--times takes times separated by commas, e.g. --times 0,1d,1y");
            // 0 needs no unit: it is the same time in all of them.
            const double t = parse_time_after(item, "times", reference);
            // With --date an item can be a date, and one earlier than the reference gives a
            // negative time. Decay is followed forward from the date at which the amounts hold, so
            // it is refused.
            if (t < 0) throw UsageError("--times: " + item + " is before 0 s");
            // Times are neither sorted nor stripped of repeats: the table's rows follow the order
            // of the list. Code that needs the latest time or a rising order has to find it for
            // itself.
            grid.times.push_back(t);
            if (comma == std::string::npos) break;
            rest = rest.substr(comma + 1);
        }
        grid.words = "at " + std::to_string(grid.times.size()) +
                     (grid.times.size() == 1 ? " time" : " times");
        return grid;
    }
    if (!args.value("to"))
        throw UsageError("decay needs --to TIME (e.g. --to 30y) or --times LIST");
    double t_max = parse_time_after(*args.value("to"), "to", reference);
    if (t_max <= 0) throw UsageError("--to must be after 0 s, e.g. --to 30y");
    // 0 stands for no --from and so for a linear grid. That is why a --from of 0 is refused below:
    // it could not be told apart from a missing one, and a logarithmic grid cannot start at 0.
    double t_min = 0;
    if (auto text = args.value("from")) {
        t_min = parse_time_after(*text, "from", reference);
        if (t_min <= 0)
            throw UsageError("--from must be after 0 s (leave it out for a linear grid from 0)");
        if (t_min >= t_max)
            throw UsageError("--from " + *text + " must be before --to " + *args.value("to"));
    }
    int points = 11;
    if (auto text = args.value("points")) points = parse_count(*text, "--points");
    // Just the upper limit is tested here; the count itself is read by parse_count. The value can
    // exceed 1000 only if --points was given, since the default is 11, so reading the option again
    // for the message is sound.
    if (points > 1000) throw UsageError("--points must be 1..1000, not " + *args.value("points"));
    grid.times = time_grid(t_min, t_max, points);
    grid.words =
        std::to_string(points) + " points to " + format_quantity(t_max, Dimension::Time) +
        (t_min > 0 ? " (logarithmic from " + format_quantity(t_min, Dimension::Time) + ")" : "");
    return grid;
}

// Which members the table shows (index 1..count): every one, those --only
// names, or the --top N with the largest value at any of the table's times.
std::vector<bool> chosen_members(const Arguments &args, const Inventory &inventory) {
    // One entry per member column, with entry 0 standing for the time column. It stays true and is
    // never consulted, which is why run_decay starts at the second entry when it counts the
    // members left out.
    std::vector<bool> shown(inventory.count + 1, true);
    if (args.has("only") && args.has("top"))
        throw UsageError("--only names the members and --top counts them; give one");
    if (auto list = args.value("only")) {
        // From here members are switched on one by one. The fission column is skipped in the
        // search, so it disappears from the table whenever --only is given; --top treats it the
        // same way.
        std::fill(shown.begin(), shown.end(), false);
        std::string rest = *list;
        for (;;) {
            const size_t comma = rest.find(',');
            const std::string item = rest.substr(0, comma);
            if (item.empty())
                throw UsageError("--only takes nuclides separated by commas, e.g. --only Cs-137,"
                                 "Ba-137m");
            const NuclideKey key = require_nuclide(item);
            bool found = false;
            for (int j = 1; j <= inventory.count; ++j) {
                if (j == inventory.fission_member) continue;
                // Row 0 of the inventory holds no amounts but the code number of each column's
                // nuclide. Comparing Z, A and state after decoding makes the match independent of
                // how the user spelled the name.
                const NuclideKey member = decode_zas(static_cast<int>(inventory.at(0, j)));
                if (member.Z == key.Z && member.A == key.A && member.state == key.state)
                    shown[j] = found = true;
            }
            // A valid nuclide that does not occur in these decay trees is an error, so a slip in
            // the list is not mistaken for a member with nothing left.
            if (!found)
                throw UsageError("--only " + item + ": " + nuclide_name(key) +
                                 " is no member of this inventory");
            if (comma == std::string::npos) break;
            rest = rest.substr(comma + 1);
        }
    }
    if (auto text = args.value("top")) {
        const int top = parse_count(*text, "--top");
        std::vector<std::pair<double, int>> largest;
        for (int j = 1; j <= inventory.count; ++j) {
            if (j == inventory.fission_member) continue;
            // A member is ranked by its peak over all rows, so one that grows in late or has died
            // away by the end can still be shown. Error codes do not count; a member with nothing
            // else ranks with 0.
            double value = 0;
            for (int w = 1; w <= inventory.points; ++w)
                if (!is_error_code(inventory.at(w, j)))
                    value = std::max(value, std::fabs(inventory.at(w, j)));
            largest.push_back({value, j});
        }
        // Ties keep the table's order.
        std::stable_sort(largest.begin(), largest.end(),
                         [](const auto &a, const auto &b) { return a.first > b.first; });
        std::fill(shown.begin(), shown.end(), false);
        // Stops at whichever runs out first, so a --top larger than the inventory shows every
        // ranked member. With peaks 5, 9, 5 and --top 2 the second member is chosen, then the
        // first, because the tie keeps its order. The table itself still lists them in inventory
        // order.
        for (size_t i = 0; i < largest.size() && i < static_cast<size_t>(top); ++i)
            shown[largest[i].second] = true;
    }
    return shown;
}

} // namespace

// Runs the command in a fixed order: parents and their amounts, the reference date, then either
// the --until answer, which returns early, or the time grid, the inventory, the table, the charts
// and the spectrum. Usage mistakes are thrown as UsageError. Table and spectrum go to out, while
// charts are handed to queue_output_file.
int run_decay(const Words &words, std::ostream &out) {
    Arguments args(words,
                   {{"of", true},           {"mass", true},   {"activity", true}, {"to", true},
                    {"from", true},         {"points", true}, {"output", true},   {"add", true},
                    {"spectrum", false},    {"min", true},    {"csv", false},     {"svg", true},
                    {"spectrum-svg", true}, {"until", true},  {"quantity", true}, {"cutoff", true},
                    {"times", true},        {"date", true},   {"only", true},     {"top", true},
                    {"time-axis", true}},
                   "decay");
    if (args.positional().size() != 1)
        throw UsageError("decay takes one parent nuclide first, e.g. 'rpcalc decay Cs-137 --mass "
                         "1g --to 30y'; add more with --add NUCLIDE --mass M");
    std::vector<Parent> parents;
    // The positional nuclide must be in the list before the options are walked, because the loop
    // attaches amounts to parents.back(). Thus in Cs-137 --mass 1g --add Sr-90 --mass 0.5g the
    // first mass goes to Cs-137 and the second to Sr-90.
    parents.push_back(
        {require_nuclide(args.positional()[0]), args.positional()[0], 0, false, {}, {}});
    for (const Option &option : args.options()) {
        if (option.name == "add")
            parents.push_back({require_nuclide(option.value), option.value, 0, false, {}, {}});
        else if (option.name == "mass" || option.name == "activity")
            set_amount(parents.back(), option);
        else if (option.name == "of") {
            if (parents.back().of)
                throw UsageError("--of is given twice for " + parents.back().text);
            parents.back().of = option.value;
        }
    }
    // Waits until all options have been read, so that --of may stand before or after the
    // --activity it belongs to.
    for (Parent &parent : parents)
        settle_amount(parent);
    for (const Parent &parent : parents)
        if (!parent.amount_given)
            throw UsageError(parent.text + " needs an amount: --mass 1g or --activity 1GBq");

    // The date at which the amounts hold: the time options may then be dates.
    std::optional<double> reference;
    if (auto text = args.value("date")) {
        reference = parse_date(*text);
        if (!reference)
            throw UsageError("--date takes a date, YYYY-MM-DD (00:00 UTC) or today, not '" + *text +
                             "'");
    }

    if (auto until = args.value("until")) {
        // --until takes its own way out below and never reaches the code that reads these options,
        // so giving one is an error and not a silent loss. --date, --output and --csv remain
        // usable.
        for (const char *grid : {"to", "from", "points", "times", "spectrum", "spectrum-svg", "svg",
                                 "min", "only", "top", "time-axis"})
            if (args.has(grid))
                throw UsageError(std::string("--until finds its own times and prints no table; "
                                             "leave out --") +
                                 grid);
        std::string output = args.value("output").value_or("activity");
        // The throw stands as the last operand of the conditional, which is allowed and leaves the
        // expression an int. Mass is refused here along with unknown names, as a threshold can be
        // set on activity, dose or ingestion.
        int fraction_mode = output == "activity" ? 2
                            : output == "dose"   ? 3
                            : output == "ingestion"
                                ? 4
                                : throw UsageError("--until compares activity, dose or ingestion, "
                                                   "not --output " +
                                                   output);
        std::vector<ParentAmount> amounts;
        std::string what;
        for (const Parent &parent : parents) {
            amounts.push_back({parent.key, parent.mass_g});
            // Builds the description of the mixture, with the parents joined by plus signs. Masses
            // are shown even for parents given by activity, since settle_amount has converted
            // them.
            what += (what.empty() ? "" : " + ") + format_quantity(parent.mass_g, Dimension::Mass) +
                    " " + nuclide_name(parent.key);
        }
        // --quantity: a dose rate in that quantity, from the mixture's spectrum
        // (the default dose rate is the decay output's, soft-tissue kerma).
        if (auto text = args.value("quantity")) {
            DoseSetup setup;
            setup.quantity = parse_dose_quantity(*text);
            if (auto cutoff = args.value("cutoff")) {
                setup.cutoff_ev = parse_quantity(*cutoff, Dimension::Energy);
                if (!(setup.cutoff_ev >= 0))
                    throw UsageError("--cutoff must not be negative, e.g. --cutoff 20keV");
            }
            UntilThreshold threshold{UntilThreshold::Kind::DoseRate, 0};
            std::string_view body(*until);
            // A percentage is a fraction of the initial value and has no unit, so the general
            // parser reads it. Anything else is read as a dose rate in the units of the chosen
            // quantity, which the general parser is not told about.
            if (!body.empty() && body.back() == '%') {
                threshold = parse_until_threshold(*until);
            } else {
                threshold.value = parse_dose_rate(*until, setup.quantity);
                // Written as a negated comparison so that a NaN is refused too; a plain test for
                // <= 0 would let it through. The --cutoff checks use the same form.
                if (!(threshold.value > 0))
                    throw UsageError("--until '" + *until + "' must be greater than 0");
            }
            return print_decay_until(amounts, threshold, 3, what, args.has("csv"), out, reference,
                                     &setup);
        }
        // Reached only without --quantity. The call below passes no DoseSetup, so a cutoff would
        // have no way to take effect.
        if (args.has("cutoff"))
            throw UsageError("--cutoff goes with --quantity (a dose rate from the spectrum)");
        return print_decay_until(amounts, parse_until_threshold(*until), fraction_mode, what,
                                 args.has("csv"), out, reference);
    }
    const DecayTimes grid = read_times(args, reference);
    const std::vector<double> &times = grid.times;
    const int points = static_cast<int>(times.size());

    std::string output_name = args.value("output").value_or("activity");
    const OutputMode *mode = nullptr;
    for (const OutputMode &candidate : OUTPUT_MODES)
        if (output_name == candidate.name) mode = &candidate;
    if (mode == nullptr)
        throw UsageError("unknown --output '" + output_name +
                         "'; use mass, activity, dose or ingestion");
    DoseSetup dose;
    Dimension dimension = mode->dimension;
    // Quantity and cutoff are read in the dose mode alone. In the other modes dose keeps its
    // defaults when it is passed to decay_inventory, and giving either option is an error.
    if (mode->code == MODE_DOSE_RATE) {
        if (auto text = args.value("quantity")) dose.quantity = parse_dose_quantity(*text);
        if (auto cutoff = args.value("cutoff")) {
            dose.cutoff_ev = parse_quantity(*cutoff, Dimension::Energy);
            if (!(dose.cutoff_ev >= 0))
                throw UsageError("--cutoff must not be negative, e.g. --cutoff 10keV");
        }
        // The unit follows the quantity: exposure, for instance, is not measured in sieverts.
        // Headings, CSV names, cell scaling and the chart all take their unit from this variable,
        // so it must be settled before the columns are built.
        dimension = dose_quantity_info(dose.quantity).rate;
    } else {
        for (const char *option : {"quantity", "cutoff"})
            if (args.has(option))
                throw UsageError(std::string("--") + option +
                                 " chooses the dose rate of --output dose (or of --until)");
    }
    double min_energy = 0;
    // --spectrum-svg counts as well, because the chart draws the same filtered lines as the
    // printed table.
    if (args.has("min") && !args.has("spectrum") && !args.has("spectrum-svg"))
        throw UsageError("--min selects spectrum lines; give it with --spectrum");
    if (auto text = args.value("min")) {
        min_energy = parse_quantity(*text, Dimension::Energy);
        if (min_energy < 0) throw UsageError("--min must not be negative, e.g. --min 50keV");
    }

    std::vector<ParentAmount> amounts;
    for (const Parent &parent : parents)
        amounts.push_back({parent.key, parent.mass_g});
    // In the result, row 0 holds the nuclide codes, rows 1 to points hold the times' values,
    // column 0 holds the time in seconds and columns 1 to count hold the members. The loops below
    // therefore run from 1, while totals and the cell vectors start at 0.
    Inventory inventory = decay_inventory(amounts, times, mode->code, dose);
    const std::vector<bool> shown = chosen_members(args, inventory);

    // Columns: time, each nuclide, total.
    std::vector<Column> columns{{"time", "time_s"}};
    std::vector<std::vector<Cell>> column_data;
    std::vector<Cell> time_cells;
    for (int w = 1; w <= points; ++w) {
        double t = inventory.at(w, 0);
        time_cells.push_back(number_cell(t == 0 ? "0 s" : format_quantity(t, Dimension::Time), t));
    }
    column_data.push_back(time_cells);
    if (reference) {
        columns.push_back({"date", "date", false});
        std::vector<Cell> date_cells;
        for (int w = 1; w <= points; ++w)
            date_cells.push_back(plain_cell(format_date(*reference + inventory.at(w, 0))));
        column_data.push_back(date_cells);
    }
    // Summed over the members in the loop below, hidden ones included, so --only and --top change
    // what is listed but not the total. The fission column is kept out in each branch, since it is
    // not a member that is still present.
    std::vector<double> totals(points, 0.0);
    std::vector<Series> series;
    std::string base(base_unit(dimension));
    for (int j = 1; j <= inventory.count; ++j) {
        const std::string name = member_name(inventory, j);
        if (!shown[j]) {
            // Left out of the table, still counted in the total.
            if (j != inventory.fission_member)
                for (int w = 1; w <= points; ++w)
                    totals[w - 1] += inventory.at(w, j);
            continue;
        }
        // In mass mode this column falls through to the general code below, as a mass in grams has
        // the table's dimension and can be drawn. In the other modes it would be a number of atoms
        // among becquerels or dose rates, so it gets its own heading and number format.
        if (j == inventory.fission_member && mode->code != MODE_MASS) {
            // Fissioned atoms are a count: no unit, no total, no curve.
            columns.push_back({name + " [atoms]", name + "_atoms"});
            std::vector<Cell> cells;
            for (double atoms : inventory.fission_atoms)
                cells.push_back(
                    number_cell(atoms == 0 ? "0" : format_number(atoms, 4, true), atoms));
            column_data.push_back(cells);
            continue;
        }
        std::vector<double> values;
        Series curve{name, {}};
        for (int w = 1; w <= points; ++w) {
            double v = inventory.at(w, j);
            values.push_back(v);
            if (j != inventory.fission_member) totals[w - 1] += v;
            curve.points.push_back({inventory.at(w, 0), v});
        }
        // The chart draws each curve along the time axis.
        std::sort(curve.points.begin(), curve.points.end(),
                  [](const Point &a, const Point &b) { return a.x < b.x; });
        double largest = 0;
        for (double v : values)
            if (!is_error_code(v)) largest = std::max(largest, std::fabs(v));
        // The text heading names the unit scaled to this column, while the CSV name carries the
        // base unit, because the CSV values are not scaled. Two neighbouring columns may therefore
        // show different units in the text table.
        columns.push_back({name + " [" + std::string(fitting_unit(largest, dimension).name) + "]",
                           name + "_" + base});
        column_data.push_back(column_cells(values, dimension));
        series.push_back(curve);
    }
    double largest_total = 0;
    for (double v : totals)
        largest_total = std::max(largest_total, std::fabs(v));
    columns.push_back({"total [" + std::string(fitting_unit(largest_total, dimension).name) + "]",
                       "total_" + base});
    column_data.push_back(column_cells(totals, dimension));
    // Built from the finished totals, but added to series only when a chart is asked for. Like the
    // member curves it is sorted by time, as --times may list them in any order.
    Series total_curve{"total", {}, true};
    for (int w = 1; w <= points; ++w)
        total_curve.points.push_back({inventory.at(w, 0), totals[w - 1]});
    std::sort(total_curve.points.begin(), total_curve.points.end(),
              [](const Point &a, const Point &b) { return a.x < b.x; });

    Table table(columns);
    // Turns the columns into rows. Every column must hold one cell per time, since column[w] is
    // read for each of them.
    for (int w = 0; w < points; ++w) {
        std::vector<Cell> row;
        for (const auto &column : column_data)
            row.push_back(column[w]);
        table.add_row(row);
    }
    bool csv = args.has("csv");
    // The last row, which is not always the latest time: with --times 10d,1d it is 1 d. The
    // spectrum is taken at this time.
    double last_time = inventory.at(points, 0);
    std::string last_time_text = format_quantity(last_time, Dimension::Time);
    if (csv) {
        table.print_csv(out);
    } else {
        // The dose rate: say which quantity, which lines and which geometry.
        out << "Inventory (" << mode->words
            << (mode->code == MODE_DOSE_RATE
                    ? ": " + quantity_words(dose) +
                          ", each member's own lines, no shield, vacuum; the total is the "
                          "mixture's"
                    : std::string())
            << ") of";
        for (size_t i = 0; i < parents.size(); ++i)
            out << (i ? " +" : "") << " " << format_quantity(parents[i].mass_g, Dimension::Mass)
                << " " << nuclide_name(parents[i].key);
        out << ", " << grid.words << (reference ? " after " + format_date(*reference) : "")
            << ":\n";
        table.print_text(out);
        // Starts at the second entry to pass over the time column's place, which is always true.
        const int left_out = static_cast<int>(std::count(shown.begin() + 1, shown.end(), false));
        if (left_out > 0)
            out << left_out << (left_out == 1 ? " member" : " members")
                << " of the inventory not shown (--only, --top); the total counts every member\n";
        if (capturing_tables())
            out << "quantity: "
                << (mode->code == MODE_DOSE_RATE ? quantity_words(dose) : mode->words) << "\n";
        for (const std::string &rule : rule_words(inventory.dose_notes))
            out << rule << "\n";
    }

    // The axis is checked even when no chart is drawn, so a wrong or useless --time-axis is
    // reported and not ignored.
    const std::string axis = args.value("time-axis").value_or("log");
    if (axis != "log" && axis != "linear")
        throw UsageError("--time-axis is log or linear, not '" + axis + "'");
    if (args.has("time-axis") && !args.has("svg"))
        throw UsageError("--time-axis sets the chart's time axis; give it with --svg FILE");
    if (auto path = output_file_option(args, "svg")) {
        // The total joins the chart last, after the shown members. Members hidden by --only or
        // --top have no curve, but their share is in the total's curve.
        series.push_back(total_curve);
        const Unit &time_unit =
            fitting_unit(*std::max_element(times.begin(), times.end()), Dimension::Time);
        double largest = 0;
        for (const Series &s : series)
            for (const Point &p : s.points)
                largest = std::max(largest, p.y);
        // One unit serves all curves, as they share an axis, in contrast to the table where each
        // column picks its own. It is chosen from the highest point, which includes the total.
        const Unit &value_unit = fitting_unit(largest, dimension);
        for (Series &s : series)
            for (Point &p : s.points) {
                // The points are rescaled in place from seconds and base units to the units named
                // in the labels. This works because the table has already been printed and series
                // is not used again after the chart.
                p.x /= time_unit.factor;
                p.y /= value_unit.factor;
            }
        std::string title = "Decay inventory: " + std::string(mode->words);
        const std::string x_label =
            (reference ? "time after " + format_date(*reference) : std::string("time")) + " (" +
            std::string(time_unit.name) + ")";
        const std::string y_label =
            std::string(mode->words) + " (" + std::string(value_unit.name) + ")";
        queue_output_file(*path, axis == "linear"
                                     ? linear_log_chart(title, x_label, y_label, series)
                                     : log_log_chart(title, x_label, y_label, series));
    }

    const std::optional<std::string> spectrum_svg = output_file_option(args, "spectrum-svg");
    // Either option is enough, so --spectrum-svg alone prints the spectrum table as well. An empty
    // path tells print_spectrum that no chart is wanted. The amounts passed are the initial ones,
    // since the decay to last_time happens inside.
    if (args.has("spectrum") || spectrum_svg)
        print_spectrum(out, csv, min_energy, amounts, last_time, spectrum_svg.value_or(""),
                       last_time_text);
    return 0;
}

} // namespace rpcalc::cli
