// Fuzz target: the scene functions with any bodies, materials, activities,
// units, dose points, options and photon lines: every status is one the
// header lists, a refusal writes no dose, and every result written has
// finite, non-negative rates with the uncollided part at most the total, an
// error estimate of at least 0, evaluations within the budget and a
// converged flag that agrees with the status.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "rpcalc_api.h"

namespace {

using namespace rpcalc::fuzz;

// A 0 here makes consume_body fill the parts list. Any other entry leaves the part count and the
// parts zeroed.
constexpr int32_t MATERIALS[] = {0, 1, 8, 26, 82, 122, 132, 201, 204, 999, -1};

// Half of the draws stay finite and within 300 of the origin, so that bodies and dose points often
// lie near each other.
double coordinate(FuzzedDataProvider &in) {
    return in.ConsumeBool() ? consume_finite(in, -300, 300) : consume_double(in, -1e3, 1e3);
}

double length(FuzzedDataProvider &in) {
    return in.ConsumeBool() ? consume_finite(in, 0, 100) : consume_double(in, -10, 1e3);
}

// The body starts zeroed, so a field not drawn below is 0. The order of the draws decides how
// input bytes map to fields, so changing it gives saved inputs another meaning.
rpcalc_body consume_body(FuzzedDataProvider &in) {
    rpcalc_body b{};
    b.shape = in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(0, 7) : consume_int(in);
    b.axis = in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(0, 2) : consume_int(in);
    for (int k = 0; k < 3; ++k) {
        b.a[k] = coordinate(in);
        // Half of the time b is a plus a length, which mostly keeps the two in order: a = -20 and
        // a length of 35 give b = 15. The independent draw can also reverse them.
        b.b[k] = in.ConsumeBool() ? b.a[k] + length(in) : coordinate(in);
    }
    b.radius_cm = length(in);
    b.inner_radius_cm = in.ConsumeBool() ? 0.0 : length(in);
    // One value in ten asks for an infinite length.
    b.length_cm = in.ConsumeIntegralInRange<int>(0, 9) == 0 ? HUGE_VAL : length(in);
    b.material = in.PickValueInArray(MATERIALS);
    b.buildup_medium = in.ConsumeBool() ? -1 : in.ConsumeIntegralInRange<int32_t>(-3, 30);
    b.density_g_cm3 = in.ConsumeBool() ? -1.0 : consume_double(in, -1, 20);
    if (b.material == 0) {
        b.part_count = in.ConsumeIntegralInRange<int32_t>(-1, 17);
        // Every slot is filled whatever part_count says, so the count and the contents vary
        // independently.
        for (int k = 0; k < RPCALC_MAX_MATERIAL_PARTS; ++k)
            b.parts[k] = {in.ConsumeIntegralInRange<int32_t>(-1, 160), 0, consume_finite(in, 0, 1)};
    }
    return b;
}

// A status added to the header needs a case here too, or the checks in check_scene will fail on
// it.
bool listed(rpcalc_status s) {
    switch (s) {
    case RPCALC_OK:
    case RPCALC_ERROR_NOT_CONVERGED:
    case RPCALC_ERROR_NULL_ARGUMENT:
    case RPCALC_ERROR_UNKNOWN_NUCLIDE:
    case RPCALC_ERROR_BAD_AMOUNT:
    case RPCALC_ERROR_UNKNOWN_MATERIAL:
    case RPCALC_ERROR_UNKNOWN_MEDIUM:
    case RPCALC_ERROR_BAD_OPTIONS:
    case RPCALC_ERROR_BAD_BODY:
    case RPCALC_ERROR_BAD_BODY_MATERIAL:
    case RPCALC_ERROR_BODIES_OVERLAP:
    case RPCALC_ERROR_BAD_ACTIVITY_UNIT:
    case RPCALC_ERROR_BAD_DOSE_POINT:
    case RPCALC_ERROR_BAD_SCENE_OPTIONS:
    case RPCALC_ERROR_WORKSPACE:
    case RPCALC_ERROR_TOO_LARGE:
    case RPCALC_ERROR_CAPACITY:
    case RPCALC_ERROR_OVERFLOW:
    case RPCALC_ERROR_LINE_ENERGY:
        return true;
    default:
        return false;
    }
}

void check_scene(FuzzedDataProvider &in) {
    rpcalc_scene scene{};
    scene.source = consume_body(in);
    scene.activity = in.ConsumeBool() ? consume_finite(in, 0, 1e12) : consume_double(in, -1, 1e15);
    scene.activity_unit =
        in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(0, 4) : consume_int(in);
    std::vector<rpcalc_body> shields(in.ConsumeIntegralInRange<size_t>(0, 4));
    for (rpcalc_body &s : shields)
        s = consume_body(in);
    scene.shields = shields.data();
    // The count is normally the number of shields drawn, 0 to 4. One value in 21 claims 17
    // instead.
    scene.shield_count = in.ConsumeIntegralInRange<int>(0, 20) == 0 ? 17 : shields.size();
    std::vector<rpcalc_body> many(17, shields.empty() ? scene.source : shields[0]);
    // The vector of drawn shields holds at most 4 bodies, so a count of 17 must point at the 17
    // copies to stay within real memory.
    if (scene.shield_count == 17) scene.shields = many.data();
    std::vector<rpcalc_dose_point> points(in.ConsumeIntegralInRange<size_t>(0, 3));
    for (rpcalc_dose_point &p : points)
        for (double &c : p.position_cm)
            c = coordinate(in);
    rpcalc_scene_options o;
    // Defaults come first, so options not overwritten below keep valid values.
    rpcalc_scene_options_default(&o);
    o.tolerance = in.ConsumeBool() ? 1e-2 : consume_double(in, 0, 1);
    o.max_evaluations = in.ConsumeIntegralInRange<int64_t>(-1, 6000);
    o.dose.beam = in.ConsumeIntegralInRange<int32_t>(0, 1);
    o.dose.air = in.ConsumeIntegralInRange<int32_t>(0, 1);
    o.dose.buildup_rule = in.ConsumeIntegralInRange<int32_t>(0, 2);
    std::vector<rpcalc_photon_line> lines(in.ConsumeIntegralInRange<size_t>(0, 3));
    for (rpcalc_photon_line &l : lines)
        l = {in.ConsumeBool() ? consume_finite(in, 1e3, 3e6) : consume_double(in, -1, 3e7),
             consume_finite(in, 0, 2), 0.0};
    const bool by_nuclide = in.ConsumeBool();
    size_t bytes = 0;
    // The size is asked for with the same nuclide or line count and the same options as the run
    // below; the two calls must stay in step.
    const rpcalc_status sized = by_nuclide
                                    ? rpcalc_scene_workspace_size({27, 60, 0}, &o, &bytes)
                                    : rpcalc_scene_workspace_size_lines(lines.size(), &o, &bytes);
    RPCALC_FUZZ_REQUIRE(listed(sized));
    // A refused sizing does not end the test: the run still gets a 64-byte workspace, and its
    // status and writes are checked as usual.
    if (sized != RPCALC_OK) bytes = 64;
    if (bytes > (64u << 20)) return;
    // The spare byte lets the workspace start at an odd address and end exactly at the end of the
    // vector: for 64 bytes the call gets elements 1 to 64 of 65.
    std::vector<unsigned char> workspace(bytes + 1);
    // The last element is a guard beyond the capacity passed to the call. With no dose points it
    // is the only element.
    std::vector<rpcalc_scene_dose> doses(points.size() + 1);
    std::memset(doses.data(), 0xaa, sizeof(rpcalc_scene_dose) * doses.size());
    rpcalc_scene_dose untouched;
    std::memset(&untouched, 0xaa, sizeof untouched);
    note("scene of shape %d with %zu shields at %zu points, budget %lld", scene.source.shape,
         scene.shield_count, points.size(), static_cast<long long>(o.max_evaluations));
    const rpcalc_status s =
        by_nuclide ? rpcalc_scene_dose_rate({27, 60, 0}, &scene, points.data(), points.size(), &o,
                                            workspace.data() + 1, bytes, doses.data(),
                                            points.size(), nullptr, 0, nullptr, nullptr)
                   : rpcalc_scene_dose_rate_lines(lines.data(), lines.size(), &scene, points.data(),
                                                  points.size(), &o, workspace.data() + 1, bytes,
                                                  doses.data(), points.size(), nullptr, 0, nullptr,
                                                  nullptr);
    RPCALC_FUZZ_REQUIRE(listed(s));
    // Checked before any return, so the guard must survive every status.
    RPCALC_FUZZ_REQUIRE(std::memcmp(&doses.back(), &untouched, sizeof untouched) == 0);
    if (s != RPCALC_OK && s != RPCALC_ERROR_NOT_CONVERGED) {
        // After an overflow some doses may already be written, so only the guard is checked for
        // that status.
        if (s != RPCALC_ERROR_OVERFLOW)
            for (size_t p = 0; p < points.size(); ++p)
                RPCALC_FUZZ_REQUIRE(std::memcmp(&doses[p], &untouched, sizeof untouched) == 0);
        return;
    }
    bool all = true;
    for (size_t p = 0; p < points.size(); ++p) {
        const rpcalc_scene_dose &d = doses[p];
        for (int q = 0; q < 6; ++q) {
            RPCALC_FUZZ_REQUIRE(std::isfinite(d.rate_per_h[q]) && d.rate_per_h[q] >= 0);
            // The slack absorbs rounding; for a rate of 0 it leaves just 1e-300. A NaN fails the
            // comparison.
            RPCALC_FUZZ_REQUIRE(d.uncollided_per_h[q] <= d.rate_per_h[q] * (1 + 1e-12) + 1e-300);
            RPCALC_FUZZ_REQUIRE(std::isfinite(d.error_per_h[q]) && d.error_per_h[q] >= 0);
        }
        // With a budget of -1 or 0 no count can pass, so a result written under such a budget
        // fails here.
        RPCALC_FUZZ_REQUIRE(d.evaluations >= 1 && d.evaluations <= o.max_evaluations);
        RPCALC_FUZZ_REQUIRE(d.converged == 0 || d.converged == 1);
        all = all && d.converged == 1;
    }
    // One point that has not converged must turn the status into RPCALC_ERROR_NOT_CONVERGED. With
    // no points the flag stays true, so the status must be RPCALC_OK.
    RPCALC_FUZZ_REQUIRE(all == (s == RPCALC_OK));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // Scenes share no state, so up to four run from one input, ending early once its bytes are
    // used up.
    for (int step = 0; step < 4 && in.remaining_bytes() > 0; ++step)
        check_scene(in);
    return 0;
}
