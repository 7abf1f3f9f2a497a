/*
 * Turns the command's options, read in the order typed, into a list of nuclides with their
 * activities. An --add closes the nuclide before it and opens the next, so each amount belongs to
 * the nuclide named last. A mass becomes Bq at once, while the text of an activity waits until the
 * nuclide is closed. Checks across the whole list come after the last nuclide is settled.
 */
#include "source_amounts.h"

#include "activity_amount.h"
#include "cli_error.h"
#include "library_errors.h"
#include "nuclide_lookup.h"
#include "rpcalc.h"
#include "units.h"

namespace rpcalc::cli {

std::vector<Source> read_source_amounts(const Arguments &args, const std::string &command,
                                        bool in_body) {
    // The two lists grow in step, entry for entry. Their last entries are the nuclide being read,
    // so options before the first --add go to the positional one.
    std::vector<Source> given{{require_nuclide(args.positional()[0]), 0.0}};
    std::vector<bool> amount_given{false};
    // An --activity is read once its nuclide's options are all known: a
    // concentration takes the --of that may follow it.
    std::optional<std::string> activity, of;
    // Works on the last entry, so it has to run before the next nuclide is pushed and once more
    // after the loop.
    auto settle = [&] {
        Source &source = given.back();
        const std::string name = nuclide_name(source.key);
        if (of && !activity)
            throw UsageError("--of " + *of + " goes with a concentration of " + name +
                             ", e.g. --activity 5Bq/g --of 2kg");
        if (activity) {
            const ActivityAmount amount =
                in_body ? activity_in_body(*activity, of, name)
                        : ActivityAmount{activity_of(*activity, of, name), ActivityBasis::total};
            source.activity_bq = amount.value;
            source.basis = amount.basis;
            // Written as a negation so that a NaN is refused too.
            if (!(source.activity_bq > 0))
                throw UsageError("the activity of " + name + " must be greater than 0");
        }
        activity.reset();
        of.reset();
    };
    for (const Option &option : args.options()) {
        if (option.name == "add") {
            settle();
            given.push_back({require_nuclide(option.value), 0.0});
            amount_given.push_back(false);
            continue;
        }
        if (option.name == "of") {
            if (of) throw UsageError("--of is given twice for one nuclide");
            of = option.value;
            continue;
        }
        if (option.name != "activity" && option.name != "mass") continue;
        Source &source = given.back();
        std::string name = nuclide_name(source.key);
        if (amount_given.back())
            throw UsageError(name + " has more than one --activity/--mass; give one");
        amount_given.back() = true;
        if (option.name == "activity") {
            activity = option.value;
            continue;
        } else {
            double mass = parse_quantity(option.value, Dimension::Mass);
            const NuclideKey &k = source.key;
            source.activity_bq = check_result("GETBEQ", GETBEQ(k.Z, k.A, k.state, mass));
            // Zero Bq from a positive mass means a stable nuclide; a zero mass falls through to
            // the general check below.
            if (source.activity_bq == 0 && mass > 0)
                throw UsageError(name + " does not decay, so it gives no dose rate");
        }
        if (source.activity_bq <= 0)
            throw UsageError("the activity of " + name + " must be greater than 0");
    }
    settle();
    for (size_t i = 0; i < given.size(); ++i)
        if (!amount_given[i])
            throw UsageError(command + " needs the amount of " + nuclide_name(given[i].key) +
                             " as --activity 1GBq or as --mass 1ug");
    // A mass counts as a total, so 5Bq/g for one nuclide and --mass 1ug for another are refused.
    for (const Source &source : given)
        if (source.basis != given[0].basis)
            throw UsageError("the nuclides of a source body are given alike: all as activities "
                             "or all per the same unit of the body (e.g. --activity 5Bq/g for "
                             "each); " +
                             nuclide_name(source.key) + " is not given as " +
                             nuclide_name(given[0].key) + " is");
    return given;
}

} // namespace rpcalc::cli
