/*
 * Builds the printable copy in one left-to-right pass. Printable ASCII is copied directly, a byte
 * of 0x80 or above is handed to the UTF-8 decoder, and whatever the decoder rejects comes out as
 * hex. The result can be up to four times as long as the input, so the space reserved up front is
 * a starting size and not a bound.
 */
#include "escaped_text.h"

namespace rpcalc::cli {
namespace {

void append_hex(std::string &out, unsigned char byte) {
    const char *digits = "0123456789ABCDEF";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 0x0f];
}

bool continuation(unsigned char byte) {
    return (byte & 0xc0) == 0x80;
}

// Length of the valid UTF-8 sequence of two or more bytes that starts at i,
// or 0 (overlong forms, surrogates and values above U+10FFFF are invalid).
size_t sequence_length(std::string_view text, size_t i) {
    const auto at = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = at(i);
    size_t length;
    unsigned long value;
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
        value = lead & 0x1fu;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        value = lead & 0x0fu;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        value = lead & 0x07u;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is rejected here, before the loop reads past the
    // view.
    if (i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k) {
        if (!continuation(at(i + k))) return 0;
        value = (value << 6) | (at(i + k) & 0x3fu);
    }
    // Catches overlong forms that the lead byte alone does not reveal: E0 80 80 decodes to 0,
    // below 0x800.
    const unsigned long smallest = length == 2 ? 0x80 : (length == 3 ? 0x800 : 0x10000);
    if (value < smallest || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 0;
    if (value >= 0x80 && value <= 0x9f) return 0; // C1 controls
    return length;
}

} // namespace

std::string escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f) {
            out += text[i++];
            continue;
        }
        const size_t length = byte >= 0x80 ? sequence_length(text, i) : 0;
        // One byte is consumed on failure, so scanning resumes at the next one: C3 41 gives \xC3
        // and then a plain A.
        if (length == 0) {
            append_hex(out, byte);
            ++i;
            continue;
        }
        out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

} // namespace rpcalc::cli
