// Fuzz target: the dose estimates and photon yield of one nuclide, with any
// keys, activities and energy floors, checked against the nuclide's line list.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "rpcalc.h"

namespace {

using namespace rpcalc::fuzz;

constexpr int LINE_ARRAY = 1000;
// The dose rate is formed as S x 4.5916e-05 x activity / 1e7, in that order:
// beyond this activity the product may overflow before the division.
constexpr double HUGE_ACTIVITY = 1e300;

void check_nuclide(FuzzedDataProvider &in) {
    SETENERGYMIN(consume_floor(in));
    const int floor_ev = GETENERGYMIN();
    const auto k = consume_key(in);
    const double activity =
        in.ConsumeBool() ? consume_finite(in, -1e12, 1e12) : consume_double(in, -1e15, 1e15);
    note("dose estimates of (%d, %d, %d), activity %a, floor %d", k.Z, k.A, k.state, activity,
         floor_ev);
    const double per_bq = GETDOSE(k.Z, k.A, k.state);
    const double rate = GETSV(k.Z, k.A, k.state, activity);
    const double photons = GETMCNPWT(k.Z, k.A, k.state);
    if (!key_in_range(k.Z, k.A, k.state)) {
        RPCALC_FUZZ_REQUIRE(per_bq == -2.0 && rate == -2.0 && photons == -2.0);
        return;
    }
    auto energies = double_array(LINE_ARRAY);
    auto intensities = double_array(LINE_ARRAY);
    const int n = GETPHOTONS(energies.data(), intensities.data(), k.Z, k.A, k.state);
    if (n < 0) { // a key that names no nuclide
        RPCALC_FUZZ_REQUIRE(per_bq == -2.0 && rate == 0.0 && photons == 0.0);
        return;
    }
    RPCALC_FUZZ_REQUIRE(std::isfinite(per_bq) && per_bq >= 0.0);
    // Photons per decay: the sum of the intensities above the floor.
    double yield = 0.0;
    int above = 0;
    for (int i = 1; i <= n; ++i)
        if (energies[static_cast<std::size_t>(i)] > static_cast<double>(floor_ev)) {
            yield += intensities[static_cast<std::size_t>(i)];
            ++above;
        }
    RPCALC_FUZZ_REQUIRE(close(photons, yield, 1e-12));
    if (above == 0) {
        RPCALC_FUZZ_REQUIRE(per_bq == 0.0 && photons == 0.0 && rate == 0.0);
        return;
    }
    // The dose rate of an activity is the rate per becquerel times it, and a
    // negative result is refused with -7.
    if (std::isnan(activity) || std::fabs(activity) > HUGE_ACTIVITY) return;
    // (A subnormal activity may underflow to a zero rate on the way.)
    const double expected = per_bq * activity;
    const bool tiny = std::fabs(activity) < 1e-290;
    if (activity < 0.0 && per_bq > 0.0) {
        RPCALC_FUZZ_REQUIRE(rate == -7.0 || (tiny && rate == 0.0));
    } else if (std::isfinite(expected)) {
        RPCALC_FUZZ_REQUIRE(std::isfinite(rate) &&
                            (close(rate, expected, 1e-9) || (tiny && std::fabs(rate) < 1e-300)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    for (int step = 0; step < 12 && in.remaining_bytes() > 0; ++step)
        check_nuclide(in);
    return 0;
}
