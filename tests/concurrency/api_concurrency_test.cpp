// The stateless interface from eight threads at once: each thread decays
// another mixture on its own workspace, and every result must equal, bit for
// bit, what one thread alone gets. Built under ThreadSanitizer by
// scripts/steps/30-tsan.sh, where any shared write the library makes during
// these calls is reported.
#include <gtest/gtest.h>

#include <latch>
#include <thread>
#include <vector>

#include "concurrency/parallel_runner.h"
#include "rpcalc_api.h"

namespace {

using rpcalc::testing::Digests;

constexpr int THREADS = 8;
constexpr int ROUNDS = THREADS; // every thread runs every mixture once
constexpr double YEAR_S = 3.15576e7;

rpcalc_amount grams(rpcalc_nuclide key, double g) {
    return {key, RPCALC_UNIT_GRAMS, g};
}

struct Mixture {
    std::vector<rpcalc_amount> initial;
    std::vector<double> times;
    double floor_ev;
};

// Eight different mixtures: long series, fission, several parents, the
// largest tree of the tables, amounts in each unit, a floor.
std::vector<Mixture> mixtures() {
    return {
        {{grams({92, 238, 0}, 1.0)}, {1e9 * YEAR_S, 0, 1e3, YEAR_S}, 0},
        {{grams({98, 252, 0}, 1e-6)}, {0, 2.645 * YEAR_S, 30 * YEAR_S}, 0},
        {{grams({55, 137, 0}, 1), grams({38, 90, 0}, 2), grams({27, 60, 0}, 0.1)},
         {0, 3600, 10 * YEAR_S},
         0},
        {{grams({90, 232, 0}, 5)}, {1e10 * YEAR_S, 20 * YEAR_S}, 30000},
        {{grams({94, 239, 0}, 1), grams({95, 241, 0}, 0.5)}, {100 * YEAR_S, 0}, 0},
        {{{{43, 99, 1}, RPCALC_UNIT_BECQUERELS, 1e9}}, {0, 6 * 3600, 86400}, 0},
        {{{{79, 172, 0}, RPCALC_UNIT_ATOMS, 1e12}}, {1e-3, 1, 1e3, 1e6}, 0},
        {{grams({88, 226, 0}, 1), grams({53, 131, 0}, 1e-3)}, {30 * 86400, 1600 * YEAR_S}, 50000},
    };
}

// Every output of a decay and of a spectrum of the mixture at its first time,
// and a few name round trips, into digests. Returns whether every call
// succeeded with members and lines to show.
bool run_mixture(const Mixture &mix, void *workspace, size_t workspace_size, Digests &out) {
    bool ok = true;
    size_t members = 0;
    rpcalc_status status =
        rpcalc_decay(mix.initial.data(), mix.initial.size(), mix.times.data(), mix.times.size(),
                     mix.floor_ev, workspace, workspace_size, nullptr, 0, &members, nullptr, 0);
    out.add(status);
    out.add(members);
    std::vector<rpcalc_member> list(members);
    std::vector<rpcalc_quantities> cells(members * mix.times.size());
    status = rpcalc_decay(mix.initial.data(), mix.initial.size(), mix.times.data(),
                          mix.times.size(), mix.floor_ev, workspace, workspace_size, list.data(),
                          list.size(), &members, cells.data(), cells.size());
    ok = ok && status == RPCALC_OK && members > 1;
    out.add(status);
    out.add_array(list.data(), list.size());
    out.add_array(cells.data(), cells.size());
    size_t lines = 0;
    out.add(rpcalc_spectrum(mix.initial.data(), mix.initial.size(), mix.times[0], mix.floor_ev,
                            RPCALC_LINES_ALL, workspace, workspace_size, nullptr, 0, &lines,
                            nullptr));
    std::vector<rpcalc_photon_line> spectrum(lines);
    double total = 0;
    status = rpcalc_spectrum(mix.initial.data(), mix.initial.size(), mix.times[0], mix.floor_ev,
                             RPCALC_LINES_ALL, workspace, workspace_size, spectrum.data(),
                             spectrum.size(), &lines, &total);
    ok = ok && status == RPCALC_OK && lines > 0 && total > 0;
    out.add(status);
    out.add_array(spectrum.data(), spectrum.size());
    out.add(total);
    for (const rpcalc_member &m : list) {
        char name[RPCALC_NAME_CAPACITY] = {};
        size_t length = 0;
        if (m.kind == RPCALC_MEMBER_FISSION) continue;
        out.add(rpcalc_nuclide_name(m.nuclide, name, sizeof name, &length));
        rpcalc_nuclide back{};
        ok = ok && rpcalc_nuclide_parse(name, &back) == RPCALC_OK;
        out.add(back);
    }
    return ok;
}

TEST(ApiConcurrency, EightThreadsDecayingDifferentMixturesGetTheSingleThreadedResults) {
    const std::vector<Mixture> mix = mixtures();
    ASSERT_EQ(mix.size(), static_cast<size_t>(THREADS));
    const size_t size = rpcalc_workspace_size();
    // One thread alone, one mixture after the other.
    std::vector<std::vector<std::uint64_t>> reference;
    {
        std::vector<unsigned char> workspace(size);
        for (const Mixture &m : mix) {
            Digests d;
            EXPECT_TRUE(run_mixture(m, workspace.data(), size, d)) << m.initial[0].nuclide.z;
            reference.push_back(d.values());
        }
    }
    for (const auto &digests : reference)
        ASSERT_GT(digests.size(), 8u);
    // Eight threads, each with its own workspace; in round r, thread t runs
    // mixture (t + r) % 8, so that every mixture meets others at once.
    std::vector<int> mismatches(THREADS, 0);
    std::latch start(THREADS);
    std::vector<std::thread> pool;
    for (int t = 0; t < THREADS; ++t)
        pool.emplace_back([&, t] {
            std::vector<unsigned char> workspace(size);
            start.arrive_and_wait();
            for (int r = 0; r < ROUNDS; ++r) {
                const size_t which = static_cast<size_t>((t + r) % THREADS);
                Digests d;
                const bool ok = run_mixture(mix[which], workspace.data(), size, d);
                if (!ok) ++mismatches[static_cast<size_t>(t)];
                if (d.values() != reference[which]) ++mismatches[static_cast<size_t>(t)];
            }
        });
    for (std::thread &thread : pool)
        thread.join();
    for (int t = 0; t < THREADS; ++t)
        EXPECT_EQ(mismatches[static_cast<size_t>(t)], 0) << "thread " << t;
}

} // namespace
