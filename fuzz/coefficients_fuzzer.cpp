// Fuzz target: tissue and air absorption, element and material coefficients
// and caller mixtures, with any rows, energies, weights and terminators.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "fuzz_support.h"
#include "rpcalc.h"

namespace {

using namespace rpcalc::fuzz;

constexpr double TOP_EV = 2e7;    // every table ends at 20 MeV
constexpr double BOTTOM_EV = 1e3; // and starts at 1 keV (row 132 a little above)
constexpr double ROW_132_BOTTOM_EV = 1035.42;
// The tables hold ln(E / 1 MeV) rounded (the top one rounded up), so within
// this relative distance of a table end either answer is right.
constexpr double END_BAND = 1e-9;

bool above_top(double energy) {
    return !(energy <= TOP_EV * (1.0 + END_BAND));
}
bool surely_inside_top(double energy) {
    return energy <= TOP_EV;
}
constexpr int MAX_COMPONENTS = 100;

// An energy: mostly inside the tables, with their ends and the region around
// 1 keV likely, sometimes anything.
double consume_energy(FuzzedDataProvider &in) {
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
        return consume_double(in);
    case 1:
        return in.PickValueInArray<double>(
            {1000.0, 999.999, 1035.42, 88004.5, 1e6, TOP_EV, 20000100.0, 1072.1, 3202.9});
    case 2:
        return in.ConsumeFloatingPointInRange<double>(1.0, 1500.0);
    default:
        return in.ConsumeFloatingPointInRange<double>(900.0, 2.1e7);
    }
}

bool is_grid_row(int row) {
    return (row >= 1 && row <= 92) || (row >= 120 && row <= 154);
}

int consume_row(FuzzedDataProvider &in) {
    if (in.ConsumeIntegralInRange<int>(0, 3) == 0) return consume_int(in);
    return in.ConsumeIntegralInRange<int>(0, 156);
}

// GETABSORB and GETEXPOSURE: -9 outside (0, 20 MeV], else a coefficient:
// positive from 1 keV, and from the low-energy fit below, which falls to 0
// for energies far below 1 eV.
void check_absorption(double energy) {
    note("GETABSORB and GETEXPOSURE at %a eV", energy);
    for (double mu : {GETABSORB(energy), GETEXPOSURE(energy)}) {
        if (!(energy > 0.0) || above_top(energy)) {
            RPCALC_FUZZ_REQUIRE(mu == -9.0);
        } else if (!surely_inside_top(energy)) {
            RPCALC_FUZZ_REQUIRE(mu == -9.0 || (std::isfinite(mu) && mu > 0.0));
        } else {
            RPCALC_FUZZ_REQUIRE(std::isfinite(mu) && mu >= 0.0);
            if (energy >= 1.0) RPCALC_FUZZ_REQUIRE(mu > 0.0);
        }
    }
}

// One lookup: -9 for energy <= 0 or above the table, then -2 for a row that
// holds no data, then -10 below the table, else a positive coefficient.
void check_lookup(double value, int row, double energy) {
    if (std::isnan(energy)) {
        // Not greater than 0, and not inside any table either.
        RPCALC_FUZZ_REQUIRE(value == -9.0 || (value == -2.0 && !is_grid_row(row)));
        return;
    }
    if (!(energy > 0.0)) {
        RPCALC_FUZZ_REQUIRE(value == -9.0);
        return;
    }
    if (!is_grid_row(row)) {
        RPCALC_FUZZ_REQUIRE(value == -2.0 || (value == -9.0 && !surely_inside_top(energy)));
        return;
    }
    if (above_top(energy)) {
        RPCALC_FUZZ_REQUIRE(value == -9.0);
        return;
    }
    if (!surely_inside_top(energy)) {
        RPCALC_FUZZ_REQUIRE(value == -9.0 || (std::isfinite(value) && value > 0.0));
        return;
    }
    if (energy < BOTTOM_EV * (1.0 - END_BAND)) {
        RPCALC_FUZZ_REQUIRE(value == -10.0);
        return;
    }
    const double row_bottom = row == 132 ? ROW_132_BOTTOM_EV : BOTTOM_EV;
    if (energy > row_bottom * (1.0 + END_BAND))
        RPCALC_FUZZ_REQUIRE(std::isfinite(value) && value > 0.0);
    else
        RPCALC_FUZZ_REQUIRE(value == -10.0 || (std::isfinite(value) && value > 0.0));
}

void check_elements(FuzzedDataProvider &in) {
    const int row = consume_row(in);
    const double energy = consume_energy(in);
    note("GETELEM_ATTEN(_ENG)(%d, %a)", row, energy);
    const double mu = GETELEM_ATTEN(row, energy);
    const double mu_en = GETELEM_ATTEN_ENG(row, energy);
    check_lookup(mu, row, energy);
    check_lookup(mu_en, row, energy);
    check_absorption(energy);
    // Energy absorption never exceeds attenuation.
    if (mu > 0.0 && mu_en > 0.0) RPCALC_FUZZ_REQUIRE(mu_en <= mu * (1.0 + 1e-9));
}

// A mixture: k components then a terminator (an energy not greater than 0:
// zero, negative or NaN), or 101 components without one. A component's
// energy may itself be NaN or not greater than 0, which ends the list there.
// The arrays hold exactly the elements the export may read.
void check_mixture(FuzzedDataProvider &in) {
    const int k = in.ConsumeIntegralInRange<int>(0, MAX_COMPONENTS + 1);
    const bool terminated = k <= MAX_COMPONENTS;
    const std::size_t size = static_cast<std::size_t>(terminated ? k + 1 : k);
    std::vector<int> rows(size);
    std::vector<double> energies(size);
    std::vector<double> weights(size);
    const bool one_energy = in.ConsumeBool();
    const bool early_ends = in.ConsumeIntegralInRange<int>(0, 3) == 0;
    const double shared_energy = consume_energy(in);
    for (int i = 0; i < k; ++i) {
        const auto iu = static_cast<std::size_t>(i);
        rows[iu] = consume_row(in);
        energies[iu] = one_energy ? shared_energy : consume_energy(in);
        // Mostly components with energies > 0; sometimes any energy, so that
        // a NaN or a value <= 0 ends the list before its last element.
        if (!early_ends && !(energies[iu] > 0.0)) energies[iu] = 1e6;
        weights[iu] = in.ConsumeBool() ? consume_finite(in, -2.0, 2.0) : consume_double(in);
    }
    if (terminated) {
        const auto ku = static_cast<std::size_t>(k);
        energies[ku] = in.PickValueInArray<double>(
            {0.0, -0.0, -1.0, -1e300, -std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
             -std::numeric_limits<double>::denorm_min(),
             std::bit_cast<double>(0xfff8000000000001ULL)}); // a NaN with a payload
        rows[ku] = consume_row(in);
        weights[ku] = consume_double(in);
    }
    // Where the export must stop: the first energy not greater than 0.
    int components = 0;
    while (static_cast<std::size_t>(components) < size &&
           energies[static_cast<std::size_t>(components)] > 0.0)
        ++components;
    note("GETMAT_ATTEN(_ENG) of %d components, %d before the first energy not above 0%s, "
         "first row %d at %a eV",
         k, components, terminated ? "" : " without terminator", k > 0 ? rows[0] : 0, energies[0]);
    const double mu = GETMAT_ATTEN(rows.data(), energies.data(), weights.data());
    const double mu_en = GETMAT_ATTEN_ENG(rows.data(), energies.data(), weights.data());
    const double mu_en_member =
        MathFuncs::MyMathFuncs::GETMAT_ATTEN_ENG(rows.data(), energies.data(), weights.data());
    RPCALC_FUZZ_REQUIRE(same_bits(mu_en, mu_en_member));
    if (components == 0 || components > MAX_COMPONENTS) {
        RPCALC_FUZZ_REQUIRE(mu == -9.0 && mu_en == -9.0);
        return;
    }
    // The sum of the weighted lookups, each error value included, in order.
    double sum = 0.0, scale = 0.0;
    double sum_en = 0.0, scale_en = 0.0;
    for (int i = 0; i < components; ++i) {
        const auto iu = static_cast<std::size_t>(i);
        const double term = GETELEM_ATTEN(rows[iu], energies[iu]) * weights[iu];
        const double term_en = GETELEM_ATTEN_ENG(rows[iu], energies[iu]) * weights[iu];
        sum += term;
        scale += std::fabs(term);
        sum_en += term_en;
        scale_en += std::fabs(term_en);
    }
    RPCALC_FUZZ_REQUIRE(agree_scaled(mu, sum, scale));
    RPCALC_FUZZ_REQUIRE(agree_scaled(mu_en, sum_en, scale_en));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    for (int step = 0; step < 8 && in.remaining_bytes() > 0; ++step) {
        if (in.ConsumeBool())
            check_elements(in);
        else
            check_mixture(in);
    }
    return 0;
}
