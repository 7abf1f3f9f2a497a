// The nuclides of a source as shield and dose read them: the nuclide named
// first and those of --add, each with the --activity or --mass that follows it.
#pragma once

#include <string>
#include <vector>

#include "arguments.h"
#include "source.h"

namespace rpcalc::cli {

// Activities in Bq, in the order given. Throws UsageError for a nuclide
// without an amount, with two, or one that does not decay. With `in_body`
// (a source body holds the nuclides) a concentration without --of is the
// body's own, per gram or cm3 of it; all amounts then count alike.
std::vector<Source> read_source_amounts(const Arguments &args, const std::string &command,
                                        bool in_body = false);

} // namespace rpcalc::cli
