#include "core/value_text.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

#include "core/ascii_text.h"
#include "core/iso_date.h"
#include "core/unit_table.h"

namespace rpcalc::core {

namespace {

// The denominators of the per-mass, per-volume, per-length and per-area
// kinds (g, cm3, cm, cm2 per one).
struct Denominator {
    const char *name;
    unsigned kind;
    double factor;
};
constexpr Denominator DENOMINATORS[] = {
    {"mg", VALUE_PER_MASS, 1e-3},    {"g", VALUE_PER_MASS, 1.0},
    {"kg", VALUE_PER_MASS, 1e3},     {"cm3", VALUE_PER_VOLUME, 1.0},
    {"cm^3", VALUE_PER_VOLUME, 1.0}, {"cm\xC2\xB3", VALUE_PER_VOLUME, 1.0},
    {"cc", VALUE_PER_VOLUME, 1.0},   {"mL", VALUE_PER_VOLUME, 1.0},
    {"ml", VALUE_PER_VOLUME, 1.0},   {"L", VALUE_PER_VOLUME, 1e3},
    {"l", VALUE_PER_VOLUME, 1e3},    {"m3", VALUE_PER_VOLUME, 1e6},
    {"m^3", VALUE_PER_VOLUME, 1e6},  {"m\xC2\xB3", VALUE_PER_VOLUME, 1e6},
    {"mm", VALUE_PER_LENGTH, 0.1},   {"cm", VALUE_PER_LENGTH, 1.0},
    {"m", VALUE_PER_LENGTH, 1e2},    {"mm2", VALUE_PER_AREA, 1e-2},
    {"mm^2", VALUE_PER_AREA, 1e-2},  {"mm\xC2\xB2", VALUE_PER_AREA, 1e-2},
    {"cm2", VALUE_PER_AREA, 1.0},    {"cm^2", VALUE_PER_AREA, 1.0},
    {"cm\xC2\xB2", VALUE_PER_AREA, 1.0}, {"m2", VALUE_PER_AREA, 1e4},
    {"m^2", VALUE_PER_AREA, 1e4},    {"m\xC2\xB2", VALUE_PER_AREA, 1e4},
};

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the decimal number at the start of text: sign, digits, point,
// exponent (only when digits follow it, so that "1eV" leaves "eV").
std::size_t number_length(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && is_digit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && is_digit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        std::size_t exponent_digits = 0;
        while (j < text.size() && is_digit(text[j]))
            ++j, ++exponent_digits;
        if (exponent_digits > 0) i = j;
    }
    return i;
}

// The unit with its micro sign written u: U+00B5 (C2 B5) and U+03BC (CE BC)
// at the start are replaced. Writes to buffer (VALUE_TEXT_MAX chars).
std::string_view with_ascii_micro(std::string_view unit, char *buffer) {
    const bool micro = unit.size() > 2 && ((unit[0] == '\xC2' && unit[1] == '\xB5') ||
                                           (unit[0] == '\xCE' && unit[1] == '\xBC'));
    if (!micro) return unit;
    buffer[0] = 'u';
    for (std::size_t i = 2; i < unit.size(); ++i)
        buffer[i - 1] = unit[i];
    return {buffer, unit.size() - 1};
}

const UnitEntry *find_unit(std::string_view name) {
    for (const UnitEntry &unit : UNITS)
        if (name == unit.name) return &unit;
    // Energies have no milli prefix, so "mev" or "KEV" can only mean one thing.
    for (const UnitEntry &unit : UNITS)
        if (unit.kind == VALUE_ENERGY && same_ignoring_case(name, unit.name)) return &unit;
    return nullptr;
}

// "MBq/g", "Bq/cm3", "Bq/cm2": an activity unit over a mass, volume, length
// or area unit. Sets kind
// and factor; false when the name is no such compound.
bool find_compound(std::string_view name, unsigned &kind, double &factor) {
    const std::size_t slash = name.rfind('/');
    if (slash == std::string_view::npos) return false;
    // Views built from pieces of the name (substr would carry a throwing check).
    const UnitEntry *top = find_unit(std::string_view(name.data(), slash));
    if (top == nullptr || top->kind != VALUE_ACTIVITY) return false;
    const std::string_view bottom(name.data() + slash + 1, name.size() - slash - 1);
    for (const Denominator &d : DENOMINATORS)
        if (bottom == d.name) {
            kind = d.kind;
            factor = top->factor / d.factor;
            return true;
        }
    return false;
}

bool in_range(double value) {
    const double magnitude = std::fabs(value);
    return std::isfinite(value) &&
           (magnitude == 0 || (magnitude >= SMALLEST_VALUE && magnitude <= LARGEST_VALUE));
}

// Two or four digits at text[from ..].
int digits_at(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i)
        value = 10 * value + (text[i] - '0');
    return value;
}

bool looks_like_date(std::string_view text) {
    return text.size() >= 5 && is_digit(text[0]) && is_digit(text[1]) && is_digit(text[2]) &&
           is_digit(text[3]) && text[4] == '-';
}

Status parse_date(std::string_view text, unsigned kinds, ParsedValue &out) {
    const bool form = text.size() == 10 && text[7] == '-' && is_digit(text[5]) &&
                      is_digit(text[6]) && is_digit(text[8]) && is_digit(text[9]);
    if (!form) return Status::value_syntax;
    const int year = digits_at(text, 0, 4);
    const int month = digits_at(text, 5, 2);
    const int day = digits_at(text, 8, 2);
    if (!valid_date(year, month, day)) return Status::bad_date;
    if (!(kinds & VALUE_DATE)) return Status::unit_not_accepted;
    out = {VALUE_DATE, static_cast<double>(days_since_epoch(year, month, day)) * 86400.0,
           kind_unit(VALUE_DATE)};
    return Status::ok;
}

} // namespace

const char *kind_unit(unsigned kind) {
    switch (kind) {
    case VALUE_NUMBER:
    case VALUE_FRACTION:
        return "";
    case VALUE_ATOMS:
        return "atoms";
    case VALUE_MASS:
        return "g";
    case VALUE_ACTIVITY:
        return "Bq";
    case VALUE_TIME:
    case VALUE_DATE:
        return "s";
    case VALUE_LENGTH:
        return "cm";
    case VALUE_DENSITY:
        return "g/cm3";
    case VALUE_SV_RATE:
        return "Sv/h";
    case VALUE_GY_RATE:
        return "Gy/h";
    case VALUE_R_RATE:
        return "R/h";
    case VALUE_ENERGY:
        return "eV";
    case VALUE_DOSE:
        return "Sv";
    case VALUE_PER_MASS:
        return "Bq/g";
    case VALUE_PER_VOLUME:
        return "Bq/cm3";
    case VALUE_PER_LENGTH:
        return "Bq/cm";
    case VALUE_PER_AREA:
        return "Bq/cm2";
    default:
        return nullptr;
    }
}

Status parse_value(const char *text, unsigned kinds, ParsedValue &out) {
    std::size_t length = 0;
    while (length <= VALUE_TEXT_MAX && text[length] != '\0')
        ++length;
    if (length > VALUE_TEXT_MAX) return Status::value_syntax;
    std::string_view body(text, length);
    while (!body.empty() && is_blank(body.front()))
        body.remove_prefix(1);
    while (!body.empty() && is_blank(body.back()))
        body.remove_suffix(1);
    if (looks_like_date(body)) return parse_date(body, kinds, out);
    const std::size_t digits = number_length(body);
    if (digits == 0) return Status::value_syntax;
    std::string_view unit(body.data() + digits, body.size() - digits); // digits <= size
    while (!unit.empty() && is_blank(unit.front()))
        unit.remove_prefix(1);
    // from_chars reads no '+' and no locale: the point is always '.'.
    const bool plus = body[0] == '+';
    double number = 0;
    const auto [end, error] = std::from_chars(body.data() + (plus ? 1 : 0), body.data() + digits,
                                              number, std::chars_format::general);
    if (end != body.data() + digits) return Status::value_syntax;
    // The number typed must be a double (no overflow, no underflow); the
    // bounds apply to the value in the kind's unit ("1e-31 GeV" is 1e-22 eV).
    const bool number_fits = error == std::errc{} && std::isfinite(number);
    if (unit.empty()) {
        if (!(kinds & VALUE_NUMBER)) return Status::missing_unit;
        if (!number_fits || number < 0 || !in_range(number)) return Status::value_range;
        out = {VALUE_NUMBER, number + 0.0, kind_unit(VALUE_NUMBER)};
        return Status::ok;
    }
    char buffer[VALUE_TEXT_MAX];
    const std::string_view name = with_ascii_micro(unit, buffer);
    unsigned kind = 0;
    double factor = 0;
    if (const UnitEntry *entry = find_unit(name)) {
        kind = entry->kind;
        factor = entry->factor;
    } else if (!find_compound(name, kind, factor)) {
        return Status::unknown_unit;
    }
    if (!(kinds & kind)) return Status::unit_not_accepted;
    const double value = number * factor;
    if (!number_fits || number < 0 || !in_range(value)) return Status::value_range;
    out = {kind, value + 0.0, kind_unit(kind)}; // + 0.0: -0 reads as 0
    return Status::ok;
}

} // namespace rpcalc::core
