// The stateless interface under any input: nuclide names of any bytes, and
// mixtures of any keys, units and amounts (NaN, infinities, subnormals, huge
// values) decayed to any times with any floor and capacity. A model of the
// argument checks predicts every refusal; a successful decay lists its
// initial nuclides first with their amounts at time 0, keeps every cell finite
// and not negative, conserves atoms and writes nothing past the counts; a
// spectrum is strictly ascending above its floor and consistent with the
// decay's activities.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "rpcalc_api.h"

namespace {

using rpcalc::fuzz::canary;
using rpcalc::fuzz::close;
using rpcalc::fuzz::consume_double;
using rpcalc::fuzz::consume_key;
using rpcalc::fuzz::is_canary;
using rpcalc::fuzz::note;

constexpr double U_G = 1.660540187e-24;

std::vector<unsigned char> &workspace() {
    static std::vector<unsigned char> bytes(rpcalc_workspace_size());
    return bytes;
}

void check_name(FuzzedDataProvider &in) {
    // Exactly the bytes drawn and a NUL: AddressSanitizer sees any read past.
    std::string text = in.ConsumeRandomLengthString(40);
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    rpcalc_nuclide key{-9, -9, -9};
    note("rpcalc_nuclide_parse(\"%s\")", buffer.data());
    const rpcalc_status status = rpcalc_nuclide_parse(buffer.data(), &key);
    RPCALC_FUZZ_REQUIRE(status == RPCALC_OK || status == RPCALC_ERROR_NAME_SYNTAX ||
                        status == RPCALC_ERROR_UNKNOWN_ELEMENT ||
                        status == RPCALC_ERROR_UNKNOWN_NUCLIDE);
    if (status == RPCALC_ERROR_UNKNOWN_NUCLIDE) {
        // The key the name spells: an element, a mass number of up to three
        // digits (0 for more), a state.
        RPCALC_FUZZ_REQUIRE(key.z >= 1 && key.z <= 110 && key.a >= 0 && key.a <= 999 &&
                            key.state >= 0 && key.state <= 2);
        return;
    }
    if (status != RPCALC_OK) {
        RPCALC_FUZZ_REQUIRE(key.z == -9 && key.a == -9 && key.state == -9);
        return;
    }
    char name[RPCALC_NAME_CAPACITY];
    size_t length = 0;
    RPCALC_FUZZ_REQUIRE(rpcalc_nuclide_name(key, name, sizeof name, &length) == RPCALC_OK);
    RPCALC_FUZZ_REQUIRE(length == std::strlen(name));
    rpcalc_nuclide back{};
    RPCALC_FUZZ_REQUIRE(rpcalc_nuclide_parse(name, &back) == RPCALC_OK);
    RPCALC_FUZZ_REQUIRE(back.z == key.z && back.a == key.a && back.state == key.state);
}

struct Draw {
    std::vector<rpcalc_amount> initial;
    std::vector<double> times;
    double floor_ev = 0;
    bool short_workspace = false;
    int32_t line_flags = RPCALC_LINES_ALL;
};

int32_t consume_unit(FuzzedDataProvider &in) {
    return in.ConsumeIntegralInRange<int>(0, 9) == 0 ? rpcalc::fuzz::consume_int(in)
                                                     : in.ConsumeIntegralInRange<int>(0, 2);
}

Draw consume_draw(FuzzedDataProvider &in) {
    Draw d;
    const int parents = in.ConsumeIntegralInRange<int>(0, 4);
    for (int i = 0; i < parents; ++i) {
        const auto k = consume_key(in);
        const int32_t unit = consume_unit(in);
        const double value = in.ConsumeIntegralInRange<int>(0, 3) == 0
                                 ? consume_double(in)
                                 : rpcalc::fuzz::consume_finite(in, 0.0, 1e25);
        d.initial.push_back({{k.Z, k.A, k.state}, unit, value});
    }
    // Repeat a nuclide now and then: its amounts add up.
    if (!d.initial.empty() && in.ConsumeBool()) d.initial.push_back(d.initial.front());
    const int times = in.ConsumeIntegralInRange<int>(0, 6);
    for (int i = 0; i < times; ++i)
        d.times.push_back(in.ConsumeIntegralInRange<int>(0, 5) == 0
                              ? consume_double(in)
                              : rpcalc::fuzz::consume_finite(in, 0.0, 1e18));
    d.floor_ev = in.ConsumeIntegralInRange<int>(0, 5) == 0
                     ? consume_double(in)
                     : rpcalc::fuzz::consume_finite(in, 0.0, 3e6);
    d.short_workspace = in.ConsumeIntegralInRange<int>(0, 15) == 0;
    d.line_flags = in.ConsumeIntegralInRange<int>(0, 7) == 0 ? rpcalc::fuzz::consume_int(in)
                                                             : in.ConsumeIntegralInRange<int>(1, 3);
    return d;
}

// The status the argument checks give, in the order the interface makes
// them, and each initial amount in atoms.
rpcalc_status expected_checks(const Draw &d, std::vector<double> &atoms) {
    if (d.short_workspace) return RPCALC_ERROR_WORKSPACE;
    if (!std::isfinite(d.floor_ev)) return RPCALC_ERROR_BAD_ENERGY;
    for (double t : d.times)
        if (!std::isfinite(t) || t < 0) return RPCALC_ERROR_BAD_TIME;
    for (const rpcalc_amount &a : d.initial) {
        rpcalc_nuclide_data data{};
        if (rpcalc_nuclide_info(a.nuclide, &data) != RPCALC_OK) return RPCALC_ERROR_UNKNOWN_NUCLIDE;
        if (a.unit < 0 || a.unit > 2) return RPCALC_ERROR_BAD_UNIT;
        if (!std::isfinite(a.value) || a.value < 0) return RPCALC_ERROR_BAD_AMOUNT;
        double n = 0;
        if (a.unit == RPCALC_UNIT_ATOMS) {
            n = a.value;
        } else if (a.unit == RPCALC_UNIT_GRAMS) {
            n = a.value / (data.atomic_mass_u * U_G);
        } else {
            if (data.decay_constant_per_s == 0) return RPCALC_ERROR_NOT_RADIOACTIVE;
            n = a.value / data.decay_constant_per_s;
        }
        if (!std::isfinite(n)) return RPCALC_ERROR_OVERFLOW;
        atoms.push_back(n);
    }
    return RPCALC_OK;
}

bool same_key(const rpcalc_nuclide &a, const rpcalc_nuclide &b) {
    return a.z == b.z && a.a == b.a && a.state == b.state;
}

void check_decay(const Draw &d) {
    std::vector<double> atoms;
    const rpcalc_status expected = expected_checks(d, atoms);
    std::vector<unsigned char> &ws = workspace();
    const size_t ws_size = d.short_workspace ? ws.size() - 1 : ws.size();
    note("rpcalc_decay of %zu amounts (first unit %d value %a) at %zu times, floor %a",
         d.initial.size(), d.initial.empty() ? -1 : d.initial[0].unit,
         d.initial.empty() ? 0.0 : d.initial[0].value, d.times.size(), d.floor_ev);
    size_t needed = 0;
    rpcalc_status status =
        rpcalc_decay(d.initial.data(), d.initial.size(), d.times.data(), d.times.size(), d.floor_ev,
                     ws.data(), ws_size, nullptr, 0, &needed, nullptr, 0);
    const double largest = atoms.empty() ? 0.0 : *std::max_element(atoms.begin(), atoms.end());
    if (expected != RPCALC_OK) {
        RPCALC_FUZZ_REQUIRE(status == expected);
        return;
    }
    // Amounts near the top of the doubles may overflow a becquerel count.
    if (status == RPCALC_ERROR_OVERFLOW) {
        RPCALC_FUZZ_REQUIRE(largest > 1e280);
        return;
    }
    RPCALC_FUZZ_REQUIRE(status == RPCALC_ERROR_CAPACITY || (status == RPCALC_OK && needed == 0));
    const size_t T = d.times.size();
    // One more element than asked for each array, to see that nothing is
    // written past the counts.
    std::vector<rpcalc_member> members(needed + 1, rpcalc_member{{-1, -1, -1}, -1});
    std::vector<rpcalc_quantities> cells(
        needed * T + 1, rpcalc_quantities{canary(), canary(), canary(), canary(), canary()});
    if (needed > 0) {
        size_t count = 0;
        RPCALC_FUZZ_REQUIRE(rpcalc_decay(d.initial.data(), d.initial.size(), d.times.data(), T,
                                         d.floor_ev, ws.data(), ws_size, members.data(), needed - 1,
                                         &count, cells.data(),
                                         cells.size()) == RPCALC_ERROR_CAPACITY);
        RPCALC_FUZZ_REQUIRE(count == needed && members[0].kind == -1 && is_canary(cells[0].atoms));
    }
    size_t count = 0;
    status =
        rpcalc_decay(d.initial.data(), d.initial.size(), d.times.data(), T, d.floor_ev, ws.data(),
                     ws_size, members.data(), needed, &count, cells.data(), needed * T);
    if (status == RPCALC_ERROR_OVERFLOW) {
        RPCALC_FUZZ_REQUIRE(largest > 1e280);
        return;
    }
    RPCALC_FUZZ_REQUIRE(status == RPCALC_OK && count == needed);
    RPCALC_FUZZ_REQUIRE(members[needed].kind == -1 && is_canary(cells[needed * T].atoms));
    // The distinct initial nuclides first, in order, with their summed atoms.
    std::vector<rpcalc_nuclide> distinct;
    std::vector<double> initial_atoms;
    for (size_t i = 0; i < d.initial.size(); ++i) {
        size_t j = 0;
        while (j < distinct.size() && !same_key(distinct[j], d.initial[i].nuclide))
            ++j;
        if (j == distinct.size()) {
            distinct.push_back(d.initial[i].nuclide);
            initial_atoms.push_back(atoms[i]);
        } else {
            initial_atoms[j] += atoms[i];
        }
    }
    RPCALC_FUZZ_REQUIRE(needed >= distinct.size());
    double total_initial = 0;
    for (size_t j = 0; j < distinct.size(); ++j) {
        RPCALC_FUZZ_REQUIRE(members[j].kind == RPCALC_MEMBER_NUCLIDE &&
                            same_key(members[j].nuclide, distinct[j]));
        total_initial += initial_atoms[j];
    }
    for (size_t m = 0; m < needed; ++m) {
        const bool fission = members[m].kind == RPCALC_MEMBER_FISSION;
        RPCALC_FUZZ_REQUIRE(fission ? m == needed - 1 : members[m].kind == RPCALC_MEMBER_NUCLIDE);
        rpcalc_nuclide_data data{};
        RPCALC_FUZZ_REQUIRE(fission || rpcalc_nuclide_info(members[m].nuclide, &data) == RPCALC_OK);
        for (size_t t = 0; t < T; ++t) {
            const rpcalc_quantities &q = cells[m * T + t];
            for (double v : {q.atoms, q.grams, q.becquerels, q.rate_per_h, q.ingestion_sv})
                RPCALC_FUZZ_REQUIRE(std::isfinite(v) && v >= 0);
            if (fission) RPCALC_FUZZ_REQUIRE(q.becquerels == 0 && q.ingestion_sv == 0);
            if (d.times[t] == 0) {
                const double want = m < distinct.size() ? initial_atoms[m] : 0.0;
                RPCALC_FUZZ_REQUIRE(close(q.atoms, want, 1e-15));
            }
        }
    }
    // Atoms are conserved, the fission entry included. Summed at 1/16 (exact
    // but for subnormals), so that cells near the largest double, each finite,
    // do not overflow the sum by its rounding.
    const double scaled_initial = std::ldexp(total_initial, -4);
    for (size_t t = 0; t < T; ++t) {
        double sum = 0;
        for (size_t m = 0; m < needed; ++m)
            sum += std::ldexp(cells[m * T + t].atoms, -4);
        RPCALC_FUZZ_REQUIRE(std::fabs(sum - scaled_initial) <= 1e-9 * scaled_initial + 1e-300);
    }
    if (T == 0) return;

    // The spectrum at the first time.
    const int32_t flags = d.line_flags;
    size_t lines_needed = 0;
    double total = -1;
    status = rpcalc_spectrum(d.initial.data(), d.initial.size(), d.times[0], d.floor_ev, flags,
                             ws.data(), ws_size, nullptr, 0, &lines_needed, &total);
    if (flags < 1 || flags > 3) {
        RPCALC_FUZZ_REQUIRE(status == RPCALC_ERROR_BAD_FLAGS);
        return;
    }
    RPCALC_FUZZ_REQUIRE(status == RPCALC_OK || status == RPCALC_ERROR_CAPACITY);
    std::vector<rpcalc_photon_line> lines(lines_needed + 1, rpcalc_photon_line{-1, -1, -1});
    status = rpcalc_spectrum(d.initial.data(), d.initial.size(), d.times[0], d.floor_ev, flags,
                             ws.data(), ws_size, lines.data(), lines_needed, &lines_needed, &total);
    RPCALC_FUZZ_REQUIRE(status == RPCALC_OK && lines[lines_needed].energy_ev == -1);
    double activity = 0;
    for (size_t m = 0; m < needed; ++m)
        activity += cells[m * T].becquerels;
    RPCALC_FUZZ_REQUIRE(close(total, activity, 1e-13));
    for (size_t i = 0; i < lines_needed; ++i) {
        RPCALC_FUZZ_REQUIRE(lines[i].energy_ev > d.floor_ev);
        RPCALC_FUZZ_REQUIRE(i == 0 || lines[i - 1].energy_ev < lines[i].energy_ev);
        RPCALC_FUZZ_REQUIRE(std::isfinite(lines[i].photons_per_s) && lines[i].photons_per_s >= 0);
        // Per decay is the line's share of the activity, exact to rounding
        // unless that share is subnormal.
        RPCALC_FUZZ_REQUIRE(close(lines[i].per_decay * total, lines[i].photons_per_s, 1e-12) ||
                            lines[i].per_decay < 1e-290);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider in(data, size);
    check_name(in);
    check_decay(consume_draw(in));
    return 0;
}
