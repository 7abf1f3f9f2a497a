// Names of the library's decay mode codes and the daughter each leads to.
#pragma once

#include <optional>
#include <string>

#include "nuclide_names.h"

namespace rpcalc::cli {

// "β−", "α", "EC/β+", ... for the terminal; empty for an unknown code.
std::string decay_mode_symbol(int code);

// "beta-", "alpha", "EC/beta+", ... in ASCII for CSV.
std::string decay_mode_ascii(int code);

// The daughter of `parent` by the mode, where the mode names a single one.
std::optional<NuclideKey> decay_mode_daughter(int code, const NuclideKey &parent);

} // namespace rpcalc::cli
