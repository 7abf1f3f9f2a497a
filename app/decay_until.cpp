#include "decay_until.h"

#include "cli_error.h"
#include "library_errors.h"
#include "stays_below.h"
#include "table.h"
#include "units.h"

namespace rpcalc::cli {
namespace {

double total_at(const Inventory &inventory, int w) {
    double total = 0;
    for (int j = 1; j <= inventory.count; ++j) {
        double v = inventory.at(w, j);
        if (!is_error_code(v)) total += v;
    }
    return total;
}

Dimension dimension_of(int mode) {
    switch (mode) {
    case 3:
        return Dimension::DoseRate;
    case 4:
        return Dimension::Dose;
    default:
        return Dimension::Activity;
    }
}

const char *words_of(int mode) {
    switch (mode) {
    case 3:
        return "dose rate at 1 m";
    case 4:
        return "committed dose if ingested";
    default:
        return "activity";
    }
}

} // namespace

int print_decay_until(const std::vector<ParentAmount> &parents, const UntilThreshold &threshold,
                      int fraction_mode, const std::string &what, bool csv, std::ostream &out,
                      const DoseSetup *setup) {
    int mode = threshold.kind == UntilThreshold::Kind::Activity   ? 2
               : threshold.kind == UntilThreshold::Kind::DoseRate ? 3
                                                                  : fraction_mode;
    // The dose rate: every member's own, in the chosen quantity (H*(10) by
    // default), added up.
    const DoseSetup dose = setup != nullptr ? *setup : DoseSetup{};
    const bool by_quantity = mode == 3;
    double initial = total_at(decay_inventory(parents, 0, 0, 1, mode, dose), 1);
    if (threshold.kind == UntilThreshold::Kind::Fraction && !(initial > 0))
        throw UsageError(std::string("the initial ") +
                         (by_quantity ? "dose rate" : words_of(mode)) +
                         " is 0, so it has no fraction to fall to");
    // The quantity compared with the threshold: the total, or its fraction
    // of the initial total.
    double scale = threshold.kind == UntilThreshold::Kind::Fraction ? 1 / initial : 1.0;
    UntilSearch search;
    search.scan = [&](double first, double last, int points) {
        TimeSample sample;
        Inventory inventory = decay_inventory(parents, first, last, points, mode, dose);
        for (int w = 1; w <= points; ++w) {
            sample.times_s.push_back(inventory.at(w, 0));
            sample.values.push_back(total_at(inventory, w) * scale);
        }
        return sample;
    };
    search.at = [&](double t) {
        return total_at(decay_inventory(parents, 0, t, 1, mode, dose), 1) * scale;
    };
    UntilResult result = earliest_time_below(search, threshold.value);

    Dimension dimension = by_quantity ? dose_quantity_info(dose.quantity).rate : dimension_of(mode);
    const std::string quantity_text = by_quantity
                                          ? std::string(dose_quantity_info(dose.quantity).label) +
                                                " rate at 1 m (each member's own lines above " +
                                                format_quantity(dose.cutoff_ev, Dimension::Energy) +
                                                ", no shield, vacuum)"
                                          : std::string(words_of(mode));
    auto value_text = [&](double v) {
        return threshold.kind == UntilThreshold::Kind::Fraction
                   ? format_number(100 * v, 4) + " % of the initial " +
                         format_quantity(initial, dimension)
                   : format_quantity(v, dimension);
    };
    if (csv) {
        Table table({{"", "threshold"},
                     {"", "quantity", false},
                     {"", "until_s"},
                     {"", "value_at_until"},
                     {"", "peak_s"},
                     {"", "peak_value"}});
        bool found = result.status != UntilResult::Status::NotWithinHorizon;
        table.add_row({number_cell("", threshold.value),
                       plain_cell(threshold.kind == UntilThreshold::Kind::Fraction
                                      ? "fraction of initial " + quantity_text
                                      : quantity_text),
                       found ? number_cell("", result.time_s) : Cell{"", ""},
                       number_cell("", result.value), number_cell("", result.peak_s),
                       number_cell("", result.peak_value)});
        table.print_csv(out);
        return 0;
    }
    const std::string &quantity = quantity_text;
    out << "Total " << quantity << " of " << what << " (all members of its decay tree)"
        << (threshold.kind == UntilThreshold::Kind::Fraction
                ? ", as a fraction of its initial value"
                : "")
        << ":\n";
    std::string limit = value_text(threshold.value);
    switch (result.status) {
    case UntilResult::Status::AlreadyBelow:
        out << "below " << limit << " from the start (initially " << value_text(result.value)
            << ")\n";
        break;
    case UntilResult::Status::Found:
        out << "below " << limit << " from " << format_quantity(result.time_s, Dimension::Time)
            << " on (" << format_number(result.time_s, 6) << " s)\n";
        if (result.peak_s > 0)
            out << "it rises first, to " << value_text(result.peak_value) << " at about "
                << format_quantity(result.peak_s, Dimension::Time) << ", as progeny grow in\n";
        break;
    case UntilResult::Status::NotWithinHorizon:
        out << "at or above " << limit << " for longer than "
            << format_quantity(result.time_s, Dimension::Time)
            << ", the longest time searched (then " << value_text(result.value) << ")\n";
        break;
    }
    return 0;
}

} // namespace rpcalc::cli
