/*
 * Turns three command-line options into one ProgenyChoice and puts that choice back into words.
 * Contradicting pairs are refused before a value is parsed, so at most one option shapes the
 * result. With none given, the struct's defaults stand.
 */
#include "progeny_choice.h"

#include "cli_error.h"
#include "units.h"

namespace rpcalc::cli {

std::vector<OptionDefinition> progeny_option_definitions() {
    return {{"progeny-limit", true}, {"age", true}, {"no-progeny", false}};
}

ProgenyChoice read_progeny_choice(const Arguments &args) {
    ProgenyChoice choice;
    bool none = args.has("no-progeny");
    auto limit = args.value("progeny-limit");
    auto age = args.value("age");
    if (none && (limit || age))
        throw UsageError("--no-progeny leaves the progeny out; it cannot go with " +
                         std::string(limit ? "--progeny-limit" : "--age"));
    if (limit && age)
        throw UsageError("--age follows the real ingrowth of every descendant, so "
                         "--progeny-limit has no meaning with it; give one of them");
    if (none) {
        choice.mode = ProgenyChoice::Mode::None;
    } else if (age) {
        choice.mode = ProgenyChoice::Mode::Age;
        choice.age_s = parse_quantity(*age, Dimension::Time);
        // Written as a negated comparison so that NaN is refused as well. An age of 0 passes.
        if (!(choice.age_s >= 0)) throw UsageError("--age must not be negative, e.g. --age 10y");
    } else if (limit) {
        // The mode stays Equilibrium here; this option moves the half-life limit and nothing else.
        choice.limit_s = parse_quantity(*limit, Dimension::Time);
        if (!(choice.limit_s > 0))
            throw UsageError("--progeny-limit must be greater than 0, e.g. --progeny-limit 1y");
    }
    return choice;
}

std::string progeny_label(const std::string &parent, size_t members, const ProgenyChoice &choice) {
    // The count includes the parent, so 1 means that no progeny joined it. Two members give
    // "Cs-137+", in Age mode too.
    if (choice.mode == ProgenyChoice::Mode::None || members <= 1) return parent;
    return parent + "+";
}

std::string progeny_words(const ProgenyChoice &choice) {
    switch (choice.mode) {
    case ProgenyChoice::Mode::None:
        return "no progeny";
    case ProgenyChoice::Mode::Age:
        return "progeny grown in over " + format_quantity(choice.age_s, Dimension::Time);
    case ProgenyChoice::Mode::Equilibrium:
        // Leaves the switch for the return below it, which also ends the function for a mode
        // without a case.
        break;
    }
    return "short-lived progeny in equilibrium (members with half-lives below the parent's and " +
           format_quantity(choice.limit_s, Dimension::Time) + ")";
}

} // namespace rpcalc::cli
