// Fuzz target: the nuclide property queries, the energy floor and the line
// lists of one nuclide, with any keys, amounts, selectors and floors. The
// inventory stays empty here, so the all-zero key is an invalid key.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "rpcalc.h"

namespace {

using namespace rpcalc::fuzz;

constexpr int MODE_ARRAY = 6;         // GETDECAYMODE: 6 elements always suffice
constexpr int LINE_ARRAY = 1000;      // line lists: 1000 elements always suffice
constexpr double HUGE_AMOUNT = 1e100; // beyond it an activity may overflow
constexpr int LAST_MODE_CODE = 20;    // the decay mode codes listed in rpcalc.h

// Queries that return one double: -2 exactly when the key is bad.
void check_scalar_queries(FuzzedDataProvider &in) {
    const auto k = consume_key(in);
    const double amount = consume_double(in, -1e3, 1e3);
    note("queries of (%d, %d, %d), amount %a", k.Z, k.A, k.state, amount);
    const bool known = key_in_range(k.Z, k.A, k.state) && HALFLIFE(k.Z, k.A, k.state) != -2.0;
    const double half_life = HALFLIFE(k.Z, k.A, k.state);
    const double activity = GETBEQ(k.Z, k.A, k.state, amount);
    const double mass = GETMASS(k.Z, k.A, k.state, amount);
    const double dose = GETTOXIC(k.Z, k.A, k.state, amount);
    if (!key_in_range(k.Z, k.A, k.state)) {
        RPCALC_FUZZ_REQUIRE(half_life == -2.0);
    }
    if (!known) {
        RPCALC_FUZZ_REQUIRE(activity == -2.0 && mass == -2.0 && dose == -2.0);
        return;
    }
    RPCALC_FUZZ_REQUIRE(std::isfinite(half_life) && half_life >= 0.0);
    if (std::isfinite(amount) && std::fabs(amount) <= HUGE_AMOUNT) {
        RPCALC_FUZZ_REQUIRE(std::isfinite(activity) && std::isfinite(mass) && std::isfinite(dose));
        // The amount's sign passes through; a stable nuclide gives 0.
        RPCALC_FUZZ_REQUIRE(activity * amount >= 0.0 && dose * amount >= 0.0);
        RPCALC_FUZZ_REQUIRE(mass * amount >= 0.0);
        if (half_life == 0.0) RPCALC_FUZZ_REQUIRE(activity == 0.0 && mass == 0.0);
        // Mass and activity are inverse conversions of one decay constant.
        if (half_life > 0.0 && std::fabs(amount) > 1e-30 && std::fabs(amount) < 1e30) {
            const double back = GETMASS(k.Z, k.A, k.state, activity);
            if (activity != 0.0) RPCALC_FUZZ_REQUIRE(close(back, amount, 1e-9));
        }
    }
}

void check_decay_modes(FuzzedDataProvider &in) {
    const auto k = consume_key(in);
    note("GETDECAYMODE(%d, %d, %d)", k.Z, k.A, k.state);
    auto codes = int_array(MODE_ARRAY);
    auto percents = double_array(MODE_ARRAY);
    const int n = GETDECAYMODE(codes.data(), percents.data(), k.Z, k.A, k.state);
    const bool known = key_in_range(k.Z, k.A, k.state) && HALFLIFE(k.Z, k.A, k.state) != -2.0;
    RPCALC_FUZZ_REQUIRE(known ? (n >= 0 && n < MODE_ARRAY) : n == -2);
    RPCALC_FUZZ_REQUIRE(codes[0] == INT_CANARY && is_canary(percents[0]));
    for (int i = 1; i < MODE_ARRAY; ++i) {
        if (i <= n) {
            RPCALC_FUZZ_REQUIRE(codes[i] >= 1 && codes[i] <= LAST_MODE_CODE);
            RPCALC_FUZZ_REQUIRE(std::isfinite(percents[i]) && percents[i] >= 0.0 &&
                                percents[i] <= 100.0 + 1e-6);
        } else {
            RPCALC_FUZZ_REQUIRE(codes[i] == INT_CANARY && is_canary(percents[i]));
        }
    }
}

void check_decay_energies(FuzzedDataProvider &in) {
    const auto k = consume_key(in);
    const int selector = consume_int(in);
    note("GETDECAYENG(%d, %d, %d, %d)", k.Z, k.A, k.state, selector);
    const bool known = key_in_range(k.Z, k.A, k.state) && HALFLIFE(k.Z, k.A, k.state) != -2.0;
    const double e = GETDECAYENG(k.Z, k.A, k.state, selector);
    if (!known || selector < 0 || selector > 3) {
        RPCALC_FUZZ_REQUIRE(e == -2.0);
        return;
    }
    RPCALC_FUZZ_REQUIRE(std::isfinite(e) && e >= 0.0);
    double parts = 0.0;
    for (int s = 0; s <= 2; ++s)
        parts += GETDECAYENG(k.Z, k.A, k.state, s);
    const double total = GETDECAYENG(k.Z, k.A, k.state, 3);
    // The total is the sum of its parts up to the rounding of the data.
    RPCALC_FUZZ_REQUIRE(std::fabs(total - parts) <= 1e-3 * total + 1e-3);
}

struct LineList {
    int n;
    std::vector<double> energies;
    std::vector<double> intensities;
};

template <typename Export> LineList lines_of(Export list, int Z, int A, int state) {
    LineList l{0, double_array(LINE_ARRAY), double_array(LINE_ARRAY)};
    l.n = list(l.energies.data(), l.intensities.data(), Z, A, state);
    return l;
}

// A single-nuclide list: energies above the floor, ascending within a kind,
// nothing written at element 0 or after n.
void check_list(const LineList &l, int floor_ev, bool known, bool ascending) {
    RPCALC_FUZZ_REQUIRE(known ? (l.n >= 0 && l.n < LINE_ARRAY) : l.n == -2);
    RPCALC_FUZZ_REQUIRE(is_canary(l.energies[0]) && is_canary(l.intensities[0]));
    for (int i = 1; i < LINE_ARRAY; ++i) {
        if (i > l.n) {
            RPCALC_FUZZ_REQUIRE(is_canary(l.energies[i]) && is_canary(l.intensities[i]));
            continue;
        }
        RPCALC_FUZZ_REQUIRE(std::isfinite(l.energies[i]) && l.energies[i] > 0.0);
        RPCALC_FUZZ_REQUIRE(l.energies[i] > static_cast<double>(floor_ev));
        RPCALC_FUZZ_REQUIRE(std::isfinite(l.intensities[i]) && l.intensities[i] >= 0.0);
        if (ascending && i > 1) RPCALC_FUZZ_REQUIRE(l.energies[i - 1] <= l.energies[i]);
    }
}

void check_line_lists(FuzzedDataProvider &in) {
    const int floor_ev = consume_floor(in);
    RPCALC_FUZZ_REQUIRE(SETENERGYMIN(floor_ev) == 0);
    const int stored = GETENERGYMIN();
    RPCALC_FUZZ_REQUIRE(stored == (floor_ev < 0 ? 0 : floor_ev));
    auto k = consume_key(in);
    if (in.ConsumeIntegralInRange<int>(0, 15) == 0) k = {0, 0, 0};
    note("line lists of (%d, %d, %d), floor %d", k.Z, k.A, k.state, floor_ev);
    const bool known = key_in_range(k.Z, k.A, k.state) && HALFLIFE(k.Z, k.A, k.state) != -2.0;
    const LineList gamma = lines_of(GETGAMMA, k.Z, k.A, k.state);
    const LineList xrays = lines_of(GETXRAYS, k.Z, k.A, k.state);
    const LineList photons = lines_of(GETPHOTONS, k.Z, k.A, k.state);
    check_list(gamma, stored, known, true);
    check_list(xrays, stored, known, true);
    check_list(photons, stored, known, false);
    if (!known) return;
    // GETPHOTONS is the gamma list followed by the x-ray list.
    RPCALC_FUZZ_REQUIRE(photons.n == gamma.n + xrays.n);
    for (int i = 1; i <= gamma.n; ++i)
        RPCALC_FUZZ_REQUIRE(same_bits(photons.energies[i], gamma.energies[i]) &&
                            same_bits(photons.intensities[i], gamma.intensities[i]));
    for (int i = 1; i <= xrays.n; ++i)
        RPCALC_FUZZ_REQUIRE(same_bits(photons.energies[gamma.n + i], xrays.energies[i]) &&
                            same_bits(photons.intensities[gamma.n + i], xrays.intensities[i]));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    RPCALC_FUZZ_REQUIRE(GETVERSION() == 101);
    for (int step = 0; step < 16 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0:
            check_scalar_queries(in);
            break;
        case 1:
            check_decay_modes(in);
            break;
        case 2:
            check_decay_energies(in);
            break;
        default:
            check_line_lists(in);
            break;
        }
    }
    return 0;
}
