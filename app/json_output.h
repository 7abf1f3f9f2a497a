// The JSON document of a command run with --json: the release and the data
// sets, the command and its arguments, the quantity and conventions the
// command stated ("quantity: ..." lines become fields), its other lines, and
// its tables with their values as numbers in the library's units.
#pragma once

#include <string>
#include <vector>

namespace rpcalc::cli {

// printed: what the command wrote while its tables were captured.
std::string json_document(const std::string &command, const std::vector<std::string> &arguments,
                          const std::string &printed);

} // namespace rpcalc::cli
