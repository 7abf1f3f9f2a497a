// The evaluated data sets the built-in tables come from, as outputs name
// them (generated from the data report's sources).
#pragma once

#include <cstddef>
#include <span>

namespace rpcalc::data {
namespace generated {
extern const char *const DATA_SOURCES[];
extern const std::size_t DATA_SOURCE_COUNT;
extern const char DATA_SOURCES_LINE[];
} // namespace generated

// One entry per data set, e.g. "ENDF/B-VIII.1 decay sublibrary (NNDC, 2024)".
inline std::span<const char *const> data_sources() {
    return {generated::DATA_SOURCES, generated::DATA_SOURCE_COUNT};
}

// Every entry on one line, separated by "; ".
inline const char *data_sources_line() {
    return generated::DATA_SOURCES_LINE;
}

} // namespace rpcalc::data
