// --json: a command runs as for the terminal, but its tables are kept here
// instead of printed, so that the tool can write them, with the lines the
// command printed around them, as one JSON document (json_output.h).
#pragma once

#include <vector>

#include "table.h"

namespace rpcalc::cli {

// Whether tables are kept for a JSON document rather than printed.
void capture_tables(bool on);
bool capturing_tables();

// The tables kept since capture_tables(true), in the order printed.
const std::vector<Table> &captured_tables();

// Keeps a copy of table (Table::print_text and print_csv call it while
// capturing).
void capture_table(const Table &table);

} // namespace rpcalc::cli
