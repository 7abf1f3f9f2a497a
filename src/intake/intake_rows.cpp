/*
 * Finds a nuclide's rows by binary search on (Z, A, state), then walks to the end of the equal
 * keys. The table must therefore be sorted by that key. The spans view the table itself, so
 * pointers to their rows outlast the span.
 */
#include "intake/intake_rows.h"

#include <algorithm>
#include <iterator>
#include <tuple>

namespace rpcalc::intake {

namespace {

auto key_of(const data::IntakeRecord &r) {
    return std::make_tuple(r.Z, r.A, r.state);
}

} // namespace

std::span<const data::IntakeRecord> all_rows() {
    return {data::generated::INTAKE_ROWS, std::size(data::generated::INTAKE_ROWS)};
}

std::span<const data::IntakeRecord> rows_of(int Z, int A, int state) {
    const auto rows = all_rows();
    const auto key = std::make_tuple(Z, A, state);
    const auto first =
        std::lower_bound(rows.begin(), rows.end(), key,
                         [](const data::IntakeRecord &r, const auto &k) { return key_of(r) < k; });
    auto last = first;
    while (last != rows.end() && key_of(*last) == key)
        ++last;
    return {first, last};
}

} // namespace rpcalc::intake
