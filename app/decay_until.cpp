/*
 * Finds when the total of a decaying mixture drops below a threshold for good, and prints the
 * answer as a CSV row or as sentences. The total comes from one of two sources: the decay
 * inventory summed over its members, or, for a dose rate with a dose setup, the mixture's spectrum
 * put through the dose function. Two callbacks hide that choice from earliest_time_below: one
 * samples a range of times, the other a single time. Both apply the same scale, so the search sees
 * values in the threshold's own terms.
 */
#include "decay_until.h"

#include "cli_error.h"
#include "library_errors.h"
#include "stays_below.h"
#include "table.h"
#include "units.h"

namespace rpcalc::cli {
namespace {

// Sums the member columns of row w, which start at 1 because column 0 holds the time. A member
// whose value is an error code is left out, so it counts as zero instead of distorting the sum.
double total_at(const Inventory &inventory, int w) {
    double total = 0;
    for (int j = 1; j <= inventory.count; ++j) {
        double v = inventory.at(w, j);
        if (!is_error_code(v)) total += v;
    }
    return total;
}

// Mode 2 and any other value fall through to activity, here and in words_of; the two switches must
// stay in step, or a figure would be printed with the wrong unit.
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
        return "dose rate at 1 m (soft-tissue kerma of the dose-rate exports, every line, "
               "vacuum)";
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
    // An activity or dose-rate threshold fixes the mode by itself; fraction_mode matters only when
    // the threshold is a fraction.
    int mode = threshold.kind == UntilThreshold::Kind::Activity   ? 2
               : threshold.kind == UntilThreshold::Kind::DoseRate ? 3
                                                                  : fraction_mode;
    // The dose rate in a chosen quantity: the mixture's lines at the time,
    // through the library's dose function at 1 m.
    auto quantity_rate = [&](double t) {
        double total_activity = 0;
        std::vector<std::pair<double, double>> lines;
        for (const SpectrumLine &line :
             mixture_spectrum(parents, t, setup->cutoff_ev, total_activity))
            lines.push_back({line.energy_ev, line.per_s});
        // The distance is given in centimetres, so 100.0 is the 1 m named in the output.
        return lines_dose_rate(lines, 100.0, *setup).rate;
    };
    // quantity_rate dereferences setup without a check, so each call to it must stay behind this
    // flag. A fraction threshold with fraction_mode 3 takes this path too.
    const bool by_quantity = setup != nullptr && mode == 3;
    double initial =
        by_quantity ? quantity_rate(0.0) : total_at(decay_inventory(parents, 0, 0, 1, mode), 1);
    // Must come before the division by initial below. Written as a negation so that NaN is refused
    // along with zero.
    if (threshold.kind == UntilThreshold::Kind::Fraction && !(initial > 0))
        throw UsageError(std::string("the initial ") +
                         (by_quantity ? "dose rate" : words_of(mode)) +
                         " is 0, so it has no fraction to fall to");
    // The quantity compared with the threshold: the total, or its fraction
    // of the initial total.
    double scale = threshold.kind == UntilThreshold::Kind::Fraction ? 1 / initial : 1.0;
    // With a fraction threshold of 0.1 and an initial total of 200, scale is 0.005, so a later
    // total of 20 becomes 0.1 and sits exactly at the threshold. For the other kinds scale is 1
    // and the values stay in base units.
    UntilSearch search;
    search.scan = [&](double first, double last, int points) {
        TimeSample sample;
        if (by_quantity) {
            // The spectrum is worked out afresh for each grid time, whereas the inventory path
            // below gets all its points from one call.
            for (double t : time_grid(first, last, points)) {
                sample.times_s.push_back(t);
                sample.values.push_back(quantity_rate(t) * scale);
            }
            return sample;
        }
        Inventory inventory = decay_inventory(parents, first, last, points, mode);
        // Inventory rows count from 1, and the times are read back from column 0 so that each
        // value is paired with the time it was computed for.
        for (int w = 1; w <= points; ++w) {
            sample.times_s.push_back(inventory.at(w, 0));
            sample.values.push_back(total_at(inventory, w) * scale);
        }
        return sample;
    };
    search.at = [&](double t) {
        if (by_quantity) return quantity_rate(t) * scale;
        return total_at(decay_inventory(parents, 0, t, 1, mode), 1) * scale;
    };
    UntilResult result = earliest_time_below(search, threshold.value);

    Dimension dimension =
        by_quantity ? dose_quantity_info(setup->quantity).rate : dimension_of(mode);
    const std::string quantity_text =
        by_quantity
            ? std::string(dose_quantity_info(setup->quantity).label) +
                  " rate at 1 m (lines above " +
                  format_quantity(setup->cutoff_ev, Dimension::Energy) + ", no shield, vacuum)"
            : std::string(words_of(mode));
    // For a fraction v is a ratio, so 0.25 prints as 25 % of the initial value; it can exceed 1
    // while progeny grow in.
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
        // A total that is below from the start counts as found. Otherwise until_s is left empty,
        // while the value and peak columns are filled in every case, as ratios when the threshold
        // is a fraction.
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
    // Here time_s is the end of the searched range and not a crossing, which is why the CSV leaves
    // until_s blank for this status.
    case UntilResult::Status::NotWithinHorizon:
        out << "at or above " << limit << " for longer than "
            << format_quantity(result.time_s, Dimension::Time)
            << ", the longest time searched (then " << value_text(result.value) << ")\n";
        break;
    }
    return 0;
}

} // namespace rpcalc::cli
