/*
 * Assembles one JSON document from the library's version and data sets, the text a command printed
 * and the tables captured while it ran. Printed lines are sorted into keyed fields or free text,
 * and table cells go from their CSV form back to numbers. The tables come from shared state, so
 * the document has to be built before capture_tables is called again and empties them.
 */
#include "json_output.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "json_capture.h"
#include "rpcalc_api.h"

namespace rpcalc::cli {
namespace {

using nlohmann::ordered_json;

// A CSV cell as JSON: a number where the whole cell is one (JSON has no
// infinity or NaN: those are null), else the text.
ordered_json cell_value(const std::string &csv) {
    // from_chars reads these spellings too, but the isfinite test below would then leave them as
    // strings instead of null.
    if (csv == "nan" || csv == "inf" || csv == "-inf") return nullptr;
    double value = 0;
    const char *end = csv.data() + csv.size();
    const auto [ptr, error] = std::from_chars(csv.data(), end, value);
    // ptr == end demands that the whole cell was consumed: "12.5" becomes a number, "12 cm" stops
    // after 12 and stays text, and so does an overflowing "1e999".
    if (!csv.empty() && error == std::errc() && ptr == end && std::isfinite(value)) return value;
    return csv;
}

ordered_json table_json(const Table &table) {
    ordered_json columns = ordered_json::array();
    for (const Column &column : table.columns())
        columns.push_back({{"name", column.csv_header}, {"label", column.text_header}});
    ordered_json rows = ordered_json::array();
    for (const auto &row : table.rows()) {
        ordered_json values = ordered_json::array();
        for (const Cell &cell : row)
            values.push_back(cell_value(cell.csv));
        rows.push_back(std::move(values));
    }
    return {{"columns", std::move(columns)}, {"rows", std::move(rows)}};
}

// "quantity: ambient dose equivalent ..." -> ("quantity", "ambient ...");
// a key is a few lower-case words before the first ": ".
bool field_of(const std::string &line, std::string &key, std::string &value) {
    const size_t colon = line.find(": ");
    if (colon == std::string::npos || colon == 0 || colon > 40) return false;
    for (size_t i = 0; i < colon; ++i) {
        const char c = line[i];
        // A digit counts only after the first character, and one upper-case letter rejects the
        // line, so "Warning: x" stays text.
        if (!((c >= 'a' && c <= 'z') || c == ' ' || c == '-' || (i > 0 && c >= '0' && c <= '9')))
            return false;
    }
    key = line.substr(0, colon);
    value = line.substr(colon + 2);
    return true;
}

} // namespace

std::string json_document(const std::string &command, const std::vector<std::string> &arguments,
                          const std::string &printed) {
    ordered_json sources = ordered_json::array();
    for (int32_t i = 0; const char *source = rpcalc_data_source(i); ++i)
        sources.push_back(source);
    ordered_json fields = ordered_json::object();
    ordered_json text = ordered_json::array();
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        std::string key, value;
        // The first line with a key wins; a repeated key goes whole into the text, so its value is
        // not lost.
        if (field_of(line, key, value) && !fields.contains(key))
            fields[key] = value;
        else
            text.push_back(line);
    }
    ordered_json tables = ordered_json::array();
    for (const Table &table : captured_tables())
        tables.push_back(table_json(table));
    // Elements of a braced list are evaluated left to right, so "quantity" is looked up before
    // fields is moved from; keep that order.
    ordered_json document = {
        {"rpcalc", rpcalc_version()},
        {"data_sources", std::move(sources)},
        {"command", command},
        {"arguments", arguments},
        {"quantity", fields.contains("quantity") ? fields["quantity"] : ordered_json(nullptr)},
        {"units", "table values in the library's units, named at the end of each column name: "
                  "s, eV, g, Bq, cm, g/cm3, cm2/g, and rates per hour in the quantity's unit "
                  "(Sv/h, Gy/h or R/h)"},
        {"fields", std::move(fields)},
        {"text", std::move(text)},
        {"tables", std::move(tables)},
    };
    return document.dump(2) + "\n";
}

} // namespace rpcalc::cli
