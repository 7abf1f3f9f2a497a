// Shared pieces of the fuzz targets: how a broken invariant is reported, how
// raw fuzz bytes become the awkward arguments a host may pass, and caller
// arrays sized exactly to their documented extent, so that AddressSanitizer
// sees any access beyond it.
#pragma once

#include <bit>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <limits>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "rpcalc.h"

namespace rpcalc::fuzz {

// The call under test, printed with a broken invariant (hex floats, so that
// the arguments can be repeated exactly).
inline char *call_note() {
    static char text[512] = "";
    return text;
}

#if defined(__clang__) || defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
inline void
note(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(call_note(), 512, format, args);
    va_end(args);
}

// A broken invariant aborts, so that libFuzzer keeps the input as a crash.
[[noreturn]] inline void fail(const char *what, const char *file, int line) {
    std::fprintf(stderr, "invariant broken at %s:%d: %s\n  after %s\n", file, line, what,
                 call_note());
    std::abort();
}

#define RPCALC_FUZZ_REQUIRE(cond)                                                                  \
    ((cond) ? static_cast<void>(0) : ::rpcalc::fuzz::fail(#cond, __FILE__, __LINE__))

// Number of elements of a caller array, and the pattern that marks an element
// the library must not write: a NaN with a payload no computation produces.
inline constexpr std::uint64_t CANARY_BITS = 0x7ff4deadbeef1234ULL;
inline constexpr std::int32_t INT_CANARY = -1431655766; // 0xaaaaaaaa

inline double canary() {
    return std::bit_cast<double>(CANARY_BITS);
}
inline bool is_canary(double v) {
    return std::bit_cast<std::uint64_t>(v) == CANARY_BITS;
}

// Caller arrays of exactly `size` elements, every element the canary.
inline std::vector<double> double_array(std::size_t size) {
    return std::vector<double>(size, canary());
}
inline std::vector<int> int_array(std::size_t size) {
    return std::vector<int>(size, INT_CANARY);
}

inline bool is_one_of(double v, std::initializer_list<int> codes) {
    for (int c : codes)
        if (v == static_cast<double>(c)) return true;
    return false;
}

// Bitwise equality that also holds for two NaNs of one pattern.
inline bool same_bits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Equal within a relative tolerance (for sums evaluated twice in one order,
// where only contraction of multiply and add could differ).
inline bool close(double a, double b, double rel = 1e-12) {
    if (same_bits(a, b) || a == b) return true;
    if (std::isnan(a) || std::isnan(b)) return false;
    return std::fabs(a - b) <= rel * std::fmax(std::fabs(a), std::fabs(b));
}

// close(), or both NaN (a NaN weight or density gives some NaN).
inline bool agree(double a, double b, double rel = 1e-12) {
    return (std::isnan(a) && std::isnan(b)) || close(a, b, rel);
}

// A sum evaluated here and in the library, possibly grouped differently:
// equal up to rounding relative to scale, the sum of the terms' magnitudes.
// With an infinite or NaN scale any grouping may give inf or NaN.
inline bool agree_scaled(double a, double b, double scale) {
    if (agree(a, b)) return true;
    if (!std::isfinite(scale)) return true;
    return std::fabs(a - b) <= 1e-12 * scale + 1e-300;
}

// An int a host might pass: boundaries, small values, anything.
inline int consume_int(FuzzedDataProvider &in) {
    switch (in.ConsumeIntegralInRange<int>(0, 7)) {
    case 0:
        return in.PickValueInArray<int>(
            {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), -1, 0, 1});
    case 1:
    case 2:
        return in.ConsumeIntegralInRange<int>(-3, 3);
    case 3:
    case 4:
        return in.ConsumeIntegralInRange<int>(0, 1100);
    default:
        return in.ConsumeIntegral<int>();
    }
}

// A subnormal of either sign: the smallest ones, the largest, or any.
inline double consume_subnormal(FuzzedDataProvider &in) {
    constexpr std::uint64_t MANTISSA = 0x000fffffffffffffULL;
    const std::uint64_t sign = in.ConsumeBool() ? 0x8000000000000000ULL : 0;
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        return std::bit_cast<double>(sign | 1);
    case 1:
        return std::bit_cast<double>(sign | MANTISSA);
    default:
        return std::bit_cast<double>(sign | in.ConsumeIntegralInRange<std::uint64_t>(1, MANTISSA));
    }
}

// A double a host might pass: NaN (quiet, negative, with a payload),
// infinities, zeros of both signs, the extremes, subnormals, values in a
// physical range, or any bit pattern.
inline double consume_double(FuzzedDataProvider &in, double low = -1e7, double high = 3e7) {
    switch (in.ConsumeIntegralInRange<int>(0, 12)) {
    case 0:
        return in.PickValueInArray<double>(
            {std::numeric_limits<double>::quiet_NaN(), -std::numeric_limits<double>::quiet_NaN(),
             std::bit_cast<double>(0x7ff0000000000001ULL), std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity()});
    case 12:
        return consume_subnormal(in);
    case 1:
        return in.PickValueInArray<double>({0.0, -0.0, std::numeric_limits<double>::denorm_min(),
                                            std::numeric_limits<double>::max(),
                                            std::numeric_limits<double>::lowest(),
                                            std::numeric_limits<double>::min(), 1.0, -1.0});
    case 2:
        return std::bit_cast<double>(in.ConsumeIntegral<std::uint64_t>());
    case 3:
        return static_cast<double>(consume_int(in));
    default:
        return in.ConsumeFloatingPointInRange<double>(low, high);
    }
}

// A finite double in [low, high], with the ends and small integers likely.
inline double consume_finite(FuzzedDataProvider &in, double low, double high) {
    if (!(low <= high) || !std::isfinite(low) || !std::isfinite(high)) return 0.0;
    switch (in.ConsumeIntegralInRange<int>(0, 5)) {
    case 0:
        return in.PickValueInArray<double>({low, high});
    case 1: {
        double v = static_cast<double>(in.ConsumeIntegralInRange<int>(-3, 200));
        return v < low ? low : (v > high ? high : v);
    }
    default:
        return in.ConsumeFloatingPointInRange<double>(low, high);
    }
}

// Keys of the built-in tables, found once through the exports themselves.
struct KeyList {
    struct Key {
        int Z, A, state;
    };
    std::vector<Key> keys;
};

inline const KeyList &table_keys() {
    static const KeyList list = [] {
        KeyList l;
        for (int Z = 1; Z <= 110; ++Z)
            for (int A = 1; A <= 270; ++A)
                for (int s = 0; s <= 2; ++s)
                    if (HALFLIFE(Z, A, s) != -2.0) l.keys.push_back({Z, A, s});
        return l;
    }();
    return list;
}

inline bool key_in_range(int Z, int A, int state) {
    return Z >= 1 && Z <= 110 && A >= 1 && A <= 270 && state >= 0 && state <= 2;
}

// A nuclide key: mostly one of the table's, sometimes anything.
inline KeyList::Key consume_key(FuzzedDataProvider &in) {
    const auto &keys = table_keys().keys;
    if (!keys.empty() && in.ConsumeIntegralInRange<int>(0, 3) != 0)
        return keys[in.ConsumeIntegralInRange<std::size_t>(0, keys.size() - 1)];
    return {consume_int(in), consume_int(in), consume_int(in)};
}

// An energy floor: 0, a physical value, or any int.
inline int consume_floor(FuzzedDataProvider &in) {
    switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0:
        return 0;
    case 1:
        return in.ConsumeIntegralInRange<int>(0, 3'000'000);
    default:
        return consume_int(in);
    }
}

} // namespace rpcalc::fuzz
