// The library's one shield, module state written only by LOAD_SHIELD; the
// readers only read it and may run concurrently with each other.
#pragma once

#include "shielding/shield_definition.h"

namespace rpcalc::shielding {

const ShieldDefinition &current_shield();

// load_shield into the module's shield.
core::Result<int> load_current_shield(const double *a, const double *b);

} // namespace rpcalc::shielding
