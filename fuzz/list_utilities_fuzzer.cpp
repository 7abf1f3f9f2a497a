// Fuzz target: the index sort and the grouping of equal neighbours, with any
// doubles (NaN, infinities, signed zeros, ties) and any n up to the buffer.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "rpcalc.h"

namespace {

using namespace rpcalc::fuzz;

constexpr int MAX_VALUES = 4096;
constexpr int SHORT_VALUES = 256;

std::vector<double> consume_values(FuzzedDataProvider &in, int n) {
    // Few distinct values make ties and runs likely.
    const int palette_size = in.ConsumeIntegralInRange<int>(1, 12);
    std::vector<double> palette(static_cast<std::size_t>(palette_size));
    for (double &v : palette)
        v = consume_double(in);
    auto values = double_array(static_cast<std::size_t>(n) + 1);
    const bool from_palette = in.ConsumeBool();
    for (int i = 1; i <= n; ++i)
        values[static_cast<std::size_t>(i)] =
            from_palette || in.remaining_bytes() == 0
                ? palette[in.ConsumeIntegralInRange<std::size_t>(0, palette.size() - 1)]
                : consume_double(in);
    return values;
}

void check_index_sort(const std::vector<double> &values, int n, int n_passed) {
    const std::vector<double> before = values;
    auto index = int_array(values.size());
    const int status = GETIDXTAB(values.data(), index.data(), n_passed);
    RPCALC_FUZZ_REQUIRE(status == 0);
    for (std::size_t i = 0; i < values.size(); ++i)
        RPCALC_FUZZ_REQUIRE(same_bits(values[i], before[i]));
    RPCALC_FUZZ_REQUIRE(index[0] == INT_CANARY);
    if (n_passed < 1) {
        for (int v : index)
            RPCALC_FUZZ_REQUIRE(v == INT_CANARY);
        return;
    }
    // A permutation of 1..n.
    std::vector<char> seen(static_cast<std::size_t>(n) + 1, 0);
    for (int k = 1; k <= n; ++k) {
        const int p = index[static_cast<std::size_t>(k)];
        RPCALC_FUZZ_REQUIRE(p >= 1 && p <= n);
        RPCALC_FUZZ_REQUIRE(seen[static_cast<std::size_t>(p)] == 0);
        seen[static_cast<std::size_t>(p)] = 1;
    }
    // Ascending along the index wherever no NaN takes part.
    const bool any_nan =
        std::any_of(values.begin() + 1, values.end(), [](double v) { return std::isnan(v); });
    if (!any_nan)
        for (int k = 1; k < n; ++k)
            RPCALC_FUZZ_REQUIRE(values[static_cast<std::size_t>(index[k])] <=
                                values[static_cast<std::size_t>(index[k + 1])]);
    // The member function is the same sort.
    auto again = int_array(values.size());
    RPCALC_FUZZ_REQUIRE(MathFuncs::MyMathFuncs::GETIDXTAB(values.data(), again.data(), n_passed) ==
                        0);
    RPCALC_FUZZ_REQUIRE(again == index);
}

void check_groups(const std::vector<double> &values, int n, int n_passed) {
    auto heads = int_array(values.size());
    auto distances = int_array(values.size());
    const int m = LISTCONSOL(values.data(), heads.data(), distances.data(), n_passed);
    RPCALC_FUZZ_REQUIRE(heads[0] == INT_CANARY && distances[0] == INT_CANARY);
    if (n_passed < 1) {
        RPCALC_FUZZ_REQUIRE(m == 0);
        for (std::size_t i = 0; i < values.size(); ++i)
            RPCALC_FUZZ_REQUIRE(heads[i] == INT_CANARY && distances[i] == INT_CANARY);
        return;
    }
    // The grouping computed here: a new group wherever a value differs from
    // its left neighbour (a NaN differs from everything).
    int expected_m = 1;
    RPCALC_FUZZ_REQUIRE(heads[1] == 1);
    RPCALC_FUZZ_REQUIRE(distances[1] == INT_CANARY);
    int head = 1;
    for (int k = 2; k <= n; ++k) {
        const auto ku = static_cast<std::size_t>(k);
        if (!(values[ku] == values[ku - 1])) {
            ++expected_m;
            head = k;
            RPCALC_FUZZ_REQUIRE(expected_m <= n);
            RPCALC_FUZZ_REQUIRE(heads[static_cast<std::size_t>(expected_m)] == k);
        }
        RPCALC_FUZZ_REQUIRE(distances[ku] == k - head);
    }
    RPCALC_FUZZ_REQUIRE(m == expected_m);
    for (std::size_t g = static_cast<std::size_t>(m) + 1; g < heads.size(); ++g)
        RPCALC_FUZZ_REQUIRE(heads[g] == INT_CANARY);
    auto heads2 = int_array(values.size());
    auto distances2 = int_array(values.size());
    RPCALC_FUZZ_REQUIRE(MathFuncs::MyMathFuncs::LISTCONSOL(values.data(), heads2.data(),
                                                           distances2.data(), n_passed) == m);
    RPCALC_FUZZ_REQUIRE(heads2 == heads && distances2 == distances);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    // Mostly short lists, which run fast; sometimes long ones.
    const int n = in.ConsumeIntegralInRange<int>(
        0, in.ConsumeIntegralInRange<int>(0, 7) == 0 ? MAX_VALUES : SHORT_VALUES);
    // n as passed: the count itself, or a count below 1 of any size.
    int n_passed = n;
    if (n == 0 && in.ConsumeBool())
        n_passed = in.PickValueInArray<int>({-1, -7, std::numeric_limits<int>::min()});
    const std::vector<double> values = consume_values(in, n);
    check_index_sort(values, n, n_passed);
    check_groups(values, n, n_passed);
    return 0;
}
