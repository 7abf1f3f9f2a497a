/*
 * Owns the shield that loads write in place, so a reference handed out earlier shows later loads.
 */
#include "shielding/shield_store.h"

namespace rpcalc::shielding {
namespace {
ShieldDefinition module_shield{}; // no shield at load
}

const ShieldDefinition &current_shield() {
    return module_shield;
}

core::Result<int> load_current_shield(const double *a, const double *b) {
    return load_shield(module_shield, a, b);
}

} // namespace rpcalc::shielding
