// The lines of a mixture in their own work area: the floor and kinds, the
// full-area refusal, and the merge of equal energies.
#include <gtest/gtest.h>

#include <memory>

#include "data/nuclide_lookup.h"
#include "spectra/mixture_lines.h"

namespace {

using rpcalc::spectra::MixtureLines;

const int CO60 = rpcalc::data::find_row(27, 60, 0);
const int CS137 = rpcalc::data::find_row(55, 137, 0);
const int BA137M = rpcalc::data::find_row(56, 137, 1);

std::unique_ptr<MixtureLines> empty_lines() {
    auto lines = std::make_unique<MixtureLines>();
    rpcalc::spectra::clear_lines(*lines);
    return lines;
}

TEST(MixtureLines, FloorAndKindsSelectTheLines) {
    auto lines = empty_lines();
    const rpcalc::data::LineSpan gamma = rpcalc::data::gamma_lines(CO60);
    ASSERT_TRUE(rpcalc::spectra::add_nuclide_lines(*lines, CO60, true, false, 0.0, 2.0));
    ASSERT_EQ(lines->count, gamma.count);
    for (int k = 0; k < gamma.count; ++k) {
        EXPECT_EQ(lines->energy_ev[k + 1], gamma.energy_ev[k]);
        EXPECT_EQ(lines->photons_per_s[k + 1], 2.0 * gamma.intensity[k]);
    }
    // The floor is exclusive: Co-60's 1,173,228 eV line is left out.
    rpcalc::spectra::clear_lines(*lines);
    ASSERT_TRUE(rpcalc::spectra::add_nuclide_lines(*lines, CO60, true, false, 1173228.0, 1.0));
    ASSERT_EQ(lines->count, 3);
    EXPECT_EQ(lines->energy_ev[1], 1332492.0);
    rpcalc::spectra::clear_lines(*lines);
    ASSERT_TRUE(rpcalc::spectra::add_nuclide_lines(*lines, CO60, false, true, 0.0, 1.0));
    EXPECT_EQ(lines->count, rpcalc::data::xray_lines(CO60).count);
}

TEST(MixtureLines, AFullAreaRefusesAndKeepsWhatItHas) {
    auto lines = empty_lines();
    const int per_call = rpcalc::data::gamma_lines(CO60).count;
    int calls = 0;
    while (rpcalc::spectra::add_nuclide_lines(*lines, CO60, true, false, 0.0, 1.0))
        ++calls;
    // The refused call added nothing: whole calls only, and the next one
    // would not have fitted.
    EXPECT_EQ(lines->count, calls * per_call);
    EXPECT_GT(lines->count + per_call, rpcalc::spectra::MIXTURE_MAX_LINES);
    EXPECT_LE(lines->count, rpcalc::spectra::MIXTURE_MAX_LINES);
}

// The same lines added twice (with activities 1 and 3) merge into one list of
// the nuclide's energies, each with 4 times its intensity; lines of two
// nuclides interleave in ascending energy.
TEST(MixtureLines, EqualEnergiesMergeAndTheRestInterleave) {
    auto lines = empty_lines();
    ASSERT_TRUE(rpcalc::spectra::add_nuclide_lines(*lines, CO60, true, true, 0.0, 1.0));
    ASSERT_TRUE(rpcalc::spectra::add_nuclide_lines(*lines, CO60, true, true, 0.0, 3.0));
    const int own = lines->count / 2;
    const rpcalc::core::Result<int> merged = rpcalc::spectra::merge_lines(*lines);
    ASSERT_TRUE(merged.ok());
    ASSERT_EQ(merged.value, own);
    for (int k = 1; k < own; ++k)
        EXPECT_LT(lines->merged_energy_ev[k - 1], lines->merged_energy_ev[k]);
    const rpcalc::data::LineSpan gamma = rpcalc::data::gamma_lines(CO60);
    for (int g = 0; g < gamma.count; ++g) {
        int k = 0;
        while (k < own && lines->merged_energy_ev[k] != gamma.energy_ev[g])
            ++k;
        ASSERT_LT(k, own);
        EXPECT_DOUBLE_EQ(lines->merged_photons_per_s[k], 4.0 * gamma.intensity[g]);
    }
    rpcalc::spectra::clear_lines(*lines);
    ASSERT_TRUE(rpcalc::spectra::add_nuclide_lines(*lines, CS137, true, true, 0.0, 10.0));
    ASSERT_TRUE(rpcalc::spectra::add_nuclide_lines(*lines, BA137M, true, true, 0.0, 9.0));
    const int both = lines->count;
    const rpcalc::core::Result<int> interleaved = rpcalc::spectra::merge_lines(*lines);
    ASSERT_TRUE(interleaved.ok());
    ASSERT_EQ(interleaved.value, both); // no energy in common
    for (int k = 1; k < both; ++k)
        EXPECT_LT(lines->merged_energy_ev[k - 1], lines->merged_energy_ev[k]);
    rpcalc::spectra::clear_lines(*lines);
    const rpcalc::core::Result<int> none = rpcalc::spectra::merge_lines(*lines);
    EXPECT_TRUE(none.ok());
    EXPECT_EQ(none.value, 0);
}

} // namespace
