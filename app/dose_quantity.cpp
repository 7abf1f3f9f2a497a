/*
 * Builds one table of the library's dose quantities and reads, checks and prints rates against it.
 * Parsing a quantity asks the library for its number; parsing a rate or a unit then takes that
 * quantity's row and accepts only units of the row's dimension. A unit that fails this check ends
 * in one shared refusal, which searches the other rows for a quantity the unit would fit. The
 * table is filled during static initialization, so initializers in other source files cannot count
 * on it.
 */
#include "dose_quantity.h"

#include <cctype>

#include "cli_error.h"
#include "rpcalc_api.h"
#include "text.h"

namespace rpcalc::cli {
namespace {

// Any kind but the Gy and R rates falls to the dose-equivalent dimension, so a further rate kind
// in the library needs its own case here or it would be treated as Sv/h.
Dimension rate_dimension(uint32_t kind) {
    switch (kind) {
    case RPCALC_VALUE_GY_RATE:
        return Dimension::KermaRate;
    case RPCALC_VALUE_R_RATE:
        return Dimension::ExposureRate;
    default:
        return Dimension::DoseRate;
    }
}

// "h*10" -> "hstar10", "air-kerma" -> "air_kerma": one word for CSV headers.
std::string csv_word(std::string_view key) {
    std::string word;
    for (char c : key)
        word += c == '*' ? std::string("star") : c == '-' ? std::string("_") : std::string(1, c);
    return word;
}

// The library's quantities in the order the help lists them: H*(10) first.
const std::vector<DoseQuantityInfo> QUANTITIES = [] {
    // The order counts beyond the help: dose_quantity_info falls back on the first row, and
    // refuse_unit suggests the first row that fits.
    std::vector<DoseQuantityInfo> quantities;
    // The cast needs the library's numbers to match the order of DoseQuantity, which sets no
    // values of its own. Key, label and column are views and need the library's strings to stay
    // alive; csv owns its text because it is built here.
    for (int32_t q : {RPCALC_AMBIENT_DOSE_EQUIVALENT, RPCALC_AIR_KERMA, RPCALC_EFFECTIVE_DOSE_AP,
                      RPCALC_EFFECTIVE_DOSE_ISO, RPCALC_EXPOSURE, RPCALC_TISSUE_KERMA})
        quantities.push_back({static_cast<DoseQuantity>(q), rpcalc_quantity_key(q),
                              rpcalc_quantity_name(q), csv_word(rpcalc_quantity_key(q)),
                              rpcalc_quantity_label(q),
                              rate_dimension(rpcalc_quantity_rate_kind(q))});
    return quantities;
}();

std::string quantity_list() {
    std::string list;
    for (const DoseQuantityInfo &q : QUANTITIES)
        list += (list.empty() ? "" : ", ") + std::string(q.key);
    return list;
}

std::string units_list(Dimension dimension) {
    std::string known;
    for (const Unit &unit : units_of(dimension)) {
        // In UTF-8 a Greek mu (U+03BC) begins with byte CE and the micro sign (U+00B5) with C2, so
        // only the Greek spellings drop out of the list.
        if (unit.name.substr(0, 1) == "\xCE") continue; // one micro spelling is enough
        known += (known.empty() ? "" : ", ") + std::string(unit.name);
    }
    return known;
}

// The match is exact, including case. The pointer goes on to callers, so it needs units_of to
// refer to a lasting list and not a temporary.
const Unit *find_in(Dimension dimension, std::string_view name) {
    for (const Unit &unit : units_of(dimension))
        if (unit.name == name) return &unit;
    return nullptr;
}

// The kind of rate a dimension holds, as refusals name it.
std::string rate_kind(Dimension dimension) {
    if (dimension == Dimension::DoseRate) return "dose-equivalent rate (H*(10), effective dose)";
    return std::string(dimension_name(dimension));
}

// The refusal of a unit that is not one of the quantity's: says which kind of
// rate the unit is, if any, and which units and quantity would fit.
[[noreturn]] void refuse_unit(std::string_view unit_text, std::string_view whole,
                              const DoseQuantityInfo &q) {
    std::string message = "'" + std::string(whole) + "': ";
    const DoseQuantityInfo *fits = nullptr;
    // Rows of q's own dimension are passed over, as the unit has already failed there. For Gy/h
    // given with H*(10) the search stops at air kerma, which stands before tissue kerma.
    for (const DoseQuantityInfo &other : QUANTITIES)
        if (other.rate != q.rate && find_in(other.rate, unit_text) && fits == nullptr)
            fits = &other;
    if (fits != nullptr)
        message += std::string(unit_text) + " is a unit of " + rate_kind(fits->rate) +
                   ", not of the " + std::string(q.label) + " rate";
    else
        message += "unknown unit '" + std::string(unit_text) + "' for the " + std::string(q.label) +
                   " rate";
    message += "; its units are " + units_list(q.rate);
    if (fits != nullptr) {
        message += " (for " + std::string(unit_text) + " choose a quantity such as --quantity " +
                   std::string(fits->key) + ")";
    }
    throw UsageError(message);
}

} // namespace

const std::vector<DoseQuantityInfo> &dose_quantities() {
    return QUANTITIES;
}

const DoseQuantityInfo &dose_quantity_info(DoseQuantity quantity) {
    for (const DoseQuantityInfo &q : QUANTITIES)
        if (q.quantity == quantity) return q;
    // A value outside the table gets the first row and raises no error.
    return QUANTITIES.front();
}

DoseQuantity parse_dose_quantity(std::string_view text) {
    // c_str() would end at an embedded NUL, so a text that merely starts with a known key could
    // pass as that key; such a text is refused as unknown.
    int32_t quantity = 0;
    if (!has_nul(text) && rpcalc_quantity_find(std::string(text).c_str(), &quantity) == RPCALC_OK)
        return static_cast<DoseQuantity>(quantity);
    throw UsageError("unknown dose quantity '" + std::string(text) + "'; the quantities are " +
                     quantity_list());
}

const Unit &parse_rate_unit(std::string_view text, DoseQuantity quantity) {
    const DoseQuantityInfo &q = dose_quantity_info(quantity);
    std::string_view body = text;
    // isspace is undefined for negative values, and the bytes of a UTF-8 unit name are negative
    // where char is signed, hence the cast.
    while (!body.empty() && std::isspace(static_cast<unsigned char>(body.front())))
        body.remove_prefix(1);
    while (!body.empty() && std::isspace(static_cast<unsigned char>(body.back())))
        body.remove_suffix(1);
    if (const Unit *unit = find_in(q.rate, body)) {
        // "uSv/h" prints as "µSv/h": the first listed unit of the same size.
        for (const Unit &same : units_of(q.rate))
            if (same.factor == unit->factor) return same;
        return *unit;
    }
    // refuse_unit does not return, so no path leaves this function without a value.
    refuse_unit(body, text, q);
}

double parse_dose_rate(std::string_view text, DoseQuantity quantity) {
    const DoseQuantityInfo &q = dose_quantity_info(quantity);
    // The number and unit are split as for any quantity; only the unit check
    // differs, so that a unit of another quantity is named as such.
    std::string_view body = text;
    // For "25 uSv/h" the scan stops at the u with split 3, the step back over the blank makes it
    // 2, and the unit left after trimming is "uSv/h".
    size_t split = 0;
    while (split < body.size() &&
           (std::isdigit(static_cast<unsigned char>(body[split])) ||
            std::string_view("+-.eE ").find(body[split]) != std::string_view::npos))
        ++split;
    while (split > 0 && body[split - 1] == ' ')
        --split;
    std::string_view unit_text = body.substr(split);
    while (!unit_text.empty() && unit_text.front() == ' ')
        unit_text.remove_prefix(1);
    // Only a unit that is present and does not fit is refused here. A missing unit or a malformed
    // number is left to parse_quantity, which reads the whole text again.
    if (!unit_text.empty() && find_in(q.rate, unit_text) == nullptr)
        refuse_unit(unit_text, text, q);
    return parse_quantity(text, q.rate);
}

std::string format_dose_rate(double value, DoseQuantity quantity, const Unit *fixed,
                             int significant) {
    const DoseQuantityInfo &q = dose_quantity_info(quantity);
    // The value is in the base unit: 3.512e-4 Sv/h divided by the factor 1e-6 of µSv/h prints as
    // 351.2. A fixed unit is not checked against the quantity, so it has to come from
    // parse_rate_unit for the same one.
    if (fixed == nullptr) return format_quantity(value, q.rate, significant);
    return format_number(value / fixed->factor, significant) + " " + std::string(fixed->name);
}

} // namespace rpcalc::cli
