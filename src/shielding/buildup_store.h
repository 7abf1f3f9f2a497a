// The library's one buildup table, module state written only by
// LOAD_BUILDUPT; GETBUILDUP only reads it.
#pragma once

#include "shielding/buildup_table.h"

namespace rpcalc::shielding {

const BuildupTable &current_buildup_table();

core::Status load_current_buildup_table(const double *matrix, int depth_count, int energy_count);

} // namespace rpcalc::shielding
