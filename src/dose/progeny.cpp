#include "dose/progeny.h"

#include <cmath>

#include "data/nuclide_lookup.h"

namespace rpcalc::dose {
namespace {

using core::Status;

constexpr double PERCENT = 0.01;
// Deepest path followed; the longest short-lived run in the tables (the
// thorium and actinium series) is about ten generations.
constexpr int MAX_DEPTH = 32;

bool is_head_row(int row) {
    if (row < 1 || row >= data::FISSION_SINK) return false;
    const data::NuclideRecord &r = data::record(row);
    return data::find_row(r.Z, r.A, r.state) == row;
}

double half_life_s(const data::NuclideRecord &r) {
    return r.mean_life_s * std::log(2.0);
}

// Head row of the daughter of one branch row, or 0 (fission, missing daughter).
int daughter_of(const data::NuclideRecord &nuclide, const data::NuclideRecord &branch) {
    if (nuclide.Z + branch.dZ >= data::FISSION_DZ) return 0;
    return data::find_row(nuclide.Z + branch.dZ, nuclide.A + branch.dA,
                          nuclide.state + branch.dstate);
}

// Adds ratio to the entry of row, appending it when new; false when full.
bool add_share(PhotonSource &source, int row, double ratio) {
    for (int i = 0; i < source.nuclide_count; ++i) {
        if (source.nuclides[i].row == row) {
            source.nuclides[i].activity_ratio += ratio;
            return true;
        }
    }
    if (source.nuclide_count == MAX_SOURCE_NUCLIDES) return false;
    source.nuclides[source.nuclide_count++] = {row, ratio};
    return true;
}

struct Step {
    int row;      // nuclide on the path
    int next;     // next branch row of it to follow
    double ratio; // its activity per unit activity of the parent along this path
};

} // namespace

core::Result<int> parent_only(int parent_row, PhotonSource &source) {
    if (!is_head_row(parent_row)) return core::failure<int>(Status::unknown_nuclide);
    source.nuclide_count = 1;
    source.nuclides[0] = {parent_row, 1.0};
    return core::success(1);
}

core::Result<int> select_progeny(int parent_row, double limit_s, PhotonSource &source) {
    if (!(limit_s >= 0)) return core::failure<int>(Status::bad_progeny_limit);
    const core::Result<int> n = parent_only(parent_row, source);
    if (!n.ok()) return n;
    const data::NuclideRecord &parent = data::record(parent_row);
    if (parent.mean_life_s == 0.0) return core::success(1);
    const double parent_half_life = half_life_s(parent);
    const double lambda_p = parent.decay_constant_per_s;
    // Depth-first walk over the paths of qualifying nuclides; each path's
    // activity ratio is the product of b * lambda / (lambda - lambda_parent).
    Step path[MAX_DEPTH];
    int depth = 0;
    path[0] = {parent_row, parent_row, 1.0};
    while (depth >= 0) {
        Step &top = path[depth];
        const data::NuclideRecord &nuclide = data::record(top.row);
        const int entry = data::index_entry(nuclide.Z, nuclide.A, nuclide.state);
        const int end = data::head_row_of(entry) + data::row_count_of(entry);
        if (nuclide.mean_life_s == 0.0 || top.next >= end) {
            --depth;
            continue;
        }
        const data::NuclideRecord &branch = data::record(top.next++);
        const int d = daughter_of(nuclide, branch);
        if (d == 0 || branch.branch_percent <= 0) continue;
        const data::NuclideRecord &daughter = data::record(d);
        const double t = half_life_s(daughter);
        if (daughter.mean_life_s == 0.0 || !(t < parent_half_life) || !(t < limit_s)) continue;
        const double lambda = daughter.decay_constant_per_s;
        const double ratio =
            top.ratio * branch.branch_percent * PERCENT * lambda / (lambda - lambda_p);
        if (!add_share(source, d, ratio)) return core::failure<int>(Status::list_too_long);
        if (depth + 1 == MAX_DEPTH) return core::failure<int>(Status::list_too_long);
        path[++depth] = {d, d, ratio};
    }
    return core::success(source.nuclide_count);
}

} // namespace rpcalc::dose
