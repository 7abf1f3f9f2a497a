#include "equilibrium.h"

#include <cmath>

#include "decay_branches.h"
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
    // The daughters of the data's branches, not of the mode codes.
    for (const DecayBranch &branch : decay_branches(mother)) {
        if (branch.fission || !library_knows(branch.daughter)) continue;
        const NuclideKey &daughter = branch.daughter;
        double half_life = HALFLIFE(daughter.Z, daughter.A, daughter.state);
        if (!(half_life > 0)) continue; // stable, or no answer
        double lambda = std::log(2.0) / half_life;
        if (!(lambda > parent_lambda)) continue; // no equilibrium with the parent
        double activity = branch.fraction * lambda / (lambda - parent_lambda) * mother_activity;
        add(sources, daughter, activity);
        follow(sources, daughter, activity, parent_lambda, depth + 1);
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
