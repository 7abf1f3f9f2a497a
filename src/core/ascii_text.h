// ASCII character tests and comparisons for names in the built-in tables,
// written out so that the library calls no locale-dependent C functions.
#pragma once

#include <cstddef>
#include <string_view>

namespace rpcalc::core {

constexpr bool is_ascii_digit(char c) {
    return c >= '0' && c <= '9';
}

constexpr bool is_ascii_alnum(char c) {
    return is_ascii_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

constexpr char ascii_lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Equal strings, letter case ignored.
constexpr bool equal_ignoring_case(const char *a, const char *b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (ascii_lower(*a) != ascii_lower(*b)) return false;
    return *a == *b;
}

// Equal texts of any length, letter case ignored.
constexpr bool same_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    return true;
}

// Equal strings, exactly.
constexpr bool equal_exactly(const char *a, const char *b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b)
        if (*a != *b) return false;
    return *a == *b;
}

// Equal when the letters and digits agree, letter case ignored; every other
// character is skipped ("Concrete, Ordinary" equals "concreteordinary").
constexpr bool equal_letters_and_digits(const char *a, const char *b) {
    for (;;) {
        while (*a != '\0' && !is_ascii_alnum(*a))
            ++a;
        while (*b != '\0' && !is_ascii_alnum(*b))
            ++b;
        if (*a == '\0' || *b == '\0') return *a == *b;
        if (ascii_lower(*a) != ascii_lower(*b)) return false;
        ++a;
        ++b;
    }
}

} // namespace rpcalc::core
