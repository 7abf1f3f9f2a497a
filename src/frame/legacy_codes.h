// The result codes of the flat exports (listed in include/rpcalc.h): the
// numbers behind the internal statuses, given here and nowhere else.
#pragma once

#include "core/status.h"

namespace rpcalc::frame {

// What a status maps to when no export returns it; no code of rpcalc.h.
inline constexpr int NO_LEGACY_CODE = -1;

// The code the exports return for `status`; 0 for ok.
int legacy_code(core::Status status);

} // namespace rpcalc::frame
