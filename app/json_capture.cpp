/*
 * Holds one process-wide switch and table list behind free functions; switching capture in either
 * direction empties the list, so tables from an earlier run never carry over.
 */
#include "json_capture.h"

namespace rpcalc::cli {
namespace {

struct Capture {
    bool on = false;
    std::vector<Table> tables;
};

Capture &capture() {
    static Capture state;
    return state;
}

} // namespace

void capture_tables(bool on) {
    capture().on = on;
    capture().tables.clear();
}

bool capturing_tables() {
    return capture().on;
}

const std::vector<Table> &captured_tables() {
    return capture().tables;
}

void capture_table(const Table &table) {
    capture().tables.push_back(table);
}

} // namespace rpcalc::cli
