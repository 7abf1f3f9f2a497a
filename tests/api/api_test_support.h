// Helpers of the tests of the stateless interface: a workspace, and decay and
// spectrum calls that size their outputs by asking first.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "rpcalc_api.h"

namespace rpcalc::testing {

// Wraps the library's calls that write into caller-owned arrays so that tests get vectors back.
// decay and spectrum each make a workspace of the size the library asks for, call once with null
// outputs to learn the count, size the vectors and call again to fill them. An error in the first
// call is returned in status with the vectors still empty, so tests check status before they
// index.
class Workspace {
  public:
    Workspace() : bytes_(rpcalc_workspace_size()) {}
    void *data() { return bytes_.data(); }
    size_t size() const { return bytes_.size(); }

  private:
    std::vector<unsigned char> bytes_;
};

struct DecayResult {
    rpcalc_status status = RPCALC_OK;
    std::vector<rpcalc_member> members;
    std::vector<rpcalc_quantities> cells; // [member * times + time]
    size_t times = 0;

    // Cells are stored member by member: with 2 times, member 1 at time 1 is cell 1 * 2 + 1 = 3.
    // Neither index is checked.
    const rpcalc_quantities &at(size_t member, size_t time) const {
        return cells[member * times + time];
    }
    // Index of a nuclide among the members, or -1.
    int find(rpcalc_nuclide key) const {
        for (size_t m = 0; m < members.size(); ++m)
            if (members[m].kind == RPCALC_MEMBER_NUCLIDE && members[m].nuclide.z == key.z &&
                members[m].nuclide.a == key.a && members[m].nuclide.state == key.state)
                return static_cast<int>(m);
        return -1;
    }
    int fission() const {
        for (size_t m = 0; m < members.size(); ++m)
            if (members[m].kind == RPCALC_MEMBER_FISSION) return static_cast<int>(m);
        return -1;
    }
};

inline DecayResult decay(const std::vector<rpcalc_amount> &initial,
                         const std::vector<double> &times, double floor_ev = 0.0) {
    Workspace ws;
    DecayResult r;
    r.times = times.size();
    size_t needed = 0;
    r.status = rpcalc_decay(initial.data(), initial.size(), times.data(), times.size(), floor_ev,
                            ws.data(), ws.size(), nullptr, 0, &needed, nullptr, 0);
    // The sizing call normally ends in the capacity error; OK means that nothing needed room. Any
    // other status is a real failure and goes to the caller.
    if (r.status != RPCALC_ERROR_CAPACITY && r.status != RPCALC_OK) return r;
    r.members.resize(needed);
    r.cells.resize(needed * times.size());
    size_t count = 0;
    r.status = rpcalc_decay(initial.data(), initial.size(), times.data(), times.size(), floor_ev,
                            ws.data(), ws.size(), r.members.data(), r.members.size(), &count,
                            r.cells.data(), r.cells.size());
    EXPECT_EQ(count, needed);
    return r;
}

struct SpectrumResult {
    rpcalc_status status = RPCALC_OK;
    std::vector<rpcalc_photon_line> lines;
    // Stays -1 unless the second call writes it, which tells a failure from a true total of 0.
    double total_bq = -1;
};

inline SpectrumResult spectrum(const std::vector<rpcalc_amount> &initial, double time_s,
                               double floor_ev = 0.0, int32_t flags = RPCALC_LINES_ALL) {
    Workspace ws;
    SpectrumResult r;
    size_t needed = 0;
    r.status = rpcalc_spectrum(initial.data(), initial.size(), time_s, floor_ev, flags, ws.data(),
                               ws.size(), nullptr, 0, &needed, nullptr);
    if (r.status != RPCALC_ERROR_CAPACITY && r.status != RPCALC_OK) return r;
    r.lines.resize(needed);
    size_t count = 0;
    // Made even when needed is 0, since only this call asks for the total activity.
    r.status = rpcalc_spectrum(initial.data(), initial.size(), time_s, floor_ev, flags, ws.data(),
                               ws.size(), r.lines.data(), r.lines.size(), &count, &r.total_bq);
    EXPECT_EQ(count, needed);
    return r;
}

inline rpcalc_amount grams(rpcalc_nuclide key, double g) {
    return {key, RPCALC_UNIT_GRAMS, g};
}

} // namespace rpcalc::testing
