#include "nuclide/nuclide_names.h"

#include <string_view>

#include "data/element_names.h"
#include "data/element_symbols.h"

namespace rpcalc::nuclide {

namespace {

// text[from, to) without the bounds checks of substr, which may throw; the
// callers keep from <= to <= text.size().
std::string_view slice(std::string_view text, std::size_t from, std::size_t to) {
    return {text.data() + from, to - from};
}

bool is_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A mass number of one to three digits; name_syntax when the text is no
// such number.
core::Result<int> mass_number(std::string_view digits) {
    if (digits.empty() || digits.size() > 3) return core::failure<int>(core::Status::name_syntax);
    int a = 0;
    for (char c : digits)
        a = 10 * a + (c - '0');
    return core::success(a);
}

// The state of an isomer mark after the mass number: "" 0, "m"/"m1" 1,
// "n"/"m2" 2, any letter case; name_syntax for anything else.
core::Result<int> isomer_state(std::string_view mark) {
    constexpr core::Result<int> no_mark = core::failure<int>(core::Status::name_syntax);
    if (mark.empty()) return core::success(0);
    const char first = mark[0] == 'M' ? 'm' : mark[0] == 'N' ? 'n' : mark[0];
    if (first == 'n') return mark.size() == 1 ? core::success(2) : no_mark;
    if (first != 'm') return no_mark;
    if (mark.size() == 1) return core::success(1);
    if (mark.size() == 2 && (mark[1] == '1' || mark[1] == '2')) return core::success(mark[1] - '0');
    return no_mark;
}

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

struct Parts {
    std::string_view letters; // an element symbol or name
    std::string_view digits;
    int state;
};

// Past what stands between the element and the mass number: nothing, a '-',
// or spaces (around a '-' too).
std::size_t skip_separator(std::string_view text, std::size_t i) {
    while (i < text.size() && is_blank(text[i]))
        ++i;
    if (i < text.size() && text[i] == '-') ++i;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    return i;
}

// "Co-60", "co60", "Co 60", "Cobalt-60", "Tc-99m", "Am-242m1".
bool split_element_first(std::string_view text, Parts &parts) {
    std::size_t i = 0;
    while (i < text.size() && is_letter(text[i]))
        ++i;
    parts.letters = slice(text, 0, i);
    i = skip_separator(text, i);
    const std::size_t start = i;
    while (i < text.size() && is_digit(text[i]))
        ++i;
    parts.digits = slice(text, start, i);
    const core::Result<int> state = isomer_state(slice(text, i, text.size()));
    parts.state = state.value;
    return !parts.letters.empty() && !parts.digits.empty() && state.ok();
}

// "60Co", "99mTc", "60-Co", "99m Tc": without a separator an isomer mark is
// a lower-case m or n before an upper-case letter, so that "266Mt" stays
// meitnerium; before a separator it is any mark of isomer_state.
bool split_mass_first(std::string_view text, Parts &parts) {
    std::size_t i = 0;
    while (i < text.size() && is_digit(text[i]))
        ++i;
    parts.digits = slice(text, 0, i);
    parts.state = 0;
    std::size_t mark_end = i;
    while (mark_end < text.size() && mark_end - i < 2 && !is_blank(text[mark_end]) &&
           text[mark_end] != '-')
        ++mark_end;
    if (mark_end > i && mark_end < text.size() &&
        (is_blank(text[mark_end]) || text[mark_end] == '-')) {
        const core::Result<int> state = isomer_state(slice(text, i, mark_end));
        if (!state.ok()) return false;
        parts.state = state.value;
        i = mark_end;
    } else if (i + 1 < text.size() && (text[i] == 'm' || text[i] == 'n') && is_upper(text[i + 1])) {
        parts.state = text[i] == 'm' ? 1 : 2;
        ++i;
    }
    i = skip_separator(text, i);
    parts.letters = slice(text, i, text.size());
    for (char c : parts.letters)
        if (!is_letter(c)) return false;
    return !parts.letters.empty() && !parts.digits.empty();
}

} // namespace

int nuclide_row(int Z, int A, int state) {
    // The neutron skips the range test but must still have a row in the table.
    const bool neutron = Z == 0 && A == 1 && state == 0;
    if (!neutron && !data::key_in_export_range(Z, A, state)) return 0;
    if (Z == data::FISSION_SINK_Z && A == data::FISSION_SINK_A) return 0;
    return data::find_row(Z, A, state);
}

core::Status parse_name(const char *text, data::NuclideKey &key) {
    std::size_t length = 0;
    while (length <= static_cast<std::size_t>(NAME_MAX_LENGTH) && text[length] != '\0')
        ++length;
    if (length == 0 || length > static_cast<std::size_t>(NAME_MAX_LENGTH))
        return core::Status::name_syntax;
    std::string_view name(text, length);
    while (!name.empty() && is_blank(name.front()))
        name.remove_prefix(1);
    while (!name.empty() && is_blank(name.back()))
        name.remove_suffix(1);
    if (name.empty()) return core::Status::name_syntax;
    if (name == "n") {
        key = {0, 1, 0};
        return nuclide_row(0, 1, 0) ? core::Status::ok : core::Status::unknown_nuclide;
    }
    Parts parts{};
    const bool formed =
        is_digit(name[0]) ? split_mass_first(name, parts) : split_element_first(name, parts);
    if (!formed) return core::Status::name_syntax;
    const int Z = data::element_of_text(parts.letters);
    if (Z == 0) return core::Status::unknown_element;
    const core::Result<int> A = mass_number(parts.digits);
    // A name of a nuclide the tables lack still spells its key, so that the
    // caller can say which nuclides of the element they hold.
    key = {Z, A.ok() ? A.value : 0, parts.state};
    return A.ok() && A.value > 0 && nuclide_row(Z, A.value, parts.state)
               ? core::Status::ok
               : core::Status::unknown_nuclide;
}

std::size_t format_name(const data::NuclideKey &key, char *name, std::size_t capacity) {
    if (!nuclide_row(key.Z, key.A, key.state)) return 0;
    char text[NAME_CAPACITY];
    std::size_t n = 0;
    if (key.Z == 0) {
        text[n++] = 'n';
    } else {
        for (char c : data::element_symbol(key.Z))
            text[n++] = c;
        text[n++] = '-';
        char digits[3];
        int count = 0;
        // Digits come out lowest first: 60 is stored as '0', '6' and copied backwards below. The
        // three places need A below 1000.
        for (int a = key.A; a > 0; a /= 10)
            digits[count++] = static_cast<char>('0' + a % 10);
        while (count > 0)
            text[n++] = digits[--count];
        if (key.state == 1) text[n++] = 'm';
        if (key.state == 2) text[n++] = 'n';
    }
    // The extra one is the NUL: "Co-60" has length 5 and needs capacity 6. The length is returned
    // in either case, so a result >= capacity tells the caller that nothing was written.
    if (n + 1 <= capacity) {
        for (std::size_t i = 0; i < n; ++i)
            name[i] = text[i];
        name[n] = '\0';
    }
    return n;
}

} // namespace rpcalc::nuclide
