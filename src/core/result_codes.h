// Result codes shared by every layer of the library (documented in
// include/rpcalc.h). Nothing here depends on any other folder.
#pragma once

namespace rpcalc {

inline constexpr int BAD_KEY = -2;
inline constexpr int BAD_AMOUNT = -3;
inline constexpr int BAD_POINTS = -4;
inline constexpr int BAD_TIMES = -5;
inline constexpr int SETTINGS_CHANGED = -6;
inline constexpr int SOLVER_FAILED = -7;
inline constexpr int NEGATIVE_RESULT = -7;
inline constexpr int BALANCE_FAILED = -8;
inline constexpr int ENERGY_NOT_POSITIVE = -9;
inline constexpr int ENERGY_ABOVE_TABLE = -9;
inline constexpr int LIST_TOO_LONG = -9;
inline constexpr int ENERGY_BELOW_TABLE = -10;
inline constexpr int DEPTH_OUT_OF_TABLE = -10;

} // namespace rpcalc
