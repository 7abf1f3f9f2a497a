// Nuclide names checked against the library's tables.
#pragma once

#include <string>

#include "nuclide_names.h"

namespace rpcalc::cli {

// Parses a nuclide name and checks that the library knows it; throws
// UsageError listing the element's known nuclides when it does not.
NuclideKey require_nuclide(const std::string &text);

// True when the library's tables hold the key.
bool library_knows(const NuclideKey &key);

} // namespace rpcalc::cli
