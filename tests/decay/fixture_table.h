// A small hand-made nuclide table for the chain builder and solver tests, in
// the layout of the built-in one: a dense index and one row per branch.
#pragma once

#include <vector>

#include "data/nuclide_lookup.h"

namespace rpcalc::test {

struct FixtureBranch {
    int dA;
    int dZ;
    int dstate;
    double percent;
};

class FixtureTable {
  public:
    FixtureTable() : index_(data::INDEX_SIZE, -1), rows_(1, data::NuclideRecord{}) {}

    // Adds a nuclide with the given decay constant (0: stable) and branches
    // (none: one row of 0 %). Returns its head row.
    int add(int Z, int A, int state, double decay_constant_per_s,
            std::vector<FixtureBranch> branches = {}) {
        if (branches.empty()) branches.push_back({0, 0, 0, 0.0});
        const int head = static_cast<int>(rows_.size());
        for (const FixtureBranch &b : branches) {
            data::NuclideRecord r{};
            r.A = A;
            r.Z = Z;
            r.state = state;
            r.atomic_mass_u = A;
            r.decay_constant_per_s = decay_constant_per_s;
            r.mean_life_s = decay_constant_per_s > 0.0 ? 1.0 / decay_constant_per_s : 0.0;
            r.dA = b.dA;
            r.dZ = b.dZ;
            r.dstate = b.dstate;
            r.branch_percent = b.percent;
            rows_.push_back(r);
        }
        index_[data::index_position(Z, A, state)] = 10 * head + static_cast<int>(branches.size());
        return head;
    }

    // Adds the fission sink (Z 110, A 270, state 0) and returns its row.
    int add_fission_sink() {
        sink_ = add(data::FISSION_SINK_Z, data::FISSION_SINK_A, 0, 0.0);
        return sink_;
    }

    data::NuclideTableView view() const { return {index_.data(), rows_.data(), sink_}; }

  private:
    std::vector<int32_t> index_;
    std::vector<data::NuclideRecord> rows_;
    int sink_ = 0;
};

} // namespace rpcalc::test
