#include "equilibrium.h"

#include <cmath>

#include "decay_modes.h"
#include "library_errors.h"
#include "nuclide_lookup.h"
#include "rpcalc.h"

namespace rpcalc::cli {
namespace {

// Deep enough for the natural series; each level is a shorter-lived member.
constexpr int MAX_DEPTH = 30;

void add(std::vector<Source> &sources, const NuclideKey &key, double activity) {
    for (Source &s : sources)
        if (s.key.Z == key.Z && s.key.A == key.A && s.key.state == key.state) {
            s.activity_bq += activity;
            return;
        }
    sources.push_back({key, activity});
}

void follow(std::vector<Source> &sources, const NuclideKey &mother, double mother_activity,
            double parent_lambda, int depth) {
    if (depth > MAX_DEPTH || mother_activity <= 0) return;
    int codes[8] = {};
    double percents[8] = {};
    int n = GETDECAYMODE(codes, percents, mother.Z, mother.A, mother.state);
    for (int i = 1; i <= n; ++i) {
        auto daughter = decay_mode_daughter(codes[i], mother);
        if (!daughter || !library_knows(*daughter)) continue;
        double half_life = HALFLIFE(daughter->Z, daughter->A, daughter->state);
        if (!(half_life > 0)) continue; // stable, or no answer
        double lambda = std::log(2.0) / half_life;
        if (!(lambda > parent_lambda)) continue; // no equilibrium with the parent
        double activity = percents[i] / 100 * lambda / (lambda - parent_lambda) * mother_activity;
        add(sources, *daughter, activity);
        follow(sources, *daughter, activity, parent_lambda, depth + 1);
    }
}

} // namespace

std::vector<Source> equilibrium_sources(const NuclideKey &parent, double activity_bq) {
    std::vector<Source> sources{{parent, activity_bq}};
    double half_life = check_result("HALFLIFE", HALFLIFE(parent.Z, parent.A, parent.state));
    if (half_life <= 0) return sources;
    follow(sources, parent, activity_bq, std::log(2.0) / half_life, 1);
    return sources;
}

} // namespace rpcalc::cli
