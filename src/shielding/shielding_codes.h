// Result codes of the shield and buildup exports (documented in rpcalc.h),
// beside the shared ones of core/result_codes.h.
#pragma once

namespace rpcalc::shielding {

inline constexpr int TABLE_DIMENSION_TOO_LARGE = -11;   // LOAD_BUILDUPT
inline constexpr int TABLE_DIMENSION_TOO_SMALL = -12;   // LOAD_BUILDUPT
inline constexpr int FACTOR_NOT_POSITIVE = -13;         // LOAD_BUILDUPT
inline constexpr int BUILDUP_ENERGY_NOT_POSITIVE = -13; // GETBUILDUP
inline constexpr int NO_BUILDUP_OR_OVERFLOW = -14;      // GETBUILDUP
inline constexpr int TAYLOR_SLOT_OUT_OF_RANGE = -11;    // LOAD_TAYLORS
inline constexpr int TAYLOR_COUNT_TOO_LARGE = -12;      // LOAD_TAYLORS

} // namespace rpcalc::shielding
