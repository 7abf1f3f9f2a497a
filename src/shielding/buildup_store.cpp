#include "shielding/buildup_store.h"

namespace rpcalc::shielding {
namespace {
BuildupTable module_table; // about 2 MB, so static; not loaded at start
}

const BuildupTable &current_buildup_table() {
    return module_table;
}

core::Status load_current_buildup_table(const double *matrix, int depth_count, int energy_count) {
    return module_table.load(matrix, depth_count, energy_count);
}

} // namespace rpcalc::shielding
