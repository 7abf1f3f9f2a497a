// Fuzz target: the buildup table and the Taylor store. LOAD_BUILDUPT with any
// counts and any matrix contents (well-formed tables with pokes, or any
// doubles at all), GETBUILDUP at any energy and depth, and LOAD_TAYLORS with
// any slot and length. Caller arrays hold exactly the documented elements.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "rpcalc.h"

namespace {

using namespace rpcalc::fuzz;

constexpr int ROW = 501;       // doubles per matrix row
constexpr int MAX_COUNT = 500; // depth or energy count
constexpr int TAYLOR_MAX_N = 500;

// What the harness knows of the loaded table.
struct TableModel {
    bool loaded = false;
    bool well_formed = false; // energies ascending, depths descending, factors finite
    int depths = 0;
    int energies = 0;
    std::vector<double> matrix;
    double at(int i, int j) const {
        return matrix[static_cast<std::size_t>(i) * ROW + static_cast<std::size_t>(j)];
    }
};

TableModel model; // emptied with the library's table at each input

int consume_count(FuzzedDataProvider &in) {
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
        return consume_int(in);
    case 1:
        return in.PickValueInArray<int>({2, 3, 498, 499, 500, 501});
    default:
        return in.ConsumeIntegralInRange<int>(3, 12);
    }
}

void load(FuzzedDataProvider &in) {
    const int depths = consume_count(in);
    const int energies = consume_count(in);
    const bool counts_ok =
        depths >= 3 && depths <= MAX_COUNT && energies >= 3 && energies <= MAX_COUNT;
    // With counts that are refused nothing may be read.
    std::vector<double> matrix =
        counts_ok ? std::vector<double>(static_cast<std::size_t>(depths + 1) * ROW, 0.0)
                  : double_array(1);
    const bool well_formed = in.ConsumeBool();
    if (counts_ok) {
        auto cell = [&](int i, int j) -> double & {
            return matrix[static_cast<std::size_t>(i) * ROW + static_cast<std::size_t>(j)];
        };
        // Axes: energies ascending from e0 by a ratio, depths descending to x_min.
        // (The ratio is kept small enough that the last energy is finite.)
        const double e0 = consume_finite(in, 1e-3, 1e7);
        const double e_ratio = std::min(consume_finite(in, 1.01, 10.0), std::exp(600.0 / energies));
        const double x_min = consume_finite(in, 1e-3, 5.0);
        const double x_step = consume_finite(in, 1e-2, 20.0);
        const double slope = consume_finite(in, -0.5, 3.0);
        for (int j = 1; j <= energies; ++j)
            cell(0, j) = e0 * std::pow(e_ratio, j - 1);
        for (int i = 1; i <= depths; ++i)
            cell(i, 0) = x_min + x_step * (depths - i);
        for (int i = 1; i <= depths; ++i)
            for (int j = 1; j <= energies; ++j)
                cell(i, j) = std::exp(std::clamp(slope * cell(i, 0) / (1.0 + 0.1 * j), -5.0, 11.0));
        cell(0, 0) = consume_double(in);
        // Pokes: any value at any cell; in a well-formed table only factors,
        // and positive ones within 1e-3 .. 1e5 like the rest: the depth
        // interpolation Bn + (Be - Bn) m loses the smaller factor when two
        // neighbours differ by many orders of magnitude.
        const int pokes = in.ConsumeIntegralInRange<int>(0, well_formed ? 4 : 24);
        for (int p = 0; p < pokes; ++p) {
            // Outside well-formed tables, half of the pokes hit an axis.
            const bool axis = !well_formed && in.ConsumeBool();
            const bool energy_axis = axis && in.ConsumeBool();
            const int i =
                energy_axis ? 0 : in.ConsumeIntegralInRange<int>(well_formed ? 1 : 0, depths);
            const int j = axis && !energy_axis
                              ? 0
                              : in.ConsumeIntegralInRange<int>(well_formed ? 1 : 0, energies);
            cell(i, j) = well_formed ? consume_finite(in, -1.0, 1e3) : consume_double(in);
            if (well_formed && cell(i, j) > 0.0) cell(i, j) = std::max(cell(i, j), 1e-3);
        }
    }
    note("LOAD_BUILDUPT(matrix, %d, %d), %s", depths, energies,
         well_formed ? "well formed" : "any contents");
    const int result = LOAD_BUILDUPT(matrix.data(), depths, energies);
    model = TableModel{};
    if (depths > MAX_COUNT || energies > MAX_COUNT) {
        RPCALC_FUZZ_REQUIRE(result == -11);
        return;
    }
    if (depths < 3 || energies < 3) {
        RPCALC_FUZZ_REQUIRE(result == -12);
        return;
    }
    bool factors_ok = true;
    for (int i = 1; i <= depths; ++i)
        for (int j = 1; j <= energies; ++j)
            if (!(matrix[static_cast<std::size_t>(i) * ROW + static_cast<std::size_t>(j)] > 0.0))
                factors_ok = false;
    if (!factors_ok) {
        RPCALC_FUZZ_REQUIRE(result == -13);
        return;
    }
    RPCALC_FUZZ_REQUIRE(result == 0);
    model.loaded = true;
    model.well_formed = well_formed;
    model.depths = depths;
    model.energies = energies;
    model.matrix = std::move(matrix);
}

void check_at_grid_point(FuzzedDataProvider &in) {
    if (!model.loaded) return;
    const int i = in.ConsumeIntegralInRange<int>(1, model.depths);
    const int j = in.ConsumeIntegralInRange<int>(1, model.energies);
    note("GETBUILDUP(%a, %a) at grid point %d, %d", model.at(0, j), model.at(i, 0), i, j);
    const double b = GETBUILDUP(model.at(0, j), model.at(i, 0));
    // At the axis values of any table, NaN and infinities included: a code
    // or a finite value.
    RPCALC_FUZZ_REQUIRE(is_one_of(b, {-10, -13, -14}) || std::isfinite(b));
    if (!model.well_formed) return;
    // At a tabulated energy and depth the factor itself comes back, unless
    // its logarithm is beyond the overflow limit.
    if (std::log(model.at(i, j)) > 700.0) return;
    note("GETBUILDUP(%a, %a) at grid point %d, %d of %d x %d: %a, factor %a", model.at(0, j),
         model.at(i, 0), i, j, model.depths, model.energies, b, model.at(i, j));
    RPCALC_FUZZ_REQUIRE(close(b, model.at(i, j), 1e-7));
}

void check_reader(FuzzedDataProvider &in) {
    double energy, depth;
    if (model.loaded && model.well_formed && in.ConsumeBool()) {
        energy = consume_finite(in, model.at(0, 1) * 0.5, model.at(0, model.energies) * 2.0);
        depth = consume_finite(in, -0.5, model.at(1, 0) * 1.1);
    } else {
        energy = consume_double(in);
        depth = consume_double(in, -5.0, 100.0);
    }
    note("GETBUILDUP(%a, %a)", energy, depth);
    const double b = GETBUILDUP(energy, depth);
    if (!model.loaded) {
        RPCALC_FUZZ_REQUIRE(b == -14.0);
        return;
    }
    // Whatever the table holds (axes may hold NaN or infinities), the answer
    // is a code or a finite value.
    RPCALC_FUZZ_REQUIRE(is_one_of(b, {-10, -13, -14}) || std::isfinite(b));
    // No order of the checks is promised for NaN, only a code or a value.
    if (std::isnan(energy) || std::isnan(depth)) return;
    if (depth < 0.0 || depth > model.at(1, 0)) {
        RPCALC_FUZZ_REQUIRE(b == -10.0);
        return;
    }
    if (energy <= 0.0) {
        RPCALC_FUZZ_REQUIRE(b == -13.0);
        return;
    }
    if (!model.well_formed) return;
    if (b == -14.0) return; // overflow of an extrapolation
    RPCALC_FUZZ_REQUIRE(std::isfinite(b) && b >= 0.0);
    // Inside the table the factor lies between the tabulated factors and 1.
    const double e_low = model.at(0, 1);
    const double e_high = model.at(0, model.energies);
    if (energy >= e_low && energy <= e_high) {
        double low = 1.0, high = 1.0;
        for (int i = 1; i <= model.depths; ++i)
            for (int j = 1; j <= model.energies; ++j) {
                low = std::min(low, model.at(i, j));
                high = std::max(high, model.at(i, j));
            }
        RPCALC_FUZZ_REQUIRE(b >= low * (1.0 - 1e-7) && b <= high * (1.0 + 1e-7));
    }
    if (depth == 0.0 && energy >= e_low && energy <= e_high) RPCALC_FUZZ_REQUIRE(close(b, 1.0));
}

void load_taylors(FuzzedDataProvider &in) {
    const double length_value =
        in.ConsumeBool() ? consume_finite(in, -3.0, 510.0) : consume_double(in);
    const double slot_value =
        in.ConsumeBool() ? consume_finite(in, -2.0, 103.0) : consume_double(in);
    const double n = std::trunc(length_value + 1.0);
    const double slot = std::trunc(slot_value);
    const bool slot_ok = slot >= 0.0 && slot <= 100.0;
    const bool n_ok = !(n > TAYLOR_MAX_N);
    // The arrays hold N + 1 elements when the call is valid and N >= 0, else
    // only element 0.
    const std::size_t size =
        slot_ok && n_ok && n >= 0.0 ? static_cast<std::size_t>(n) + 1 : std::size_t{1};
    std::vector<double> first(size), second(size), third(size), fourth(size);
    for (std::size_t k = 0; k < size; ++k) {
        first[k] = consume_double(in);
        second[k] = consume_double(in);
        third[k] = consume_double(in);
        fourth[k] = consume_double(in);
    }
    first[0] = length_value;
    second[0] = slot_value;
    note("LOAD_TAYLORS with first[0] %a, second[0] %a", length_value, slot_value);
    const int result = LOAD_TAYLORS(first.data(), second.data(), third.data(), fourth.data());
    RPCALC_FUZZ_REQUIRE(result == MathFuncs::MyMathFuncs::LOAD_TAYLORS(
                                      first.data(), second.data(), third.data(), fourth.data()));
    if (!slot_ok && !(n_ok || std::isnan(n))) {
        RPCALC_FUZZ_REQUIRE(result == -11 || result == -12);
    } else if (!slot_ok) {
        RPCALC_FUZZ_REQUIRE(result == -11);
    } else if (std::isnan(n)) {
        RPCALC_FUZZ_REQUIRE(result == 0 || result == -12);
    } else if (!n_ok) {
        RPCALC_FUZZ_REQUIRE(result == -12);
    } else {
        RPCALC_FUZZ_REQUIRE(result == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // Each input starts with no table, so that it replays on its own.
    const double none[1] = {0.0};
    RPCALC_FUZZ_REQUIRE(LOAD_BUILDUPT(none, 0, 0) == -12);
    model = TableModel{};
    for (int step = 0; step < 12 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange<int>(0, 5)) {
        case 0:
            load(in);
            break;
        case 1:
            load_taylors(in);
            break;
        case 2:
            check_at_grid_point(in);
            break;
        default:
            check_reader(in);
            break;
        }
    }
    return 0;
}
