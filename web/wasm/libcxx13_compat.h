/* What the C++ library of Debian's emscripten (3.1.6, libc++ 13) lacks of
 * C++20 and C++17 and the library's sources use: std::bit_cast (its compiler
 * has the builtin) and std::from_chars for double. Included before every
 * library source of the WebAssembly build only; a newer libc++ that has them
 * makes this file add nothing. */
#ifndef RPCALC_WEB_LIBCXX13_COMPAT_H
#define RPCALC_WEB_LIBCXX13_COMPAT_H

#ifdef __cplusplus
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From &from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
/* from_chars of a decimal double (chars_format::general): an optional '-',
 * digits with an optional point, an optional exponent; no '+', no spaces, no
 * hexadecimal, infinity or NaN. strtod reads the same digits correctly
 * rounded (the module's locale is always "C"); text longer than 127 chars is
 * not read. */
inline from_chars_result from_chars(const char *first, const char *last, double &value,
                                    chars_format = chars_format::general) noexcept {
    char buffer[128];
    const ptrdiff_t length = last - first;
    const char *start = first;
    if (start != last && *start == '-') ++start;
    const bool leads = start != last && ((*start >= '0' && *start <= '9') || *start == '.');
    if (length <= 0 || length >= static_cast<ptrdiff_t>(sizeof buffer) || !leads)
        return {first, errc::invalid_argument};
    for (const char *p = first; p != last; ++p)
        if (*p == 'x' || *p == 'X') return {first, errc::invalid_argument};
    memcpy(buffer, first, static_cast<size_t>(length));
    buffer[length] = '\0';
    char *end = nullptr;
    const int saved = errno;
    errno = 0;
    const double read = strtod(buffer, &end);
    const bool out_of_range = errno == ERANGE;
    errno = saved;
    if (end == buffer) return {first, errc::invalid_argument};
    const char *stop = first + (end - buffer);
    if (out_of_range) return {stop, errc::result_out_of_range};
    value = read;
    return {stop, errc{}};
}
#endif

} // namespace std
#endif

#endif
