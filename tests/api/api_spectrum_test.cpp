// The photon spectrum of a mixture at a time.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <vector>

#include "api/api_test_support.h"
#include "rpcalc.h"
#include "rpcalc_api.h"

namespace {

using rpcalc::testing::decay;
using rpcalc::testing::DecayResult;
using rpcalc::testing::grams;
using rpcalc::testing::spectrum;
using rpcalc::testing::SpectrumResult;
using rpcalc::testing::Workspace;

// Checks rpcalc_spectrum against a spectrum put together by a second route: activities from
// rpcalc_decay, weighted with each member's own lines and merged by energy. The parameterised test
// compares both routes line by line over a table of mixtures, times, floors and flags. The single
// tests cover spectra with many lines, the protocol of asking for a count before filling an array,
// inputs without activity, independence from the older interface's global floor, and the status
// for each kind of bad argument.
constexpr double YEAR_S = 3.15576e7;
constexpr rpcalc_nuclide CS137{55, 137, 0}, CO60{27, 60, 0}, U238{92, 238, 0}, FE56{26, 56, 0};
constexpr rpcalc_nuclide AM241{95, 241, 0}, PU239{94, 239, 0};

// Asks for the count with a null array first, then fills a vector of that size. Only the second
// status is checked, so a failing key shows up there.
std::vector<rpcalc_nuclide_line> own_lines(rpcalc_nuclide key, int32_t flags, double floor_ev) {
    size_t n = 0;
    rpcalc_nuclide_lines(key, flags, floor_ev, nullptr, 0, &n);
    std::vector<rpcalc_nuclide_line> lines(n);
    EXPECT_EQ(rpcalc_nuclide_lines(key, flags, floor_ev, lines.data(), n, &n), RPCALC_OK);
    return lines;
}

// The spectrum built here from rpcalc_decay's activities and each member's
// own lines, merged with a std::map: energy -> photons per second.
std::map<double, double> expected_spectrum(const std::vector<rpcalc_amount> &initial, double time_s,
                                           double floor_ev, int32_t flags, double &total_bq) {
    // Decays to a single time, so each member's activity is at time index 0 below.
    const DecayResult r = decay(initial, {time_s});
    EXPECT_EQ(r.status, RPCALC_OK);
    std::map<double, double> merged;
    total_bq = 0;
    for (size_t m = 0; m < r.members.size(); ++m) {
        // Members that are not nuclides have no key to look up lines with.
        if (r.members[m].kind != RPCALC_MEMBER_NUCLIDE) continue;
        const double a = r.at(m, 0).becquerels;
        total_bq += a;
        // Without this skip a member with no activity would put its energies into the map at rate
        // 0, and the line counts would no longer agree.
        if (a <= 0) continue;
        // Energies merge only when the doubles are equal. Two nuclides of 10 and 30 Bq that both
        // give 0.5 photons per decay at one energy add 5 + 15 = 20 photons per second, which is 20
        // / 40 = 0.5 per decay of the mixture.
        for (const auto &line : own_lines(r.members[m].nuclide, flags, floor_ev))
            merged[line.energy_ev] += line.per_decay * a;
    }
    return merged;
}

struct SpectrumCase {
    const char *what;
    std::vector<rpcalc_amount> initial;
    double time_s;
    // Exclusive: each line returned must lie above it, not on it.
    double floor_ev;
    int32_t flags;
};

const SpectrumCase SPECTRUM_CASES[] = {
    {"Co-60 now", {grams(CO60, 1e-3)}, 0, 0, RPCALC_LINES_ALL},
    {"Cs-137 after a year", {grams(CS137, 1)}, YEAR_S, 0, RPCALC_LINES_ALL},
    {"Cs-137 gammas above 100 keV", {grams(CS137, 1)}, YEAR_S, 1e5, RPCALC_LINES_GAMMA},
    {"Cs-137 x-rays", {grams(CS137, 1)}, YEAR_S, 0, RPCALC_LINES_XRAY},
    {"a mixture",
     {grams(CS137, 1), grams(CO60, 0.01), grams(AM241, 1)},
     10 * YEAR_S,
     0,
     RPCALC_LINES_ALL},
    {"U-238 series at 1e9 y", {grams(U238, 1)}, 1e9 * YEAR_S, 0, RPCALC_LINES_ALL},
    {"Pu-239 after 100 y", {grams(PU239, 1)}, 100 * YEAR_S, 20000, RPCALC_LINES_ALL},
};

class ApiSpectrum : public testing::TestWithParam<SpectrumCase> {};

// Merged, ascending, each line's photons per second the sum over the
// nuclides that carry it, per decay that over the total activity.
TEST_P(ApiSpectrum, IsTheActivityWeightedSumOfTheMembersLines) {
    const SpectrumCase &c = GetParam();
    double total = 0;
    const std::map<double, double> expected =
        expected_spectrum(c.initial, c.time_s, c.floor_ev, c.flags, total);
    const SpectrumResult s = spectrum(c.initial, c.time_s, c.floor_ev, c.flags);
    ASSERT_EQ(s.status, RPCALC_OK) << c.what;
    // Has to stop the test on a mismatch, because the loop below indexes s.lines by the length of
    // the expected map.
    ASSERT_EQ(s.lines.size(), expected.size()) << c.what;
    EXPECT_NEAR(s.total_bq, total, 1e-14 * total);
    size_t i = 0;
    for (const auto &[energy, rate] : expected) {
        const rpcalc_photon_line &line = s.lines[i++];
        // Exact equality is meant: energies are copied, not computed. As the map iterates in
        // ascending order, this also checks the order of the result.
        ASSERT_EQ(line.energy_ev, energy) << c.what;
        EXPECT_NEAR(line.photons_per_s, rate, 1e-13 * rate) << c.what << " " << energy;
        EXPECT_NEAR(line.per_decay, rate / total, 1e-13 * rate / total);
        EXPECT_GT(line.energy_ev, c.floor_ev);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ApiSpectrum, testing::ValuesIn(SPECTRUM_CASES));

// The mixtures that the inventory spectrum of rpcalc.h refuses (more than 999
// lines before merging) are no different here.
TEST(ApiSpectrum, LargeSpectraNeedOnlyTheirCapacity) {
    for (const rpcalc_amount &parent : {grams(U238, 1), grams(AM241, 1), grams(PU239, 1)}) {
        // Uranium gets 1e9 years so that its decay series has grown in; the other two parents get
        // 100 years.
        const double t = parent.nuclide.z == 92 ? 1e9 * YEAR_S : 100 * YEAR_S;
        const SpectrumResult s = spectrum({parent}, t);
        ASSERT_EQ(s.status, RPCALC_OK);
        size_t unmerged = 0;
        const DecayResult r = decay({parent}, {t});
        for (size_t m = 0; m < r.members.size(); ++m)
            if (r.members[m].kind == RPCALC_MEMBER_NUCLIDE && r.at(m, 0).becquerels > 0)
                unmerged += own_lines(r.members[m].nuclide, RPCALC_LINES_ALL, 0).size();
        // Guards the test itself: a parent with 999 lines or fewer before merging would not
        // exercise the case.
        EXPECT_GT(unmerged, 999u) << parent.nuclide.z;
        EXPECT_LT(s.lines.size(), unmerged);
        // Strictly ascending, so an energy that was left unmerged fails too.
        for (size_t i = 1; i < s.lines.size(); ++i)
            ASSERT_LT(s.lines[i - 1].energy_ev, s.lines[i].energy_ev);
    }
}

TEST(ApiSpectrum, AShortArrayGetsTheCountNeeded) {
    Workspace ws;
    const rpcalc_amount initial[] = {grams(U238, 1)};
    size_t needed = 0;
    // A null array with capacity 0 is the way to ask for the count; the total may be null as well.
    ASSERT_EQ(rpcalc_spectrum(initial, 1, 1e9 * YEAR_S, 0, RPCALC_LINES_ALL, ws.data(), ws.size(),
                              nullptr, 0, &needed, nullptr),
              RPCALC_ERROR_CAPACITY);
    // Filled with -1 so that any write shows, with one element more than needed to catch a write
    // past the capacity.
    std::vector<rpcalc_photon_line> lines(needed + 1, rpcalc_photon_line{-1, -1, -1});
    size_t count = 0;
    double total = -1;
    // One element short: the count is still reported, but neither the lines nor the total may be
    // touched.
    EXPECT_EQ(rpcalc_spectrum(initial, 1, 1e9 * YEAR_S, 0, RPCALC_LINES_ALL, ws.data(), ws.size(),
                              lines.data(), needed - 1, &count, &total),
              RPCALC_ERROR_CAPACITY);
    EXPECT_EQ(count, needed);
    EXPECT_EQ(total, -1.0);
    for (const auto &line : lines)
        ASSERT_EQ(line.energy_ev, -1.0);
    ASSERT_EQ(rpcalc_spectrum(initial, 1, 1e9 * YEAR_S, 0, RPCALC_LINES_ALL, ws.data(), ws.size(),
                              lines.data(), needed, &count, &total),
              RPCALC_OK);
    // The spare element behind the given capacity must still hold its marker.
    EXPECT_EQ(lines[needed].energy_ev, -1.0);
    EXPECT_GT(total, 0);
}

TEST(ApiSpectrum, NoActivityGivesNoLines) {
    const SpectrumResult stable = spectrum({grams(FE56, 1)}, 0);
    ASSERT_EQ(stable.status, RPCALC_OK);
    EXPECT_TRUE(stable.lines.empty());
    EXPECT_EQ(stable.total_bq, 0.0);
    // An empty mixture is valid input and not an error.
    const SpectrumResult empty = spectrum({}, 0);
    ASSERT_EQ(empty.status, RPCALC_OK);
    EXPECT_TRUE(empty.lines.empty());
}

TEST(ApiSpectrum, TheGlobalFloorOfTheOlderInterfaceDoesNotMatter) {
    const SpectrumResult before = spectrum({grams(CS137, 1)}, YEAR_S);
    // Sets process-wide state, so it must go back to 0 before any assertion can leave the test.
    // The 1 MeV floor lies above the 662 keV line of Cs-137's decay and would shorten the list if
    // it applied.
    SETENERGYMIN(1000000);
    const SpectrumResult during = spectrum({grams(CS137, 1)}, YEAR_S);
    SETENERGYMIN(0);
    ASSERT_EQ(before.lines.size(), during.lines.size());
    EXPECT_GT(before.lines.size(), 5u);
}

TEST(ApiSpectrum, Errors) {
    Workspace ws;
    const rpcalc_amount initial[] = {grams(CO60, 1)};
    rpcalc_photon_line lines[4];
    size_t count = 0;
    for (int32_t flags : {0, 4, -1})
        EXPECT_EQ(rpcalc_spectrum(initial, 1, 0, 0, flags, ws.data(), ws.size(), lines, 4, &count,
                                  nullptr),
                  RPCALC_ERROR_BAD_FLAGS);
    for (double t :
         {-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(
            rpcalc_spectrum(initial, 1, t, 0, 3, ws.data(), ws.size(), lines, 4, &count, nullptr),
            RPCALC_ERROR_BAD_TIME);
    EXPECT_EQ(rpcalc_spectrum(initial, 1, 0, std::numeric_limits<double>::quiet_NaN(), 3, ws.data(),
                              ws.size(), lines, 4, &count, nullptr),
              RPCALC_ERROR_BAD_ENERGY);
    EXPECT_EQ(rpcalc_spectrum(initial, 1, 0, 0, 3, nullptr, 0, lines, 4, &count, nullptr),
              RPCALC_ERROR_WORKSPACE);
    EXPECT_EQ(
        rpcalc_spectrum(initial, 1, 0, 0, 3, ws.data(), ws.size(), lines, 4, nullptr, nullptr),
        RPCALC_ERROR_NULL_ARGUMENT);
    // Null is refused here because the capacity is 4; with capacity 0 the same null asks for the
    // count.
    EXPECT_EQ(
        rpcalc_spectrum(initial, 1, 0, 0, 3, ws.data(), ws.size(), nullptr, 4, &count, nullptr),
        RPCALC_ERROR_NULL_ARGUMENT);
    EXPECT_EQ(rpcalc_spectrum(nullptr, 1, 0, 0, 3, ws.data(), ws.size(), lines, 4, &count, nullptr),
              RPCALC_ERROR_NULL_ARGUMENT);
    // A well-formed key for a cobalt nuclide that the library does not have.
    const rpcalc_amount unknown[] = {grams({27, 99, 0}, 1)};
    EXPECT_EQ(rpcalc_spectrum(unknown, 1, 0, 0, 3, ws.data(), ws.size(), lines, 4, &count, nullptr),
              RPCALC_ERROR_UNKNOWN_NUCLIDE);
}

} // namespace
