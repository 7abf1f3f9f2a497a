// Fuzz target: the inventory store. Any sequence of DECAY (any keys, amounts,
// times, point counts and modes), RESETMEM, floor changes and inventory
// spectra. A model of the store's settings kept here says which code each
// call must give; after each call the published inventory is checked: at
// most 300 nuclides, codes in row 0 that decode to table nuclides, earlier
// nuclides keeping their columns, zeros outside the written block.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "rpcalc.h"

namespace {

using namespace rpcalc::fuzz;

constexpr int ROWS = 1001;
constexpr int COLS = 301;
constexpr int MAX_NUCLIDES = 300;
constexpr int MAX_POINTS = 1000;
constexpr int LINE_ARRAY = 1000;
constexpr int NEUTRON_CODE = 1;
constexpr double HUGE_AMOUNT = 1e100; // g

struct Settings {
    double t_min = 0.0;
    double t_max = 0.0;
    int points = 300;
    int mode = 0;
};

// The store as far as the harness can know it.
struct StoreModel {
    Settings stored;           // the held settings, when bound
    bool bound = false;        // a call adopted its settings since the last clear
    int count = 0;             // nuclides held
    std::vector<double> codes; // codes known from the last published row 0
    bool count_known = true;   // false after -8, whose count is not published
    // An amount above HUGE_AMOUNT was stored: activities and doses may then
    // overflow, so cell values are not checked until the store is cleared.
    bool huge_amounts = false;
};

StoreModel model; // emptied with the library's store at each input
Settings last_call;

std::vector<double> &result_matrix() {
    static std::vector<double> m(static_cast<std::size_t>(ROWS) * COLS);
    return m;
}

double cell(const std::vector<double> &m, int w, int j) {
    return m[static_cast<std::size_t>(w) * COLS + static_cast<std::size_t>(j)];
}

void clear_model() {
    model.stored = Settings{};
    model.bound = false;
    model.count = 0;
    model.codes.clear();
    model.count_known = true;
    model.huge_amounts = false;
}

Settings consume_settings(FuzzedDataProvider &in) {
    if (in.ConsumeIntegralInRange<int>(0, 2) != 0) return last_call; // accumulate
    Settings s;
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        s.t_min = 0.0;
        break;
    case 1:
        s.t_min = consume_double(in, -1.0, 1e6);
        break;
    default:
        s.t_min = consume_finite(in, 1e-3, 1e6);
        break;
    }
    s.t_max = in.ConsumeIntegralInRange<int>(0, 3) == 0 ? consume_double(in, -1.0, 1e14)
                                                        : consume_finite(in, 0.0, 1e12);
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
        s.points = consume_int(in);
        break;
    case 1:
        s.points = in.ConsumeIntegralInRange<int>(990, 1002);
        break;
    default:
        s.points = in.ConsumeIntegralInRange<int>(1, 12);
        break;
    }
    s.mode = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? consume_int(in)
                                                       : in.ConsumeIntegralInRange<int>(0, 4);
    return s;
}

// Does a code in row 0 name a nuclide of the tables (the free neutron, which
// one decay tree reaches, included)?
bool names_table_nuclide(double code) {
    if (code == NEUTRON_CODE) return true;
    if (!(code >= 10001.0 && code < 1'000'000.0) || code != std::trunc(code)) return false;
    const int c = static_cast<int>(code);
    const int Z = c / 10000;
    const int state = (c % 10000) / 1000;
    const int A = c % 1000;
    return key_in_range(Z, A, state) && HALFLIFE(Z, A, state) != -2.0;
}

bool untouched(const std::vector<double> &m) {
    return std::all_of(m.begin(), m.end(), [](double v) { return is_canary(v); });
}

bool all_zero(const std::vector<double> &m) {
    return std::all_of(m.begin(), m.end(), [](double v) { return v == 0.0; });
}

// A published inventory of `count` nuclides over `points` times.
void check_published(const std::vector<double> &m, int count, const Settings &s) {
    RPCALC_FUZZ_REQUIRE(cell(m, 0, 0) == 0.0);
    const bool writes_cells = s.mode >= 1 && s.mode <= 4;
    if (!writes_cells) {
        RPCALC_FUZZ_REQUIRE(all_zero(m));
        return;
    }
    // Row 0: distinct table nuclides, the known ones first in their columns.
    for (int j = 1; j <= count; ++j) {
        const double code = cell(m, 0, j);
        RPCALC_FUZZ_REQUIRE(names_table_nuclide(code));
        for (int i = 1; i < j; ++i)
            RPCALC_FUZZ_REQUIRE(cell(m, 0, i) != code);
        if (static_cast<std::size_t>(j) <= model.codes.size())
            RPCALC_FUZZ_REQUIRE(model.codes[static_cast<std::size_t>(j) - 1] == code);
    }
    model.codes.assign(m.begin() + 1, m.begin() + 1 + count);
    // Column 0: the time grid, from 0 (or t_max alone) growing to t_max;
    // grids with a point that is not finite are refused (subnormal steps may
    // vanish).
    for (int w = 1; w <= s.points; ++w) {
        const double t = cell(m, w, 0);
        RPCALC_FUZZ_REQUIRE(std::isfinite(t) && t >= 0.0);
        if (w > 1) RPCALC_FUZZ_REQUIRE(t >= cell(m, w - 1, 0));
    }
    RPCALC_FUZZ_REQUIRE(close(cell(m, s.points, 0), s.t_max, 1e-9) ||
                        std::fabs(cell(m, s.points, 0) - s.t_max) <= 1e-300);
    if (s.points >= 2) RPCALC_FUZZ_REQUIRE(cell(m, 1, 0) == 0.0);
    // Cells: amounts, activities, dose rates or doses, never negative except
    // the -2 of a code without a key (the neutron) in modes 2 to 4.
    for (int w = 0; w < ROWS; ++w)
        for (int j = 0; j < COLS; ++j) {
            const double v = cell(m, w, j);
            if (w > s.points || j > count) {
                RPCALC_FUZZ_REQUIRE(v == 0.0);
                continue;
            }
            if (w == 0 || j == 0 || model.huge_amounts) continue;
            const bool neutron = cell(m, 0, j) == NEUTRON_CODE;
            if (neutron && s.mode >= 2) {
                RPCALC_FUZZ_REQUIRE(v == -2.0);
                continue;
            }
            RPCALC_FUZZ_REQUIRE(std::isfinite(v) && v >= 0.0);
        }
}

// Whether every point of the grid of valid finite settings is finite: 0,
// then t_min times (t_max / t_min)^(1 / (points - 2)) step by step, or
// linear steps of t_max / (points - 1), as the grid is documented.
bool grid_is_finite(const Settings &s) {
    if (s.points < 1 || s.points > MAX_POINTS || !(s.t_min >= 0.0) || !(s.t_max >= s.t_min))
        return true; // refused otherwise
    if (s.points <= 2) return std::isfinite(s.t_max);
    double t = 0.0;
    if (s.t_min == 0.0) {
        const double step = s.t_max / (s.points - 1);
        for (int w = 2; w <= s.points; ++w)
            t += step;
        return std::isfinite(t);
    }
    const double ratio = std::pow(s.t_max / s.t_min, 1.0 / (s.points - 2));
    t = s.t_min;
    for (int w = 3; w <= s.points; ++w)
        t *= ratio;
    return std::isfinite(t);
}

void decay_call(const KeyList::Key &k, double amount, const Settings &call) {
    last_call = call;
    note("DECAY(result, %d, %d, %d, %a, %a, %a, %d, %d)", k.Z, k.A, k.state, amount, call.t_min,
         call.t_max, call.points, call.mode);
    auto &m = result_matrix();
    std::fill(m.begin(), m.end(), canary());
    const int result =
        DECAY(m.data(), k.Z, k.A, k.state, amount, call.t_min, call.t_max, call.points, call.mode);

    // Settings are adopted first when none are held; a grid ending at 0 s
    // binds them like any other.
    if (!model.bound) {
        model.stored = call;
        model.bound = true;
    }
    const Settings &st = model.stored;
    const bool key_ok = key_in_range(k.Z, k.A, k.state);
    // An amount must be greater than 0 and finite (an infinite one has no
    // normalisation ratio).
    const bool amount_ok = amount > 0.0 && std::isfinite(amount);
    std::vector<int> settings_faults;
    if (st.t_min > st.t_max) settings_faults.push_back(-5);
    if (st.points < 1 || st.points > MAX_POINTS) settings_faults.push_back(-4);
    if (st.t_min < 0.0 || st.t_max < 0.0) settings_faults.push_back(-5);
    // A time that is not a finite number, or a grid with a point past the
    // largest double, is a bad time.
    if (!std::isfinite(st.t_min) || !std::isfinite(st.t_max) || !grid_is_finite(st))
        settings_faults.push_back(-5);
    if (!key_ok || !amount_ok || !settings_faults.empty()) {
        if (!key_ok)
            RPCALC_FUZZ_REQUIRE(result == -2);
        else if (!amount_ok)
            RPCALC_FUZZ_REQUIRE(result == -3);
        else
            RPCALC_FUZZ_REQUIRE(std::find(settings_faults.begin(), settings_faults.end(), result) !=
                                settings_faults.end());
        RPCALC_FUZZ_REQUIRE(untouched(m));
        return;
    }
    if (call.mode == 0) {
        RPCALC_FUZZ_REQUIRE(result == 0 && all_zero(m));
        clear_model();
        return;
    }
    const bool same = call.mode == st.mode && call.points == st.points && call.t_max == st.t_max &&
                      call.t_min == st.t_min;
    if (!same) {
        RPCALC_FUZZ_REQUIRE(result == -6 && all_zero(m));
        clear_model();
        return;
    }
    const bool writes_cells = call.mode >= 1 && call.mode <= 4;
    // Every tree of the built-in data is solved: neither -7 (equal decay
    // constants) nor 93 (a tree beyond the solver's capacity) occurs.
    switch (result) {
    case 12:
    case 98:
        // The positive codes are told from a nuclide count by the result: a
        // count publishes its codes in row 0 (in modes 1 to 4), a code
        // leaves the result all zeros and the store unchanged.
        if (all_zero(m)) {
            if (!writes_cells) model.count_known = false; // either
            return;
        }
        break;
    case -8:
        // The store keeps the call's nuclides; their count is not published.
        RPCALC_FUZZ_REQUIRE(all_zero(m));
        model.count_known = false;
        model.huge_amounts = model.huge_amounts || amount > HUGE_AMOUNT;
        return;
    default:
        break;
    }
    RPCALC_FUZZ_REQUIRE(result >= 0 && result <= MAX_NUCLIDES);
    if (model.count_known) RPCALC_FUZZ_REQUIRE(result >= model.count);
    model.count = result;
    model.count_known = true;
    if (amount > HUGE_AMOUNT) model.huge_amounts = true;
    check_published(m, result, st);
}

int inventory_lines(bool with_xrays, std::vector<double> &energies,
                    std::vector<double> &intensities) {
    return with_xrays ? GETPHOTONS(energies.data(), intensities.data(), 0, 0, 0)
                      : GETGAMMA(energies.data(), intensities.data(), 0, 0, 0);
}

void spectrum(FuzzedDataProvider &in) {
    const int floor_ev = consume_floor(in);
    SETENERGYMIN(floor_ev);
    auto energies = double_array(LINE_ARRAY);
    auto intensities = double_array(LINE_ARRAY);
    const bool with_xrays = in.ConsumeBool();
    note("%s(energies, intensities, 0, 0, 0) with %d nuclides held",
         with_xrays ? "GETPHOTONS" : "GETGAMMA", model.count);
    const int n = inventory_lines(with_xrays, energies, intensities);
    RPCALC_FUZZ_REQUIRE(GETXRAYS(energies.data(), intensities.data(), 0, 0, 0) == -2);
    RPCALC_FUZZ_REQUIRE(is_canary(energies[0]) && is_canary(intensities[0]));
    if (model.count_known && model.count == 0) {
        RPCALC_FUZZ_REQUIRE(n == -2);
        return;
    }
    RPCALC_FUZZ_REQUIRE(n == -2 || n == -9 || (n >= 0 && n < LINE_ARRAY));
    if (n == -2 || n == 0) // nothing written
        RPCALC_FUZZ_REQUIRE(std::all_of(energies.begin(), energies.end(), is_canary) &&
                            std::all_of(intensities.begin(), intensities.end(), is_canary));
    for (int g = 1; g <= n; ++g) {
        const double e = energies[static_cast<std::size_t>(g)];
        const double intensity = intensities[static_cast<std::size_t>(g)];
        RPCALC_FUZZ_REQUIRE(std::isfinite(e) && e > 0.0);
        if (!model.huge_amounts) RPCALC_FUZZ_REQUIRE(std::isfinite(intensity) && intensity >= 0.0);
        // Merged: each energy once, descending.
        if (g > 1) RPCALC_FUZZ_REQUIRE(energies[static_cast<std::size_t>(g) - 1] > e);
    }
    // The floor does not apply to the inventory spectrum.
    SETENERGYMIN(floor_ev == 0 ? 1'000'000 : 0);
    auto energies_again = double_array(LINE_ARRAY);
    auto intensities_again = double_array(LINE_ARRAY);
    RPCALC_FUZZ_REQUIRE(inventory_lines(with_xrays, energies_again, intensities_again) == n);
    for (int g = 1; g <= n; ++g)
        RPCALC_FUZZ_REQUIRE(same_bits(energies[static_cast<std::size_t>(g)],
                                      energies_again[static_cast<std::size_t>(g)]) &&
                            same_bits(intensities[static_cast<std::size_t>(g)],
                                      intensities_again[static_cast<std::size_t>(g)]));
    // Adding the x-ray lines never removes a distinct energy.
    const int other = inventory_lines(!with_xrays, energies_again, intensities_again);
    const int gamma = with_xrays ? other : n;
    const int photons = with_xrays ? n : other;
    if (gamma >= 0 && photons >= 0) RPCALC_FUZZ_REQUIRE(photons >= gamma);
}

} // namespace

void decay(FuzzedDataProvider &in) {
    const auto k = consume_key(in);
    const double amount = in.ConsumeIntegralInRange<int>(0, 4) == 0
                              ? consume_double(in, -1.0, 1e3)
                              : consume_finite(in, 1e-30, 1e3);
    decay_call(k, amount, consume_settings(in));
}

// Many parents with one short grid, so that the store approaches its 300
// nuclides and the spectra their 999 lines.
void fill(FuzzedDataProvider &in) {
    Settings call = last_call;
    call.points = in.ConsumeIntegralInRange<int>(1, 4);
    call.mode = in.ConsumeIntegralInRange<int>(1, 4);
    call.t_min = 0.0;
    call.t_max = consume_finite(in, 0.0, 1e9);
    const auto &keys = table_keys().keys;
    const int parents = in.ConsumeIntegralInRange<int>(10, 80);
    for (int p = 0; p < parents; ++p)
        decay_call(keys[in.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)],
                   consume_finite(in, 1e-6, 1e3), call);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // Each input starts with an empty store, so that it replays on its own.
    RPCALC_FUZZ_REQUIRE(RESETMEM() == 0);
    clear_model();
    last_call = Settings{};
    for (int step = 0; step < 8 && in.remaining_bytes() > 0; ++step) {
        switch (in.ConsumeIntegralInRange<int>(0, 15)) {
        case 0:
            RPCALC_FUZZ_REQUIRE(RESETMEM() == 0);
            clear_model();
            break;
        case 15: // many calls: rarer
            fill(in);
            break;
        case 1:
        case 2:
        case 3:
        case 4:
            spectrum(in);
            break;
        default:
            decay(in);
            break;
        }
    }
    return 0;
}
