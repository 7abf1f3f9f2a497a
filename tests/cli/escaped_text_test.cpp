// Text shown in messages: control bytes and bytes that are not valid UTF-8
// are escaped, everything else is kept.
#include <gtest/gtest.h>

#include <string>

#include "escaped_text.h"

namespace {

// Feeds byte strings to escaped and compares the whole result, to pin which bytes reach a terminal
// unchanged. Each bad byte becomes a backslash, an x and two upper-case hex digits, while
// well-formed UTF-8 passes through. The cases sit on both sides of the limits, such as U+009B,
// which is escaped, and U+00A0, which is kept.
struct EscapeCase {
    const char *what;
    // A std::string and not a C string, so that a case can hold a NUL byte when its length is
    // given.
    std::string text;
    std::string shown;
};

class Escaped : public testing::TestWithParam<EscapeCase> {};

TEST_P(Escaped, ShowsOnlySafeText) {
    const EscapeCase &c = GetParam();
    EXPECT_EQ(rpcalc::cli::escaped(c.text), c.shown) << c.what;
}

// Some literals are split because a hex escape takes every hex digit after it: "\xff" followed by
// "b" in one literal would be read as a single number. In a broken sequence each byte is escaped
// by itself, and the ASCII after it is kept: E2 82 41 gives two escapes and then "A".
INSTANTIATE_TEST_SUITE_P(
    Cases, Escaped,
    testing::Values(EscapeCase{"printable ASCII", "Co-60 --mass 1g", "Co-60 --mass 1g"},
                    EscapeCase{"an ESC sequence", "lead\x1b[2J", "lead\\x1B[2J"},
                    EscapeCase{"carriage return and line feed", "a\rb\nc", "a\\x0Db\\x0Ac"},
                    EscapeCase{"tab, NUL and DEL", std::string("\t\0\x7f", 3), "\\x09\\x00\\x7F"},
                    EscapeCase{"two-byte UTF-8", "\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
                    EscapeCase{"three-byte UTF-8", "\xce\xbc\x2f\xcf\x81 \xe2\x80\x94",
                               "\xce\xbc/\xcf\x81 \xe2\x80\x94"},
                    EscapeCase{"four-byte UTF-8", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
                    EscapeCase{"a lone byte above 0x7f",
                               "a\xff"
                               "b",
                               "a\\xFFb"},
                    EscapeCase{"a lone continuation byte", "\x80", "\\x80"},
                    EscapeCase{"an overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
                    EscapeCase{"an overlong three-byte form", "\xe0\x80\xaf", "\\xE0\\x80\\xAF"},
                    EscapeCase{"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
                    EscapeCase{"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
                    EscapeCase{"a cut sequence at the end", "x\xe2\x82", "x\\xE2\\x82"},
                    EscapeCase{"a cut sequence before ASCII",
                               "\xe2\x82"
                               "A",
                               "\\xE2\\x82A"},
                    EscapeCase{"a C1 control (CSI)",
                               "\xc2\x9b"
                               "2J",
                               "\\xC2\\x9B2J"},
                    EscapeCase{"U+00A0, the first character after the C1 block", "\xc2\xa0",
                               "\xc2\xa0"}));

} // namespace
