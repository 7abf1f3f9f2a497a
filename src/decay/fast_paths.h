// Whether the decay core takes its fast paths. The reference build
// (RPCALC_DECAY_REFERENCE, the CMake option of the same name) takes the plain
// path wherever a fast one computes the same values another way, so that the
// two builds can be compared bit for bit (tools/decay_digest).
#pragma once

namespace rpcalc::decay {

#ifdef RPCALC_DECAY_REFERENCE
inline constexpr bool FAST_PATHS = false;
#else
inline constexpr bool FAST_PATHS = true;
#endif

} // namespace rpcalc::decay
