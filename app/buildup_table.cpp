/*
 * Reads a buildup table from CSV text, checks it and lays it out as the flat matrix the library
 * loads. parse_buildup_csv takes the first line with content as the energies and each later one as
 * a depth with its factors, then sorts the depths into descending order. buildup_matrix does no
 * checks of its own and relies on the size limits and the order set by the parser, so a table
 * built by other means must keep them too.
 */
#include "buildup_table.h"

#include <algorithm>
#include <numeric>
#include <sstream>

#include "cli_error.h"
#include "input_file.h"
#include "units.h"

namespace rpcalc::cli {
namespace {

// One column for the depth and 500 for the energies. It is the row stride of the matrix, whatever
// number of energies a table has.
constexpr size_t MATRIX_COLUMNS = 501;

std::vector<std::string> split_fields(const std::string &line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream stream(line);
    while (std::getline(stream, field, ','))
        fields.push_back(field);
    // getline yields no field after a final comma, so "1,2," would count as two fields. Adding the
    // empty one makes the field count right and lets the missing number be reported.
    if (!line.empty() && line.back() == ',') fields.emplace_back();
    return fields;
}

} // namespace

BuildupTable parse_buildup_csv(const std::string &text, const std::string &source) {
    BuildupTable table;
    std::istringstream stream(text);
    std::string line;
    int line_number = 0;
    bool have_header = false;
    std::vector<std::pair<double, std::vector<double>>> rows;
    while (std::getline(stream, line)) {
        // Counted before blank lines and comments are skipped, so that messages give the line
        // number an editor shows.
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::vector<std::string> fields = split_fields(line);
        std::string where = source + " line " + std::to_string(line_number) + ": ";
        // Errors thrown while a line is read know nothing of its place, so they are caught and
        // thrown again with the source and line in front. The checks after the loop concern the
        // whole table and name the source only.
        try {
            if (!have_header) {
                // Starts at 1 because the first field is a free label.
                for (size_t i = 1; i < fields.size(); ++i)
                    table.energies_ev.push_back(parse_quantity(fields[i], Dimension::Energy));
                have_header = true;
                continue;
            }
            if (fields.size() != table.energies_ev.size() + 1)
                throw UsageError("expected a depth and " +
                                 std::to_string(table.energies_ev.size()) + " factors, found " +
                                 std::to_string(fields.size()) + " fields");
            double depth = parse_number(fields[0], "depth (mean free paths)");
            // Depth 0 is kept for the closing rows that the library adds itself.
            if (depth <= 0) throw UsageError("depths must be greater than 0 mean free paths");
            std::vector<double> factors;
            for (size_t i = 1; i < fields.size(); ++i) {
                double f = parse_number(fields[i], "buildup factor");
                if (f <= 0) throw UsageError("buildup factors must be greater than 0");
                factors.push_back(f);
            }
            rows.emplace_back(depth, factors);
        } catch (const UsageError &error) {
            throw UsageError(where + error.message());
        }
    }
    // Text without any content line also ends here, as it leaves no energies at all.
    if (table.energies_ev.size() < 3)
        throw UsageError(source + ": the first line needs at least 3 energies with units, e.g. "
                                  "'depth_mfp,0.5MeV,1MeV,2MeV'");
    // Written as a negated "greater than" so that equal neighbours are refused along with
    // descending ones.
    for (size_t i = 1; i < table.energies_ev.size(); ++i)
        if (!(table.energies_ev[i] > table.energies_ev[i - 1]))
            throw UsageError(source + ": the energies of the first line must ascend");
    if (rows.size() < 3) throw UsageError(source + ": the table needs at least 3 depth lines");
    // The library's grid holds 500 energies and 498 depths besides its two
    // closing rows at depth 0.
    if (table.energies_ev.size() > 500)
        throw UsageError(source + ": at most 500 energies, not " +
                         std::to_string(table.energies_ev.size()));
    if (rows.size() > 498)
        throw UsageError(source + ": at most 498 depth lines, not " + std::to_string(rows.size()));
    // Each depth is sorted together with its factors. After sorting, equal depths are neighbours,
    // so the loop below finds duplicates by comparing adjacent rows.
    std::sort(rows.begin(), rows.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    for (size_t i = 1; i < rows.size(); ++i)
        if (rows[i].first == rows[i - 1].first)
            throw UsageError(source + ": depth " + format_number(rows[i].first, 6) +
                             " appears twice");
    for (auto &row : rows) {
        table.depths_mfp.push_back(row.first);
        table.factors.push_back(row.second);
    }
    return table;
}

BuildupTable read_buildup_csv(const std::string &path) {
    return parse_buildup_csv(read_input_file(path, "buildup table"), path);
}

// Row 0 holds the energies from column 1 on, and each further row a depth in column 0 followed by
// its factors. With depths 4, 2 and 1, matrix[501] is 4 and matrix[502] is the factor for depth 4
// at the lowest energy. Unused cells stay 0. More than 500 energies would run over into the next
// row.
std::vector<double> buildup_matrix(const BuildupTable &table) {
    size_t depths = table.depths_mfp.size();
    // The library appends two closing rows at depth 0 after the last one.
    std::vector<double> matrix((depths + 3) * MATRIX_COLUMNS, 0.0);
    for (size_t j = 0; j < table.energies_ev.size(); ++j)
        matrix[j + 1] = table.energies_ev[j];
    for (size_t i = 0; i < depths; ++i) {
        matrix[(i + 1) * MATRIX_COLUMNS] = table.depths_mfp[i];
        for (size_t j = 0; j < table.energies_ev.size(); ++j)
            matrix[(i + 1) * MATRIX_COLUMNS + j + 1] = table.factors[i][j];
    }
    return matrix;
}

} // namespace rpcalc::cli
