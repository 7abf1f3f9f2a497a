// Names of the library's decay mode codes (rpcalc_decay_mode_name). A code
// names a kind of decay, not a daughter: the daughters come from the decay
// branches (decay_branches.h).
#pragma once

#include <string>

namespace rpcalc::cli {

// "β−", "α", "EC/β+", ... for the terminal; empty for an unknown code.
std::string decay_mode_symbol(int code);

// "beta-", "alpha", "EC/beta+", ... in ASCII for CSV.
std::string decay_mode_ascii(int code);

} // namespace rpcalc::cli
