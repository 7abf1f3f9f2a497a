/*
 * Finds when the decaying mixture's total drops below a threshold and prints the answer as CSV or
 * as text, with the table also captured when that is switched on. print_decay_until settles which
 * total is meant, then search hands the parents to the library in grams and turns failures into
 * exceptions. One result feeds both the table row and the sentences. Its values are absolute even
 * for a fraction threshold, so they are scaled to the initial total only for output.
 */
#include "decay_until.h"

#include <vector>

#include "calendar_dates.h"
#include "cli_error.h"
#include "json_capture.h"
#include "library_errors.h"
#include "rpcalc_api.h"
#include "table.h"
#include "units.h"

namespace rpcalc::cli {
namespace {

// Dose rate has no case here or in words_of and would come out as activity, so callers must test
// for that kind first; print_decay_until takes its dimension from the chosen quantity instead.
Dimension dimension_of(int32_t kind) {
    switch (kind) {
    case RPCALC_THRESHOLD_MASS:
        return Dimension::Mass;
    case RPCALC_THRESHOLD_INGESTION_DOSE:
        return Dimension::Dose;
    default:
        return Dimension::Activity;
    }
}

const char *words_of(int32_t kind) {
    switch (kind) {
    case RPCALC_THRESHOLD_MASS:
        return "radioactive mass";
    case RPCALC_THRESHOLD_INGESTION_DOSE:
        return "committed dose if ingested";
    default:
        return "activity";
    }
}

// The search of the library (rpcalc_time_below) over the parents' mixture.
rpcalc_below_result search(const std::vector<ParentAmount> &parents, int32_t kind, double threshold,
                           bool relative, const DoseSetup &dose) {
    std::vector<rpcalc_amount> initial;
    for (const ParentAmount &p : parents)
        initial.push_back({{p.key.Z, p.key.A, p.key.state}, RPCALC_UNIT_GRAMS, p.mass_g});
    // The defaults go in first so that fields not set here keep the library's values. Only the
    // quantity and the cut-off come from the setup; its beam, air and buildup choices play no
    // part, in line with the "no shield, vacuum" of the printed heading.
    rpcalc_dose_options options;
    rpcalc_dose_options_default(&options);
    // The plain cast needs the quantity's enumerators to have the same numbers as the library's
    // codes.
    options.quantity = static_cast<int32_t>(dose.quantity);
    options.cutoff_ev = dose.cutoff_ev;
    // Scratch memory for the library: it states the size, this vector owns the bytes, and they
    // must outlive the call below.
    std::vector<unsigned char> workspace(rpcalc_workspace_size());
    rpcalc_below_result result{};
    const rpcalc_status status = rpcalc_time_below(initial.data(), initial.size(), kind, threshold,
                                                   relative ? RPCALC_BELOW_RELATIVE : 0, &options,
                                                   workspace.data(), workspace.size(), &result);
    // In a relative search this status is reported as a usage error about a zero starting total;
    // with an absolute threshold it goes on to the LibraryError below.
    if (status == RPCALC_ERROR_BAD_THRESHOLD && relative)
        throw UsageError(std::string("the initial ") +
                         (kind == RPCALC_THRESHOLD_DOSE_RATE ? "dose rate" : words_of(kind)) +
                         " is 0, so it has no fraction to fall to");
    if (status != RPCALC_OK)
        throw LibraryError(std::string("rpcalc_time_below: ") + rpcalc_strerror(status) +
                               " (code " + std::to_string(static_cast<int>(status)) + ")",
                           static_cast<int>(status));
    return result;
}

std::string member_name(const rpcalc_member &member) {
    if (member.kind == RPCALC_MEMBER_FISSION) return "the fissioned atoms";
    return nuclide_name({member.nuclide.z, member.nuclide.a, member.nuclide.state});
}

} // namespace

int print_decay_until(const std::vector<ParentAmount> &parents, const UntilThreshold &threshold,
                      int fraction_mode, const std::string &what, bool csv, std::ostream &out,
                      const std::optional<double> &reference, const DoseSetup *setup) {
    // A fraction does not say which total it refers to, so fraction_mode picks it: 3 gives the
    // dose rate, 4 the ingestion dose and any other value the activity. The other threshold kinds
    // ignore fraction_mode.
    const int32_t kind = threshold.kind == UntilThreshold::Kind::Activity
                             ? RPCALC_THRESHOLD_ACTIVITY
                         : threshold.kind == UntilThreshold::Kind::Mass ? RPCALC_THRESHOLD_MASS
                         : threshold.kind == UntilThreshold::Kind::DoseRate
                             ? RPCALC_THRESHOLD_DOSE_RATE
                             : (fraction_mode == 3   ? RPCALC_THRESHOLD_DOSE_RATE
                                : fraction_mode == 4 ? RPCALC_THRESHOLD_INGESTION_DOSE
                                                     : RPCALC_THRESHOLD_ACTIVITY);
    // The dose rate: every member's own, in the chosen quantity (H*(10) by
    // default), added up by the library.
    const DoseSetup dose = setup != nullptr ? *setup : DoseSetup{};
    const bool fraction = threshold.kind == UntilThreshold::Kind::Fraction;
    const rpcalc_below_result result = search(parents, kind, threshold.value, fraction, dose);
    const bool by_quantity = kind == RPCALC_THRESHOLD_DOSE_RATE;

    Dimension dimension = by_quantity ? dose_quantity_info(dose.quantity).rate : dimension_of(kind);
    const std::string quantity_text = by_quantity
                                          ? std::string(dose_quantity_info(dose.quantity).label) +
                                                " rate at 1 m (each member's own lines above " +
                                                format_quantity(dose.cutoff_ev, Dimension::Energy) +
                                                ", no shield, vacuum)"
                                          : std::string(words_of(kind));
    // Values as the user gave the threshold: a fraction of the initial total.
    const double scale = fraction ? 1 / result.initial_value : 1.0;
    // Takes v in absolute units. With an initial total of 2e6 Bq and v = 5e5, scale is 5e-7 and
    // the text says 25 % of the initial total; the table multiplies by scale alone and holds 0.25.
    auto value_text = [&](double v) {
        return fraction ? format_number(100 * v * scale, 4) + " % of the initial " +
                              format_quantity(result.initial_value, dimension)
                        : format_quantity(v, dimension);
    };
    const bool has_keeper = result.keeper_value > 0;
    // When the threshold is not reached, time_s is the longest time searched and not an answer, so
    // the time and date cells stay empty.
    const bool found = result.outcome != RPCALC_BELOW_NOT_REACHED;
    // The answer as one row: the CSV output, and the table of --json.
    std::vector<Column> columns{{"", "threshold"}, {"", "quantity", false}, {"", "until_s"}};
    if (reference) columns.push_back({"", "until_date", false});
    for (Column column : std::vector<Column>{{"", "value_at_until"},
                                             {"", "peak_s"},
                                             {"", "peak_value"},
                                             {"", "last_above", false},
                                             {"", "last_above_value"}})
        columns.push_back(column);
    Table table(columns);
    // The cells must follow the order of the columns, with the date cell added under the same
    // condition as its column.
    std::vector<Cell> row{
        number_cell("", threshold.value),
        plain_cell(fraction ? "fraction of initial " + quantity_text : quantity_text),
        found ? number_cell("", result.time_s) : Cell{"", ""}};
    if (reference) row.push_back(plain_cell(found ? format_date(*reference + result.time_s) : ""));
    for (Cell cell : {number_cell("", result.value * scale), number_cell("", result.peak_time_s),
                      number_cell("", result.peak_value * scale),
                      plain_cell(has_keeper ? member_name(result.keeper) : ""),
                      has_keeper ? number_cell("", result.keeper_value * scale) : Cell{"", ""}})
        row.push_back(cell);
    table.add_row(row);
    if (csv) {
        table.print_csv(out);
        return 0;
    }
    // Capturing does not end the function: the text below is still written to out.
    if (capturing_tables()) {
        out << "quantity: " << (fraction ? "fraction of the initial " : "") << quantity_text
            << "\n";
        capture_table(table);
    }
    out << "Total " << quantity_text << " of " << what << " (all members of its decay tree)"
        << (fraction ? ", as a fraction of its initial value" : "") << ":\n";
    const std::string limit = value_text(result.threshold);
    switch (result.outcome) {
    case RPCALC_BELOW_FROM_START:
        out << "below " << limit << " from the start (initially " << value_text(result.value)
            << ")\n";
        break;
    case RPCALC_BELOW_FOUND:
        out << "below " << limit << " from " << format_quantity(result.time_s, Dimension::Time)
            << " on (" << format_number(result.time_s, 6) << " s)\n";
        if (reference)
            out << "date: " << format_date(*reference + result.time_s) << ", "
                << format_quantity(result.time_s, Dimension::Time) << " after "
                << format_date(*reference) << "\n";
        // A peak at time 0 is the starting value itself, so there is no rise to report.
        if (result.peak_time_s > 0)
            out << "it rises first, to " << value_text(result.peak_value) << " at about "
                << format_quantity(result.peak_time_s, Dimension::Time) << ", as progeny grow in\n";
        if (has_keeper)
            out << "the last above it: " << member_name(result.keeper) << " ("
                << value_text(result.keeper_value) << " of it then)\n";
        break;
    // Here time_s is the limit of the search. Not getting below the threshold still counts as an
    // answer, so the exit status stays 0.
    default:
        out << "at or above " << limit << " for longer than "
            << format_quantity(result.time_s, Dimension::Time)
            << ", the longest time searched (then " << value_text(result.value) << ")\n";
        if (has_keeper) out << "kept above it by " << member_name(result.keeper) << "\n";
        break;
    }
    return 0;
}

} // namespace rpcalc::cli
