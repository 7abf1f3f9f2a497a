// The slab search of `shield --buildup FILE --target`: it finds the thickness
// of an ordinary slab, and ends at its step cap, with a usage error, for a
// slab whose attenuation per cm overflows (nothing passes any thickness above
// 0, everything passes 0, so the halving never closes on a thickness).
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli_error.h"
#include "slab.h"

using namespace rpcalc::cli;

namespace {

constexpr int LEAD_ROW = 82;

std::vector<LineResult> one_line(double energy_ev, double unshielded_sv_h) {
    LineResult r;
    r.line = {energy_ev, 1.0, LineKind::Gamma};
    r.unshielded = unshielded_sv_h;
    return {r};
}

TEST(SlabSearch, FindsTheThicknessOfALeadSlab) {
    std::vector<LineResult> lines = one_line(662e3, 1e-3);
    const std::vector<MixComponent> lead{{LEAD_ROW, 1.0}};
    const double t = thickness_for_target(lines, lead, 11.35, false, 1e-5, 100.0);
    const Totals at = attenuate(lines, lead, 11.35, t, false);
    EXPECT_LE(at.shielded, 1e-5);
    EXPECT_GT(at.shielded, 0.999 * 1e-5);
}

TEST(SlabSearch, EndsAtItsCapForASlabBeyondTheDoubleRange) {
    std::vector<LineResult> lines = one_line(59.5e3, 1e-3);
    const std::vector<MixComponent> lead{{LEAD_ROW, 1.0}};
    std::string message = "(no error)";
    try {
        thickness_for_target(lines, lead, 1e308, false, 1e-5, 100.0);
    } catch (const UsageError &e) {
        message = e.what();
    }
    EXPECT_NE(message.find("steps of the search"), std::string::npos) << message;
}

} // namespace
