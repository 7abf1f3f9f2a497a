// Fuzz target: the shield store. Sequences of LOAD_SHIELD with any densities,
// thicknesses, rows (fractions, huge values, infinities) and fractions, and
// of the four readers at any energy or key. A model of the shield kept here
// says what each reader must answer.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "rpcalc.h"

namespace {

using namespace rpcalc::fuzz;

constexpr int MAX_COMPONENTS = 100; // a 100th component is kept and refused
constexpr int LINE_ARRAY = 1000;
constexpr int MAX_LINES = 100; // GETATTEN handles at most 100 lines

// The shield as the readers must see it. The library stores the integer part
// of each row; a row beyond the table (however large) gives -2 per component,
// as row 155 does.
struct ShieldModel {
    bool defined = false;
    double density = 0.0;
    double thickness = 0.0;
    std::vector<int> rows;
    std::vector<double> weights;
};

ShieldModel model; // emptied with the library's shield at each input

// The row a component value > 0 looks up.
int row_for_lookup(double a) {
    if (a >= 155.0) return 155;
    return static_cast<int>(std::trunc(a));
}

// A component's row value: mostly a row, sometimes a fraction, a huge value,
// a subnormal, or (rarely) a value not greater than 0 or NaN, which ends the
// list early.
double consume_row_value(FuzzedDataProvider &in) {
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
        return in.PickValueInArray<double>({0.5, 82.9, 1e300, 3e9, 2147483648.0,
                                            std::numeric_limits<double>::infinity(),
                                            std::numeric_limits<double>::max(), 155.0, 93.0});
    case 1:
        return in.ConsumeFloatingPointInRange<double>(1e-300, 1e12);
    case 2:
        return in.ConsumeIntegralInRange<int>(0, 15) == 0 ? consume_double(in)
                                                          : consume_subnormal(in);
    default:
        return static_cast<double>(in.ConsumeIntegralInRange<int>(1, 160));
    }
}

void load(FuzzedDataProvider &in) {
    const int k = in.ConsumeIntegralInRange<int>(0, MAX_COMPONENTS);
    const bool refused = k == MAX_COMPONENTS;
    // a[0..k] then the ending element, b[0..k]; with 100 components there is
    // no ending element to read.
    auto a = double_array(static_cast<std::size_t>(refused ? k + 1 : k + 2));
    auto b = double_array(static_cast<std::size_t>(k + 1));
    a[0] = in.ConsumeBool() ? consume_finite(in, -1.0, 20.0) : consume_double(in);
    b[0] = in.ConsumeBool() ? consume_finite(in, -1.0, 50.0) : consume_double(in);
    for (int i = 1; i <= k; ++i) {
        a[static_cast<std::size_t>(i)] = consume_row_value(in);
        b[static_cast<std::size_t>(i)] =
            in.ConsumeBool() ? consume_finite(in, -1.0, 1.0) : consume_double(in);
    }
    if (!refused)
        a[static_cast<std::size_t>(k + 1)] = in.PickValueInArray<double>(
            {0.0, -0.0, -1.0, -1e300, -std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
             -std::numeric_limits<double>::denorm_min()});
    // The list ends at the first a[i], i >= 1, not greater than 0 (NaN too).
    int end = 1;
    while (end <= k && a[static_cast<std::size_t>(end)] > 0.0)
        ++end;
    note("LOAD_SHIELD with %d components, ending at %d, density %a, thickness %a", k, end, a[0],
         b[0]);
    const int result = LOAD_SHIELD(a.data(), b.data());
    if (!(a[0] > 0.0) || !std::isfinite(a[0])) {
        RPCALC_FUZZ_REQUIRE(result == -11); // the previous shield stays
        return;
    }
    RPCALC_FUZZ_REQUIRE(result == (end == MAX_COMPONENTS + 1 ? -12 : end));
    model = ShieldModel{};
    model.density = a[0];
    model.thickness = b[0];
    for (int i = 1; i < end && i <= k; ++i) {
        const int row = row_for_lookup(a[static_cast<std::size_t>(i)]);
        if (row <= 0) break; // a row below 1 ends the list for the readers
        model.rows.push_back(row);
        model.weights.push_back(b[static_cast<std::size_t>(i)]);
    }
    model.defined = !model.rows.empty();
}

struct Sum {
    double value = 0.0;
    double scale = 0.0; // sum of the terms' magnitudes
    void add(double term) {
        value += term;
        scale += std::fabs(term);
    }
};

Sum model_mass_coefficient(double energy, bool absorption) {
    Sum sum;
    for (std::size_t k = 0; k < model.rows.size(); ++k)
        sum.add((absorption ? GETELEM_ATTEN_ENG(model.rows[k], energy)
                            : GETELEM_ATTEN(model.rows[k], energy)) *
                model.weights[k]);
    return sum;
}

double consume_energy(FuzzedDataProvider &in) {
    if (in.ConsumeIntegralInRange<int>(0, 3) == 0) return consume_double(in);
    return in.ConsumeFloatingPointInRange<double>(500.0, 2.1e7);
}

void read_at_energy(FuzzedDataProvider &in) {
    const double energy = consume_energy(in);
    note("shield readers at %a eV", energy);
    const double mu = PHOTONATTEN(energy);
    const double mu_en = PHOTONENGABS(energy);
    const double mfp = GETMFP(energy);
    RPCALC_FUZZ_REQUIRE(same_bits(mu, MathFuncs::MyMathFuncs::PHOTONATTEN(energy)));
    RPCALC_FUZZ_REQUIRE(same_bits(mu_en, MathFuncs::MyMathFuncs::PHOTONENGABS(energy)));
    RPCALC_FUZZ_REQUIRE(same_bits(mfp, MathFuncs::MyMathFuncs::GETMFP(energy)));
    if (energy <= 0.0) {
        RPCALC_FUZZ_REQUIRE(mu == -9.0 && mu_en == -9.0 && mfp == -9.0);
        return;
    }
    if (!model.defined) {
        if (std::isnan(energy)) {
            RPCALC_FUZZ_REQUIRE(mu == -9.0 || mu == -11.0);
            RPCALC_FUZZ_REQUIRE(mu_en == -9.0 || mu_en == -13.0);
            return;
        }
        RPCALC_FUZZ_REQUIRE(mu == -11.0 && mu_en == -13.0 && mfp == -11.0);
        return;
    }
    if (std::isnan(energy) && mu == -9.0) {
        RPCALC_FUZZ_REQUIRE(mu_en == -9.0 && mfp == -9.0);
        return;
    }
    const Sum mass_mu = model_mass_coefficient(energy, false);
    const Sum mass_mu_en = model_mass_coefficient(energy, true);
    RPCALC_FUZZ_REQUIRE(
        agree_scaled(mu, mass_mu.value * model.density, mass_mu.scale * std::fabs(model.density)));
    RPCALC_FUZZ_REQUIRE(agree_scaled(mu_en, mass_mu_en.value, mass_mu_en.scale));
    // A slab of thickness 0 is 0 mean free paths, even where mu overflows.
    RPCALC_FUZZ_REQUIRE(
        agree(mfp, mu < 0.0 ? mu : (model.thickness == 0.0 ? 0.0 : mu * model.thickness)));
}

void line_sum(FuzzedDataProvider &in) {
    const int floor_ev = consume_floor(in);
    SETENERGYMIN(floor_ev);
    const int floor_stored = GETENERGYMIN();
    const auto k = consume_key(in);
    note("GETATTEN(%d, %d, %d), floor %d", k.Z, k.A, k.state, floor_stored);
    const double sum = GETATTEN(k.Z, k.A, k.state);
    if (!model.defined) {
        RPCALC_FUZZ_REQUIRE(sum == -13.0);
        return;
    }
    if (!key_in_range(k.Z, k.A, k.state)) {
        RPCALC_FUZZ_REQUIRE(sum == -2.0);
        return;
    }
    auto energies = double_array(LINE_ARRAY);
    auto intensities = double_array(LINE_ARRAY);
    const int n = GETPHOTONS(energies.data(), intensities.data(), k.Z, k.A, k.state);
    if (n <= 0) {
        RPCALC_FUZZ_REQUIRE(sum == 0.0);
        return;
    }
    Sum expected;
    int counted = 0;
    for (int i = 1; i <= n; ++i) {
        const double e = energies[static_cast<std::size_t>(i)];
        if (!(e > static_cast<double>(floor_stored))) continue;
        if (++counted > MAX_LINES) break;
        for (std::size_t c = 0; c < model.rows.size(); ++c)
            expected.add(GETELEM_ATTEN(model.rows[c], e) * model.weights[c]);
    }
    if (counted > MAX_LINES) {
        RPCALC_FUZZ_REQUIRE(sum == -9.0);
        return;
    }
    RPCALC_FUZZ_REQUIRE(agree_scaled(sum, expected.value, expected.scale));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // Each input starts with no shield, so that it replays on its own.
    const double a[2] = {1.0, 0.0};
    const double b[2] = {1.0, 0.0};
    RPCALC_FUZZ_REQUIRE(LOAD_SHIELD(a, b) == 1);
    model = ShieldModel{};
    for (int step = 0; step < 12 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange<int>(0, 4)) {
        case 0:
            load(in);
            break;
        case 1:
            line_sum(in);
            break;
        default:
            read_at_energy(in);
            break;
        }
    }
    return 0;
}
