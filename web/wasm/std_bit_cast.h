/* std::bit_cast for the C++ library of Debian's emscripten (3.1.6), whose
 * <bit> lacks it although its compiler has the builtin. Included before every
 * library source of the WebAssembly build only. */
#ifndef RPCALC_WEB_STD_BIT_CAST_H
#define RPCALC_WEB_STD_BIT_CAST_H

#ifdef __cplusplus
#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
             is_trivially_copyable_v<From>)
constexpr To bit_cast(const From &from) noexcept {
    return __builtin_bit_cast(To, from);
}
} // namespace std
#endif
#endif

#endif
