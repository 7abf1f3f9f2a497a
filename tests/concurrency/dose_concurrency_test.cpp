// The shielding and dose functions of the stateless interface from eight
// threads at once: dose rates behind layers, thickness searches, progeny and
// buildup factors give, bit for bit, what one thread alone gets. Built under
// ThreadSanitizer by scripts/steps/30-tsan.sh.
#include <gtest/gtest.h>

#include "concurrency/parallel_runner.h"
#include "rpcalc_api.h"

namespace {

using rpcalc::testing::Digests;

rpcalc_layer layer(int32_t material, double thickness_cm) {
    rpcalc_layer l{};
    l.material = material;
    l.buildup_medium = -1;
    l.thickness_cm = thickness_cm;
    return l;
}

// Returns whether every call succeeded.
bool workload(Digests &out) {
    bool ok = true;
    auto keep = [&](rpcalc_status s) {
        ok = ok && s == RPCALC_OK;
        out.add(s);
    };
    const rpcalc_nuclide sources[] = {{27, 60, 0}, {55, 137, 0}, {77, 192, 0}, {88, 226, 0}};
    const rpcalc_layer stack[] = {layer(82, 2), layer(132, 30), layer(201, 1)};
    const double distances[] = {1.0, 3.0};
    for (int q = RPCALC_AIR_KERMA; q <= RPCALC_TISSUE_KERMA; ++q) {
        rpcalc_dose_options o;
        rpcalc_dose_options_default(&o);
        o.quantity = q;
        o.air = q % 2;
        for (const rpcalc_nuclide &key : sources) {
            double rates[2] = {0, 0};
            uint32_t notes = 0;
            keep(rpcalc_dose_rate(key, 1e10, distances, 2, stack, 3, &o, rates, 2, &notes));
            out.add_array(rates, 2);
            out.add(notes);
        }
        double t = 0;
        keep(rpcalc_dose_thickness(sources[q % 4], 1e11, 2.0, stack, 3, 1, 1e-6, &o, &t, nullptr,
                                   nullptr));
        out.add(t);
    }
    rpcalc_source_member members[RPCALC_MAX_SOURCE_MEMBERS];
    size_t count = 0;
    keep(rpcalc_progeny({92, 238, 0}, 8.64e6, members, RPCALC_MAX_SOURCE_MEMBERS, &count));
    out.add_array(members, count);
    double b = 0;
    keep(rpcalc_buildup_factor(3, 0.5e6, 55.0, &b, nullptr));
    out.add(b);
    return ok;
}

TEST(DoseConcurrency, EightThreadsGetTheSingleThreadedResults) {
    Digests once;
    ASSERT_TRUE(workload(once));
    const auto outcome = rpcalc::testing::run_in_parallel([](Digests &d) { workload(d); }, 8, 3);
    EXPECT_GT(outcome.calls_per_run, 40u);
    EXPECT_EQ(outcome.runs, 24);
    EXPECT_EQ(outcome.mismatched_runs, 0);
}

} // namespace
