// GETGAMMA and GETPHOTONS with the all-zero key: the weighted, sorted and
// merged spectrum of the decay inventory.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "data/nuclide_lookup.h"
#include "decay/decay_test.h"
#include "decay/inventory_store.h"
#include "rpcalc.h"

namespace {

namespace data = rpcalc::data;
namespace decay = rpcalc::decay;
using rpcalc::test::EmptyInventory;
using rpcalc::test::ResultMatrix;
using rpcalc::test::Settings;

// Fills the shared decay inventory through real decay calls and compares the spectrum returned for
// the all-zero key with one built from single-nuclide queries. Each nuclide's lines are weighted
// by its share of the inventory's activity at the last time point, sorted by falling energy and
// merged where energies are equal. The inventory is global state, so a decay has to come before
// the spectrum call, and repeated decays add up only while they use the same settings. The later
// tests cover empty, inactive, overflowing, oversized and corrupted inventories.
struct Line {
    double energy_ev, intensity;
};

using LineExport = int (*)(double *, double *, int, int, int);

// Caller arrays of 1000 elements, filled with a sentinel.
struct Spectrum {
    // Negative, so it cannot be mistaken for a line's energy or intensity.
    static constexpr double SENTINEL = -999.0;
    std::array<double, 1000> energy, intensity;
    int result = 0;
    Spectrum() {
        energy.fill(SENTINEL);
        intensity.fill(SENTINEL);
    }
    // The exports fill their arrays from element 1, so the loop starts there. A negative result
    // code leaves the returned vector empty, and the code stays in result for the test to check.
    std::vector<Line> call(LineExport f, int Z = 0, int A = 0, int state = 0) {
        result = f(energy.data(), intensity.data(), Z, A, state);
        std::vector<Line> lines;
        for (int i = 1; i <= result; ++i) {
            lines.push_back({energy[static_cast<size_t>(i)], intensity[static_cast<size_t>(i)]});
        }
        return lines;
    }
    // Looks at all 1000 elements of both arrays, so a partial write before a refusal is noticed
    // too.
    bool untouched() const {
        return std::all_of(energy.begin(), energy.end(), [](double v) { return v == SENTINEL; }) &&
               std::all_of(intensity.begin(), intensity.end(),
                           [](double v) { return v == SENTINEL; });
    }
};

// The single-nuclide lines of one export (floor 0), sorted descending.
std::vector<Line> descending_lines(LineExport f, int Z, int A, int state) {
    Spectrum s;
    std::vector<Line> lines = s.call(f, Z, A, state);
    // Lines of equal energy keep the order in which the export gave them.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line &a, const Line &b) { return a.energy_ev > b.energy_ev; });
    return lines;
}

// Activity share of each stored nuclide at the last point, by code.
double activity_fraction(int code) {
    // The share is the nuclide's becquerels over the sum for all stored nuclides. GETBEQ's return
    // value enters the sum unchecked, so this helper fits only inventories whose codes the query
    // accepts and whose total is not zero. A code that is not stored gives 0.
    const decay::InventoryStore &s = decay::inventory_store();
    double total = 0.0, mine = 0.0;
    for (int j = 1; j <= s.count; ++j) {
        const data::NuclideKey k = data::decode_zas(s.codes[j]);
        const double a = GETBEQ(k.Z, k.A, k.state, s.matrix(s.points, j));
        total += a;
        if (s.codes[j] == code) mine = a;
    }
    return mine / total;
}

// Ten points from 1 s to 1e9 s, about 32 years.
const Settings LOG_GRID{1.0, 1e9, 10, 1};

class InventorySpectrum : public EmptyInventory {
  protected:
    // The energy floor outlives a test, and descending_lines relies on it being 0.
    void TearDown() override {
        SETENERGYMIN(0);
        EmptyInventory::TearDown();
    }
    // The result matrix is dropped because only the filled inventory matters. A failed ASSERT
    // leaves this helper but not the test that called it.
    void decay(int Z, int A, int state, double amount_g, const Settings &s) {
        ResultMatrix r;
        ASSERT_GT(rpcalc::test::decay(r, Z, A, state, amount_g, s), 0);
    }
};

TEST_F(InventorySpectrum, CobaltAloneGivesItsGammaLinesDescending) {
    decay(27, 60, 0, 1.0, LOG_GRID);
    // Must be read before the loop raises the floor, which applies to single-nuclide queries.
    const std::vector<Line> want = descending_lines(&GETGAMMA, 27, 60, 0);
    ASSERT_EQ(want.size(), 6u);
    // Six lines are expected with both floors although the lowest lies at 347,140 eV, so the
    // inventory spectrum ignores the floor.
    for (int floor : {0, 1000000}) {
        SETENERGYMIN(floor);
        Spectrum s;
        const std::vector<Line> got = s.call(&GETGAMMA);
        ASSERT_EQ(s.result, 6) << "floor " << floor;
        for (size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(got[i].energy_ev, want[i].energy_ev) << i;
            // Ni-60 is stable, so Co-60 carries the whole activity: fraction 1.
            EXPECT_EQ(got[i].intensity, want[i].intensity) << i;
        }
        // Element 0 is never filled, and element 7 is the first one past the six lines.
        EXPECT_EQ(s.energy[0], Spectrum::SENTINEL);
        EXPECT_EQ(s.energy[7], Spectrum::SENTINEL);
    }
    EXPECT_EQ(want.front().energy_ev, 2505692.0);
    EXPECT_EQ(want.back().energy_ev, 347140.0);
}

TEST_F(InventorySpectrum, CobaltPhotonsKeepItsTwoDistinctXraysNearEightKeV) {
    // The older tables had both lines at 8,288 eV and merged them into 15;
    // ENDF/B-VIII.1 gives 8,287.88 and 8,288.141 eV, so all 16 stay.
    decay(27, 60, 0, 1.0, LOG_GRID);
    // Appending the X-rays without sorting again keeps the list descending, because both parts are
    // sorted and the strongest X-ray energy lies below the lowest gamma energy.
    std::vector<Line> want = descending_lines(&GETGAMMA, 27, 60, 0);
    const std::vector<Line> xrays = descending_lines(&GETXRAYS, 27, 60, 0);
    want.insert(want.end(), xrays.begin(), xrays.end());
    Spectrum s;
    const std::vector<Line> got = s.call(&GETPHOTONS);
    ASSERT_EQ(s.result, 16);
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(got[i].energy_ev, want[i].energy_ev) << i;
        EXPECT_EQ(got[i].intensity, want[i].intensity) << i;
    }
    // Indices 0 to 5 are the gamma lines, so the close pair of X-rays starts at 6.
    EXPECT_EQ(got[6].energy_ev, 8288.141);
    EXPECT_EQ(got[7].energy_ev, 8287.88);
    EXPECT_EQ(got.back().energy_ev, 751.0021);
}

TEST_F(InventorySpectrum, AnnihilationLinesOfTwoEmittersMerge) {
    const Settings s{1.0, 3600.0, 10, 1};
    decay(11, 22, 0, 1e-6, s);
    // F-18 decays far faster than Na-22, so a thousandth of the mass is enough for a comparable
    // activity.
    decay(9, 18, 0, 1e-9, s);
    const std::vector<Line> na = descending_lines(&GETXRAYS, 11, 22, 0);
    const std::vector<Line> f = descending_lines(&GETXRAYS, 9, 18, 0);
    // The energies must be exactly equal, since that is what makes the two lines merge.
    ASSERT_EQ(na.front().energy_ev, 510998.9);
    ASSERT_EQ(f.front().energy_ev, 510998.9);
    // ENDF/B-VIII.1: 1.7989 and 1.9346 annihilation photons per decay; the
    // older tables' 1.799 and 1.935 agree within their rounding to four
    // digits.
    EXPECT_NEAR(na.front().intensity, 1.799, 5e-4);
    EXPECT_NEAR(f.front().intensity, 1.935, 5e-4);
    const double f_na = activity_fraction(110022);
    const double f_f = activity_fraction(90018);
    // Both emitters need a visible share, or a merge that dropped one of them could go unnoticed.
    EXPECT_GT(f_na, 0.01);
    EXPECT_GT(f_f, 0.01);

    Spectrum spectrum;
    const std::vector<Line> got = spectrum.call(&GETPHOTONS);
    int annihilation = 0;
    for (const Line &l : got) {
        if (l.energy_ev == 510998.9) {
            ++annihilation;
            EXPECT_NEAR(l.intensity, na.front().intensity * f_na + f.front().intensity * f_f,
                        1e-12);
        }
    }
    EXPECT_EQ(annihilation, 1);
    // Strictly falling energies also rule out a second entry with the same energy.
    for (size_t i = 1; i < got.size(); ++i)
        EXPECT_GT(got[i - 1].energy_ev, got[i].energy_ev);
}

TEST_F(InventorySpectrum, IsomerOfACaesiumInventoryIsDecodedWithItsState) {
    decay(55, 137, 0, 1.0, LOG_GRID);
    const double f_cs = activity_fraction(550137);
    // The code is Z * 10000 + state * 1000 + A, so 560000 + 1000 + 137 = 561137. Losing the state
    // would look up the ground state Ba-137 instead.
    const double f_ba = activity_fraction(561137);
    // Long after the start Ba-137m decays at about 0.944 times the rate of Cs-137, which gives it
    // 0.944 / 1.944 = 0.49 of the total.
    ASSERT_GT(f_ba, 0.4);
    Spectrum gamma;
    const std::vector<Line> got = gamma.call(&GETGAMMA);
    const std::vector<Line> ba = descending_lines(&GETGAMMA, 56, 137, 1);
    const std::vector<Line> cs = descending_lines(&GETGAMMA, 55, 137, 0);
    ASSERT_EQ(ba.size(), 1u);
    ASSERT_EQ(cs.size(), 1u);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].energy_ev, ba[0].energy_ev);
    EXPECT_DOUBLE_EQ(got[0].intensity, ba[0].intensity * f_ba);
    EXPECT_EQ(got[1].energy_ev, cs[0].energy_ev);
    EXPECT_DOUBLE_EQ(got[1].intensity, cs[0].intensity * f_cs);

    Spectrum photons;
    const std::vector<Line> all = photons.call(&GETPHOTONS);
    const std::vector<Line> xrays = descending_lines(&GETXRAYS, 56, 137, 1);
    // Cs-137 adds no X-rays of its own, so after the two gamma lines only those of Ba-137m follow.
    ASSERT_EQ(all.size(), 2 + xrays.size());
    for (size_t i = 0; i < xrays.size(); ++i) {
        EXPECT_EQ(all[2 + i].energy_ev, xrays[i].energy_ev);
        EXPECT_DOUBLE_EQ(all[2 + i].intensity, xrays[i].intensity * f_ba);
    }
}

TEST_F(InventorySpectrum, IntensitiesSumToTheWeightedLineSum) {
    const Settings s{1.0, 1e6, 10, 1};
    decay(53, 131, 0, 1e-6, s);
    decay(55, 137, 0, 1e-3, s);
    decay(27, 60, 0, 1e-4, s);
    decay(11, 22, 0, 1e-5, s);
    const decay::InventoryStore &store = decay::inventory_store();
    // Merging adds intensities and sorting only moves them, so the total can be checked without
    // repeating either step.
    double want = 0.0;
    for (int j = 1; j <= store.count; ++j) {
        const data::NuclideKey k = data::decode_zas(store.codes[j]);
        const double fraction = activity_fraction(store.codes[j]);
        for (data::LineSpan lines : {data::gamma_lines(data::find_row(k.Z, k.A, k.state)),
                                     data::xray_lines(data::find_row(k.Z, k.A, k.state))}) {
            for (int i = 0; i < lines.count; ++i)
                want += lines.intensity[i] * fraction;
        }
    }
    Spectrum spectrum;
    const std::vector<Line> got = spectrum.call(&GETPHOTONS);
    // Guards against a nearly empty spectrum, for which the order check below would mean little.
    ASSERT_GT(spectrum.result, 20);
    double sum = 0.0;
    for (size_t i = 0; i < got.size(); ++i) {
        sum += got[i].intensity;
        if (i > 0) {
            EXPECT_GT(got[i - 1].energy_ev, got[i].energy_ev) << i;
        }
    }
    EXPECT_NEAR(sum, want, want * 1e-12);
}

TEST_F(InventorySpectrum, InventoryWithoutLinesGivesNothing) {
    // Tritium is active but emits neither gamma nor X-ray lines, so the answer is 0 lines and not
    // the -2 of an empty inventory.
    decay(1, 3, 0, 1.0, LOG_GRID);
    for (LineExport f : {&GETGAMMA, &GETPHOTONS}) {
        Spectrum s;
        s.call(f);
        EXPECT_EQ(s.result, 0);
        EXPECT_TRUE(s.untouched());
    }
}

TEST_F(InventorySpectrum, AllZeroKeyIsInvalidWithoutInventoryAndForXrays) {
    Spectrum s;
    s.call(&GETGAMMA);
    EXPECT_EQ(s.result, -2);
    s.call(&GETPHOTONS);
    EXPECT_EQ(s.result, -2);
    decay(27, 60, 0, 1.0, LOG_GRID);
    // GETXRAYS has no inventory form, so the all-zero key fails even while Co-60 is stored.
    s.call(&GETXRAYS);
    EXPECT_EQ(s.result, -2);
    ASSERT_EQ(RESETMEM(), 0);
    s.call(&GETGAMMA);
    EXPECT_EQ(s.result, -2);
    // The same arrays served all the refused calls, so one check covers them together.
    EXPECT_TRUE(s.untouched());
}

TEST_F(InventorySpectrum, FreeNeutronCountsWithoutActivity) {
    // He-5's tree stores the free neutron (code 1), which the activity query
    // does not accept; the neutron must not shift Co-60's share. A small
    // amount of Co-60 makes a shift of 2 Bq visible.
    const Settings s{1.0, 100.0, 10, 1};
    decay(2, 5, 0, 1.0, s);
    decay(27, 60, 0, 1e-12, s);
    ASSERT_GT(decay::find_stored(decay::inventory_store(), 1), 0);
    // 1e-12 g of Co-60 is about 42 Bq. Adding -2 Bq to the total would raise its share to 42 / 40
    // = 1.05, which the exact comparison below would catch.
    ASSERT_LT(GETBEQ(27, 60, 0, 1e-12), 100.0);
    const std::vector<Line> want = descending_lines(&GETGAMMA, 27, 60, 0);
    Spectrum spectrum;
    const std::vector<Line> got = spectrum.call(&GETGAMMA);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(got[i].intensity, want[i].intensity) << i;
}

TEST_F(InventorySpectrum, InventoryWithoutActivityGivesNothing) {
    // Ba-137m (T1/2 2.55 min) is gone after 1e6 s; only stable Ba-137 is left.
    decay(56, 137, 1, 1.0, {1.0, 1e6, 10, 1});
    // The parent keeps its column after more than 6000 half-lives, so the inventory is not empty,
    // only without activity.
    ASSERT_EQ(decay::inventory_store().count, 2);
    for (LineExport f : {&GETGAMMA, &GETPHOTONS}) {
        Spectrum s;
        s.call(f);
        EXPECT_EQ(s.result, 0);
        EXPECT_TRUE(s.untouched());
    }
}

TEST_F(InventorySpectrum, OverflowingActivityGivesNothing) {
    // 1e300 g of Co-60 is finite, its activity is not.
    decay(27, 60, 0, 1e300, {0.0, 0.0, 2, 1});
    // About 4.2e13 Bq per gram times 1e300 g exceeds the largest double, near 1.8e308. Shares of
    // an infinite total would have no meaning.
    ASSERT_TRUE(std::isinf(GETBEQ(27, 60, 0, 1e300)));
    for (LineExport f : {&GETGAMMA, &GETPHOTONS}) {
        Spectrum s;
        s.call(f);
        EXPECT_EQ(s.result, 0);
        EXPECT_TRUE(s.untouched());
    }
}

TEST_F(InventorySpectrum, MoreThanNineHundredNinetyNineLinesAreRefused) {
    // The two nuclides with the most gamma lines, held as parents alone.
    std::vector<std::pair<int, int>> by_lines; // (lines, row)
    for (int row = 1; row < data::FISSION_SINK_ROW; ++row) {
        const data::NuclideRecord &r = data::record(row);
        // Keeps only rows that a key search returns, and leaves out nuclides from Z 100, which the
        // inventory does not store.
        if (r.Z < 1 || r.Z >= 100 || data::find_row(r.Z, r.A, r.state) != row) continue;
        by_lines.push_back({data::gamma_lines(row).count, row});
    }
    // Reverse iterators put the highest line count first.
    std::sort(by_lines.rbegin(), by_lines.rend());
    // At 0 s no daughter has grown in. Using one grid for every call also lets the parents
    // accumulate instead of clearing each other.
    const Settings at_zero{0.0, 0.0, 2, 1};
    int lines = 0;
    for (size_t i = 0; lines <= 999; ++i) {
        const data::NuclideRecord &r = data::record(by_lines[i].second);
        ResultMatrix m;
        // A parent whose decay fails adds nothing to the inventory, so its lines must not be
        // counted.
        if (rpcalc::test::decay(m, r.Z, r.A, r.state, 1.0, at_zero) <= 0) continue;
        lines += by_lines[i].first;
    }
    ASSERT_GT(lines, 999);
    for (LineExport f : {&GETGAMMA, &GETPHOTONS}) {
        Spectrum s;
        s.call(f);
        // Arrays of 1000 elements with element 0 unused have room for 999 lines. The spectrum is
        // refused whole and not cut short.
        EXPECT_EQ(s.result, -9);
        EXPECT_TRUE(s.untouched());
    }
}

TEST_F(InventorySpectrum, InventoryHeldAtZeroSecondsIsClearedByOtherSettings) {
    // A grid ending at 0 s binds its settings like any other: a later call
    // with another grid, even one whose point count fails, clears the
    // inventory, so no spectrum is taken of amounts that were not solved for.
    for (int points : {1001, -3, 0}) {
        RESETMEM();
        decay(27, 60, 0, 1.0, {0.0, 0.0, 3, 1});
        ResultMatrix r;
        // The changed settings clear the inventory before the point count is rejected with -6, so
        // the failed call still leaves the store empty.
        ASSERT_EQ(rpcalc::test::decay(r, 27, 60, 0, 1.0, {1.0, 1e9, points, 1}), -6);
        ASSERT_EQ(decay::inventory_store().count, 0);
        for (LineExport f : {&GETGAMMA, &GETPHOTONS}) {
            Spectrum s;
            s.call(f);
            EXPECT_EQ(s.result, -2) << points;
            EXPECT_TRUE(s.untouched()) << points;
        }
    }
}

TEST_F(InventorySpectrum, StoredCodeWithoutNuclideIsReported) {
    decay(27, 60, 0, 1.0, LOG_GRID);
    // (43, 98, 2) names no nuclide.
    ASSERT_EQ(data::find_row(43, 98, 2), 0);
    decay::InventoryStore &store = decay::inventory_store();
    // Row 0 of the matrix holds the nuclide codes, and column 2 belongs to the stable daughter
    // Ni-60. The value reads as 43 * 10000 + 2 * 1000 + 98.
    store.arrays.matrix[decay::cell(0, 2)] = 432098.0;
    Spectrum s;
    s.call(&GETPHOTONS);
    EXPECT_EQ(s.result, -2);
    // Co-60 in column 1 is still valid, yet none of its lines are written.
    EXPECT_TRUE(s.untouched());
}

} // namespace
