// The statuses of the stateless interface (include/rpcalc_api.h) behind the
// internal ones, given in api_status.cpp and nowhere else.
#pragma once

#include "core/status.h"
#include "rpcalc_api.h"

namespace rpcalc::frame {

// The interface's status for `status`; RPCALC_OK for ok.
rpcalc_status api_status(core::Status status);

} // namespace rpcalc::frame
