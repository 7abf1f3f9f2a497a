// The library's intake coefficients as the commands show them: the rows a
// nuclide has, the choices of a request put into words, and a lookup that
// throws a message naming what is tabulated.
#pragma once

#include <string>
#include <vector>

#include "nuclide_names.h"
#include "rpcalc_api.h"

namespace rpcalc::cli {

// "workers (ICRP 68, e(50))", "adults (ICRP 72, e(70))", ...
std::string group_words(int32_t group);
// "inhalation" or "ingestion".
std::string route_words(int32_t route);
// "type F", "gas HTO", with " (form)" when the row names one; "" for an
// ingestion row without a form.
std::string row_words(int32_t type, const char *form);

// Every row of the nuclide for the route and group (-1: every one). Throws
// LibraryError for a noble gas or radon, with the library's reason.
std::vector<rpcalc_intake_option> intake_options(const NuclideKey &key, int32_t route,
                                                 int32_t group);

// "Cs-137 for workers (inhalation) is tabulated for type F only", or "... is
// not tabulated" when there are no rows.
std::string tabulated_choices(const NuclideKey &key, int32_t route, int32_t group);

// The coefficient of the request; throws LibraryError with the library's
// reason and, where the choice was the trouble, the choices tabulated.
rpcalc_intake_coefficient find_intake_coefficient(const NuclideKey &key,
                                                  const rpcalc_intake_request &request);

// A status of the intake section put into words with the choices tabulated.
std::string intake_refusal(const NuclideKey &key, const rpcalc_intake_request &request,
                           rpcalc_status status);

} // namespace rpcalc::cli
