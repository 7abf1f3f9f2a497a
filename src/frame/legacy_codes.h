// The result codes of the flat exports (listed in include/rpcalc.h): the
// numbers behind the internal statuses, given here and nowhere else.
#pragma once

#include "core/status.h"

namespace rpcalc::frame {

// What a status maps to when no export returns it; no code of rpcalc.h.
inline constexpr int NO_LEGACY_CODE = -1;

// The exports whose code for a status differs from the other exports'.
enum class CodeSet {
    shared,         // every export not named below
    shield_readers, // GETATTEN, PHOTONENGABS: no shield is -13, not -11
    buildup_reader, // GETBUILDUP: an energy not above 0 is -13, not -9
};

// The code the exports of `set` return for `status`; 0 for ok.
int legacy_code(core::Status status, CodeSet set = CodeSet::shared);

// The shared code as a double: what a failed component or line stands for in
// the exports' weighted sums (a core::FailureValue).
double legacy_value(core::Status status);

// The value of a result, or its shared code.
inline double legacy_double(const core::Result<double> &result, CodeSet set = CodeSet::shared) {
    return result.ok() ? result.value : legacy_code(result.status, set);
}

// The value of a count or index, or its shared code.
inline int legacy_int(const core::Result<int> &result, CodeSet set = CodeSet::shared) {
    return result.ok() ? result.value : legacy_code(result.status, set);
}

} // namespace rpcalc::frame
