// Small text helpers shared by the name and unit readers.
#pragma once

#include <cctype>
#include <string_view>

namespace rpcalc::cli {

inline bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// True when text holds a NUL byte: the library reads C strings, which would
// end there, so such a text is refused whole.
inline bool has_nul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

} // namespace rpcalc::cli
