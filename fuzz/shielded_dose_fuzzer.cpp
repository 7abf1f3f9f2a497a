// Fuzz target: the dose rates of the stateless interface behind layered
// shields, with any nuclides, line lists, activities, distances, layers and
// options. Every call returns a documented status; on success the rates are
// finite and not negative, narrow beam lets through no more than no shield,
// the rate falls with the square of the distance (without air), and a
// thickness found for a target gives that target; on failure nothing is
// written.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "rpcalc_api.h"

namespace {

using namespace rpcalc::fuzz;

// The codes the dose functions document.
constexpr std::array<rpcalc_status, 14> DOCUMENTED = {
    RPCALC_OK,
    RPCALC_ERROR_NULL_ARGUMENT,
    RPCALC_ERROR_CAPACITY,
    RPCALC_ERROR_UNKNOWN_NUCLIDE,
    RPCALC_ERROR_BAD_AMOUNT,
    RPCALC_ERROR_TOO_LARGE,
    RPCALC_ERROR_UNKNOWN_MATERIAL,
    RPCALC_ERROR_BAD_LAYER,
    RPCALC_ERROR_BAD_DISTANCE,
    RPCALC_ERROR_BAD_OPTIONS,
    RPCALC_ERROR_LINE_ENERGY,
    RPCALC_ERROR_TARGET_UNREACHABLE,
    RPCALC_ERROR_UNKNOWN_MEDIUM,
    RPCALC_ERROR_OVERFLOW,
};

// A linear search of DOCUMENTED. A status absent from that array makes check() fail, so a new code
// has to be added there before the dose functions may return it.
bool documented(rpcalc_status s) {
    for (rpcalc_status d : DOCUMENTED)
        if (s == d) return true;
    return false;
}

// The entry 0 has a special effect: it makes consume_layer() draw the layer's own parts instead of
// relying on a material number alone.
const int32_t MATERIALS[] = {82, 26, 132, 154, 122, 201, 202, 203, 136, 1, 74, 0, 134, 93, 999};

// Starts from a zeroed layer, so a layer whose material is not 0 keeps a part count of 0 and empty
// parts. The order of the draws decides what each input byte means; reordering them changes what
// saved inputs reproduce.
rpcalc_layer consume_layer(FuzzedDataProvider &in) {
    rpcalc_layer l{};
    l.material = in.PickValueInArray(MATERIALS);
    l.buildup_medium = in.ConsumeBool()   ? -1
                       : in.ConsumeBool() ? RPCALC_BUILDUP_EQUIVALENT_Z
                                          : consume_int(in);
    l.density_g_cm3 = in.ConsumeBool() ? 0.0 : consume_double(in, -1, 20);
    l.thickness_cm = in.ConsumeBool() ? consume_finite(in, 0, 30) : consume_double(in, -1, 100);
    if (l.material == 0) {
        // The count can be one below zero or one above the capacity, while the loop always fills
        // exactly the capacity. The oversized count therefore reaches the library without this
        // function writing past the parts array.
        l.part_count = in.ConsumeIntegralInRange<int32_t>(-1, RPCALC_MAX_MATERIAL_PARTS + 1);
        for (int i = 0; i < RPCALC_MAX_MATERIAL_PARTS; ++i)
            l.parts[i] = {
                in.ConsumeBool() ? in.ConsumeIntegralInRange<int32_t>(1, 92) : consume_int(in), 0,
                in.ConsumeBool() ? consume_finite(in, 0, 1) : consume_double(in, -1, 2)};
    }
    return l;
}

rpcalc_dose_options consume_options(FuzzedDataProvider &in) {
    rpcalc_dose_options o;
    rpcalc_dose_options_default(&o);
    // Half of the draws stop here with the defaults, so deeper calculation is reached often and
    // not just option checking.
    if (in.ConsumeBool()) return o;
    o.quantity = in.ConsumeIntegralInRange<int32_t>(-1, 6);
    o.beam = in.ConsumeIntegralInRange<int32_t>(-1, 2);
    o.buildup_medium = in.ConsumeIntegralInRange<int32_t>(-2, 27);
    o.progeny = in.ConsumeIntegralInRange<int32_t>(-1, 2);
    o.progeny_limit_s = in.ConsumeBool() ? 8.64e6 : consume_double(in, -1, 1e12);
    o.cutoff_ev = in.ConsumeBool() ? 10e3 : consume_double(in, -1, 3e6);
    o.air = in.ConsumeIntegralInRange<int32_t>(-1, 2);
    o.buildup_rule = in.ConsumeIntegralInRange<int32_t>(-1, 3);
    if (in.ConsumeBool()) {
        // A caller's buildup table of 3 energies and 3 depths, any values
        // (the fuzzer runs one input at a time: static storage is enough).
        static double energies[3], depths[3], factors[9];
        // The returned options point to this table, and check() uses them after this function has
        // returned, so automatic storage would dangle. The next draw of a table overwrites it, so
        // options must not be kept from one step to the next.
        static rpcalc_buildup_table table;
        for (double &v : energies)
            v = consume_double(in, -1, 3e7);
        for (double &v : depths)
            v = consume_double(in, -1, 200);
        for (double &v : factors)
            v = consume_double(in, -1, 1e6);
        // With the drawn count at 3, the table needs 3 * 3 = 9 factors, all that the array holds;
        // at 2 it needs 6.
        table = {energies, depths, factors, in.ConsumeIntegralInRange<int32_t>(2, 3), 3};
        o.buildup_table = &table;
    }
    return o;
}

// Draws one complete problem, solves it, then solves variations of it and compares the answers. A
// refused first call ends the step, so the later comparisons may rely on a problem that is known
// to be solvable.
void check(FuzzedDataProvider &in) {
    const auto k = consume_key(in);
    const rpcalc_nuclide key{k.Z, k.A, k.state};
    const double activity = in.ConsumeBool() ? consume_finite(in, 0, 1e12) : consume_double(in);
    std::vector<rpcalc_layer> layers(in.ConsumeIntegralInRange<std::size_t>(0, 4));
    for (auto &l : layers)
        l = consume_layer(in);
    // A rare draw exceeds the layer limit by one; the added layers are zeroed, not drawn. An
    // exhausted provider returns the low end of a range, here 0, so short inputs also take this
    // path.
    if (in.ConsumeIntegralInRange<int>(0, 30) == 0) layers.resize(RPCALC_MAX_LAYERS + 1);
    const rpcalc_dose_options options = consume_options(in);
    // At least one distance is drawn because distances[0] and rates[0] are read below without a
    // size check.
    std::vector<double> distances(in.ConsumeIntegralInRange<std::size_t>(1, 3));
    for (double &d : distances)
        d = in.ConsumeBool() ? consume_finite(in, 0.5, 20) : consume_double(in);
    const bool use_lines = in.ConsumeIntegralInRange<int>(0, 3) == 0;
    std::vector<rpcalc_photon_line> lines(in.ConsumeIntegralInRange<std::size_t>(0, 5));
    for (auto &l : lines)
        l = {in.ConsumeBool() ? consume_finite(in, 1, 3e6) : consume_double(in),
             in.ConsumeBool() ? consume_finite(in, 0, 2) : consume_double(in), 0.0};
    // Noted before the call so that the problem is described even if the call itself crashes. The
    // %a format gives the activity exactly.
    note("dose of (%d, %d, %d)%s, activity %a, %zu layers, %zu distances, quantity %d beam %d", k.Z,
         k.A, k.state, use_lines ? " as lines" : "", activity, layers.size(), distances.size(),
         options.quantity, options.beam);

    // The extra element lies beyond the capacity passed to the library and must still hold its
    // canary afterwards, whatever the status.
    auto rates = double_array(distances.size() + 1);
    uint32_t notes = 0;
    // Fixes the source, activity and distances, leaving layers, options and output to vary, so two
    // results can be compared element by element.
    auto rate_call = [&](const rpcalc_layer *ls, size_t n, const rpcalc_dose_options &o,
                         double *out) {
        return use_lines ? rpcalc_dose_rate_lines(lines.data(), lines.size(), activity,
                                                  distances.data(), distances.size(), ls, n, &o,
                                                  out, distances.size(), &notes)
                         : rpcalc_dose_rate(key, activity, distances.data(), distances.size(), ls,
                                            n, &o, out, distances.size(), &notes);
    };
    const rpcalc_status s = rate_call(layers.data(), layers.size(), options, rates.data());
    note("dose of (%d, %d, %d)%s, activity %a, %zu layers, %zu distances, quantity %d beam %d:"
         " status %d",
         k.Z, k.A, k.state, use_lines ? " as lines" : "", activity, layers.size(), distances.size(),
         options.quantity, options.beam, static_cast<int>(s));
    RPCALC_FUZZ_REQUIRE(documented(s));
    RPCALC_FUZZ_REQUIRE(is_canary(rates[distances.size()]));
    if (s != RPCALC_OK) {
        // Covers every element, so a failure at the second distance may not leave a rate behind
        // for the first.
        for (double r : rates)
            RPCALC_FUZZ_REQUIRE(is_canary(r));
        return;
    }
    for (std::size_t i = 0; i < distances.size(); ++i)
        RPCALC_FUZZ_REQUIRE(std::isfinite(rates[i]) && rates[i] >= 0);

    // Without air, the same layers at twice the distance: a quarter (when it fits).
    if (options.air == 0 && distances[0] < 1e150) {
        // The bound of 1e150 keeps the square of the doubled distance finite: (2e150)^2 is 4e300,
        // below the largest double of about 1.8e308.
        const double twice = 2 * distances[0];
        double far = -1;
        const rpcalc_status f =
            use_lines
                ? rpcalc_dose_rate_lines(lines.data(), lines.size(), activity, &twice, 1,
                                         layers.data(), layers.size(), &options, &far, 1, nullptr)
                : rpcalc_dose_rate(key, activity, &twice, 1, layers.data(), layers.size(), &options,
                                   &far, 1, nullptr);
        RPCALC_FUZZ_REQUIRE(f == RPCALC_OK);
        // A rate of 8 must become 2 at twice the distance, and 2 * 4 gives 8 again. Rates below
        // 1e-290 are exempt, since precision can be lost near underflow.
        RPCALC_FUZZ_REQUIRE(close(far * 4, rates[0], 1e-9) || rates[0] < 1e-290);
    }
    // Narrow beam through the layers: no more than without them.
    rpcalc_dose_options narrow = options;
    // Buildup can raise a rate, and a drawn table may hold factors far above 1, so the bound is
    // tested in narrow beam. Air is switched off so that the two runs differ in their layers
    // alone.
    narrow.beam = RPCALC_BEAM_NARROW;
    narrow.air = 0;
    auto bare = double_array(distances.size() + 1);
    auto shielded = double_array(distances.size() + 1);
    // Either call may refuse the changed options, which skips the comparison. The 1e-12 margin
    // absorbs rounding when the layers attenuate almost nothing.
    if (rate_call(nullptr, 0, narrow, bare.data()) == RPCALC_OK &&
        rate_call(layers.data(), layers.size(), narrow, shielded.data()) == RPCALC_OK)
        for (std::size_t i = 0; i < distances.size(); ++i)
            RPCALC_FUZZ_REQUIRE(shielded[i] <= bare[i] * (1 + 1e-12));

    // The thickness of the first layer for a tenth of the rate at the first distance.
    if (layers.empty() || !(rates[0] > 1e-250)) return;
    // Both outputs start as canaries so that a refusal can be shown to have written neither.
    double t = canary(), at = canary();
    const double target = rates[0] / 10;
    const rpcalc_status ts =
        use_lines ? rpcalc_dose_thickness_lines(lines.data(), lines.size(), activity, distances[0],
                                                layers.data(), layers.size(), 0, target, &options,
                                                &t, &at, nullptr)
                  : rpcalc_dose_thickness(key, activity, distances[0], layers.data(), layers.size(),
                                          0, target, &options, &t, &at, nullptr);
    RPCALC_FUZZ_REQUIRE(documented(ts));
    if (ts != RPCALC_OK) {
        RPCALC_FUZZ_REQUIRE(is_canary(t) && is_canary(at));
        return;
    }
    RPCALC_FUZZ_REQUIRE(std::isfinite(t) && t >= 0);
    // The test is one-sided: for a target of 0.5, a rate of 0.4 passes and 0.6 fails, unless the
    // thickness is 0.
    RPCALC_FUZZ_REQUIRE(at <= target * (1 + 1e-9) || t == 0.0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // One input drives up to four independent problems; an empty input runs none. Bytes running
    // out within a step do not stop it, as the provider then supplies fixed values.
    for (int step = 0; step < 4 && in.remaining_bytes() > 0; ++step)
        check(in);
    return 0;
}
