// Which progeny a source carries, as the options of shield, dose and info
// choose it: by default the short-lived progeny in equilibrium (descendants
// reached only through nuclides shorter-lived than both the parent and 100
// days), --progeny-limit T to move the 100 days, --age T for the real
// ingrowth of a source of that age, --no-progeny for the nuclide alone.
#pragma once

#include <string>
#include <vector>

#include "arguments.h"

namespace rpcalc::cli {

inline constexpr double DEFAULT_PROGENY_LIMIT_S = 100 * 86400.0;

struct ProgenyChoice {
    enum class Mode { Equilibrium, Age, None };
    Mode mode = Mode::Equilibrium;
    double limit_s = DEFAULT_PROGENY_LIMIT_S; // half-life limit of the members followed
    double age_s = 0;                         // Mode::Age: time since the source was pure
};

// The option definitions every command with a source takes.
std::vector<OptionDefinition> progeny_option_definitions();

// Reads --progeny-limit, --age and --no-progeny; refuses contradicting ones
// (--no-progeny with either of the others, --age with --progeny-limit).
ProgenyChoice read_progeny_choice(const Arguments &args);

// "Cs-137+" for a parent with progeny in equilibrium, the name alone when
// no member joins it or progeny are off.
std::string progeny_label(const std::string &parent, size_t members, const ProgenyChoice &choice);

// What the choice means, for outputs: "short-lived progeny in equilibrium
// (half-lives below the parent's and 100 d)", "progeny grown in over 10 y",
// "no progeny".
std::string progeny_words(const ProgenyChoice &choice);

} // namespace rpcalc::cli
