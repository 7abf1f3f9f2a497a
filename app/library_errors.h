// Result codes of the exports put into words, per export (the same number
// means different things in different families).
#pragma once

#include <string>

namespace rpcalc::cli {

// The meaning of `code` as returned by the export `export_name`, e.g.
// ("DECAY", -5) -> "the first time is after the last time, or a time is negative".
std::string describe_result(const std::string &export_name, int code);

// Throws LibraryError "EXPORT: meaning (code N)" for a result that is one of
// the export's codes; returns `result` otherwise.
double check_result(const std::string &export_name, double result);

// True when `result` is one of the small negative result codes (-2..-14).
bool is_error_code(double result);

} // namespace rpcalc::cli
