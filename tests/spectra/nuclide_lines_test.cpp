// Line lists of one nuclide against the ENDF/B-VIII.1 spectra they come from.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include "rpcalc.h"

namespace {

struct Line {
    double energy_ev, intensity;
};

// Discrete lines of the ENDF files (ER, RI x FD), ascending.
const std::vector<Line> CO60_GAMMA = {{347140.0, 7.5e-05},  {826100.0, 7.6e-05},
                                      {1173228.0, 0.9985},  {1332492.0, 0.999826},
                                      {2158570.0, 1.2e-05}, {2505692.0, 2e-08}};
const std::vector<Line> CO60_XRAY = {{751.0021, 1.694644e-06}, {852.3381, 8.054986e-07},
                                     {876.89, 1.382648e-08},   {883.6421, 5.663777e-07},
                                     {7417.82, 3.189398e-05},  {7435.78, 6.2286e-05},
                                     {8222.319, 3.900466e-06}, {8224.59, 7.648101e-06},
                                     {8287.88, 3.34352e-09},   {8288.141, 4.859446e-09}};

using LineExport = int (*)(double *, double *, int, int, int);

// Guarded output arrays: element 0 and everything past the result must keep
// the sentinel.
struct LineBuffers {
    // Negative, so no real energy or intensity can equal it; an exact comparison works because an
    // unwritten element still holds the very value that was filled in.
    static constexpr double SENTINEL = -12345.0;
    // Element 0 is reserved as a guard, which leaves room for 999 lines; the largest list
    // requested in these tests has 617.
    std::array<double, 1000> energy, intensity;
    LineBuffers() {
        energy.fill(SENTINEL);
        intensity.fill(SENTINEL);
    }
    // Runs one export and copies its lines into a 0-based vector, so element 1 of the arrays
    // becomes index 0. A zero or negative result skips the loop and gives an empty vector, while
    // the caller still sees the code through result.
    std::vector<Line> call(LineExport f, int Z, int A, int state, int *result) {
        *result = f(energy.data(), intensity.data(), Z, A, state);
        std::vector<Line> lines;
        for (int i = 1; i <= *result; ++i)
            lines.push_back({energy[i], intensity[i]});
        return lines;
    }
    // Takes the first index that must still be unwritten: n lines fill 1 to n, so callers pass n +
    // 1, for example 7 after six gamma lines. Passing 1 covers both arrays completely.
    bool untouched_from(int first) const {
        for (size_t i = static_cast<size_t>(first); i < energy.size(); ++i)
            if (energy[i] != SENTINEL || intensity[i] != SENTINEL) return false;
        return energy[0] == SENTINEL && intensity[0] == SENTINEL;
    }
};

void expect_lines(const std::vector<Line> &got, const std::vector<Line> &want) {
    // A size mismatch leaves this helper before the loop could index past the end of got; it does
    // not end the calling test.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        // Energies must match exactly, while intensities, being products, may differ by a few
        // units in the last place.
        EXPECT_EQ(got[i].energy_ev, want[i].energy_ev) << "line " << i + 1;
        EXPECT_DOUBLE_EQ(got[i].intensity, want[i].intensity) << "line " << i + 1;
    }
}

std::vector<Line> concat(std::vector<Line> a, const std::vector<Line> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class NuclideLines : public ::testing::Test {
  protected:
    // The floor outlives a single call, so it is reset on both sides of each test; TearDown also
    // runs when a fatal assertion ends a test early.
    void SetUp() override { SETENERGYMIN(0); }
    void TearDown() override { SETENERGYMIN(0); }
};

TEST_F(NuclideLines, Cobalt60GammaXrayAndPhotons) {
    LineBuffers b;
    int n = 0;
    expect_lines(b.call(GETGAMMA, 27, 60, 0, &n), CO60_GAMMA);
    EXPECT_TRUE(b.untouched_from(7));
    // A new buffer for each export keeps lines of the previous call from disturbing the sentinel
    // check.
    LineBuffers x;
    expect_lines(x.call(GETXRAYS, 27, 60, 0, &n), CO60_XRAY);
    LineBuffers p;
    // Photons are expected as gamma lines followed by x-rays, not sorted as a whole: 2505692 eV is
    // followed by 751.0021 eV.
    expect_lines(p.call(GETPHOTONS, 27, 60, 0, &n), concat(CO60_GAMMA, CO60_XRAY));
    EXPECT_EQ(n, 16);
    EXPECT_TRUE(p.untouched_from(17));
}

TEST_F(NuclideLines, FloorDropsLinesAtOrBelowIt) {
    struct Case {
        int floor_ev;
        int gamma, photons;
    } cases[] = {
        {1173228, 3, 3}, // the 1,173,228 eV line equals the floor and is left out
        {1173227, 4, 4},
        {1000, 6, 12}, // the four L x-rays below 1 keV go
        {3000000, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.floor_ev);
        // The floors go down as well as up, so a new value has to replace the old one rather than
        // only raise it.
        SETENERGYMIN(c.floor_ev);
        LineBuffers b;
        int n = 0;
        const auto gamma = b.call(GETGAMMA, 27, 60, 0, &n);
        EXPECT_EQ(n, c.gamma);
        for (const Line &l : gamma)
            EXPECT_GT(l.energy_ev, c.floor_ev);
        LineBuffers p;
        p.call(GETPHOTONS, 27, 60, 0, &n);
        EXPECT_EQ(n, c.photons);
    }
    // The last case left the floor at 3000000 eV, which would remove every Co-60 line here.
    SETENERGYMIN(1000);
    LineBuffers p;
    int n = 0;
    const auto photons = p.call(GETPHOTONS, 27, 60, 0, &n);
    ASSERT_EQ(n, 12);
    EXPECT_EQ(photons[6].energy_ev, 7417.82); // first x-ray line above 1 keV
}

struct NuclideCase {
    const char *name;
    int Z, A, state;
    std::vector<Line> gamma, xray;
};

// The 510998.9 eV annihilation line is expected among the x-rays, with an intensity above 1
// because each annihilation normally gives two photons. The last two entries are valid keys
// without lines and must return 0, not -2.
const NuclideCase NUCLIDE_CASES[] = {
    {"Cs-137", 55, 137, 0, {{283500.0, 5.8e-06}}, {}},
    {"Ba-137m",
     56,
     137,
     1,
     {{661657.0, 0.899}},
     {{4470.0, 0.009659496},
      {31817.0, 0.0210432},
      {32194.0, 0.0383874},
      {36304.0, 0.00367434},
      {36378.0, 0.00709386},
      {37255.0, 0.00224406}}},
    {"F-18", 9, 18, 0, {}, {{525.0, 0.00025647}, {510998.9, 1.9346}}},
    {"Na-22",
     11,
     22,
     0,
     {{1274537.0, 0.99941}},
     {{848.0, 0.0005566406}, {849.0, 0.001113281}, {510998.9, 1.7989}}},
    {"H-3", 1, 3, 0, {}, {}},
    {"fission sink", 110, 270, 0, {}, {}},
};

TEST_F(NuclideLines, KindsOfEachNuclide) {
    for (const NuclideCase &c : NUCLIDE_CASES) {
        SCOPED_TRACE(c.name);
        int n = 0;
        LineBuffers g, x, p;
        expect_lines(g.call(GETGAMMA, c.Z, c.A, c.state, &n), c.gamma);
        expect_lines(x.call(GETXRAYS, c.Z, c.A, c.state, &n), c.xray);
        expect_lines(p.call(GETPHOTONS, c.Z, c.A, c.state, &n), concat(c.gamma, c.xray));
        // n now holds the photon count, since GETPHOTONS ran last; for a nuclide without lines
        // this checks the arrays from element 1.
        EXPECT_TRUE(p.untouched_from(n + 1));
    }
}

TEST_F(NuclideLines, MostLinesOfOneNuclideFitTheDocumentedArrays) {
    LineBuffers p;
    int n = 0;
    p.call(GETPHOTONS, 47, 97, 0, &n); // Ag-97
    EXPECT_EQ(n, 617);
}

TEST_F(NuclideLines, BadKeysGiveMinusTwoAndWriteNothing) {
    // Besides values outside the accepted ranges, the list has keys such as 27, 60, 2 whose
    // numbers are each plausible but which name no known nuclide state. The INT_MIN and INT_MAX
    // rows exercise keys on which index arithmetic could overflow if done before the range check.
    const struct {
        int Z, A, state;
    } keys[] = {{0, 60, 0},
                {111, 60, 0},
                {27, 0, 0},
                {27, 271, 0},
                {27, 60, 3},
                {-1, 60, 0},
                {27, 60, 2},
                {43, 98, 2},
                {0, 0, 0},
                {0, 1, 0},
                {INT_MIN, INT_MIN, INT_MIN},
                {INT_MAX, INT_MAX, INT_MAX}};
    for (const auto &k : keys) {
        SCOPED_TRACE(::testing::Message() << k.Z << "," << k.A << "," << k.state);
        for (LineExport f : {GETGAMMA, GETXRAYS, GETPHOTONS}) {
            LineBuffers b;
            int n = 0;
            b.call(f, k.Z, k.A, k.state, &n);
            EXPECT_EQ(n, -2);
            EXPECT_TRUE(b.untouched_from(1));
        }
    }
}

} // namespace
