/*
 * Ties each dose quantity to its names and to the dimension of its rate through a single table,
 * which the parsing, listing, refusing and formatting functions all consult. The dimension decides
 * which units are accepted: a unit is looked up among those of the quantity's own rate first, and
 * only when that fails are the other quantities tried, to give a more helpful refusal. Input that
 * cannot be matched ends in a UsageError that lists what would fit.
 */
#include "dose_quantity.h"

#include <cctype>

#include "cli_error.h"
#include "text.h"

namespace rpcalc::cli {
namespace {

// Row order matters beyond the help: the first row is the fallback of dose_quantity_info, and
// refuse_unit suggests the first row that fits. Aliases are compared as stored with folded input,
// so they must be written in lower case without spaces, hyphens or brackets, or they would never
// match.
const std::vector<DoseQuantityInfo> QUANTITIES = {
    {DoseQuantity::AmbientDoseEquivalent,
     "h*10",
     "ambient dose equivalent H*(10)",
     "hstar10",
     "H*(10)",
     Dimension::DoseRate,
     {"hstar10", "hstar", "h10", "ambient", "ambientdoseequivalent"}},
    {DoseQuantity::AirKerma,
     "air-kerma",
     "air kerma",
     "air_kerma",
     "air kerma",
     Dimension::KermaRate,
     {"airkerma", "kerma", "ka", "kair"}},
    {DoseQuantity::EffectiveAP,
     "effective-ap",
     "effective dose, AP geometry",
     "effective_ap",
     "E(AP)",
     Dimension::DoseRate,
     {"eap", "ap", "effectivedoseap", "effectiveap"}},
    {DoseQuantity::EffectiveISO,
     "effective-iso",
     "effective dose, ISO geometry",
     "effective_iso",
     "E(ISO)",
     Dimension::DoseRate,
     {"eiso", "iso", "effectivedoseiso", "effectiveiso"}},
    {DoseQuantity::Exposure,
     "exposure",
     "exposure",
     "exposure",
     "exposure",
     Dimension::ExposureRate,
     {"x"}},
    {DoseQuantity::TissueKerma,
     "tissue-kerma",
     "soft-tissue kerma",
     "tissue_kerma",
     "tissue kerma",
     Dimension::KermaRate,
     {"tissuekerma", "tissue", "softtissuekerma"}},
};

// Lower case, letters, digits and '*' only: "H*(10)" -> "h*10", "Air kerma" -> "airkerma".
std::string folded(std::string_view text) {
    std::string out;
    for (char c : text) {
        // isalnum and tolower are undefined for negative values, which a byte of a UTF-8 character
        // can be where char is signed.
        unsigned char u = static_cast<unsigned char>(c);
        if (std::isalnum(u) || c == '*') out += static_cast<char>(std::tolower(u));
    }
    return out;
}

std::string quantity_list() {
    std::string list;
    for (const DoseQuantityInfo &q : QUANTITIES)
        list += (list.empty() ? "" : ", ") + std::string(q.key);
    return list;
}

std::string units_list(Dimension dimension) {
    std::string known;
    for (const Unit &unit : units_of(dimension)) {
        // In UTF-8 the Greek mu starts with byte CE and the micro sign with C2, so this drops the
        // Greek spelling from the list; find_in still accepts it.
        if (unit.name.substr(0, 1) == "\xCE") continue; // one micro spelling is enough
        known += (known.empty() ? "" : ", ") + std::string(unit.name);
    }
    return known;
}

// The match is exact, including letter case, unlike that of quantity names. Null means the
// dimension has no such unit.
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
    // Quantities that share q's rate dimension are passed over, as their units have already
    // failed. The first fit wins: for uSv/h given with air kerma the suggestion is h*10, which
    // stands before the effective doses.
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

// A value without a row gets the first row, H*(10), with no error, so a new enumerator needs its
// row in QUANTITIES.
const DoseQuantityInfo &dose_quantity_info(DoseQuantity quantity) {
    for (const DoseQuantityInfo &q : QUANTITIES)
        if (q.quantity == quantity) return q;
    return QUANTITIES.front();
}

DoseQuantity parse_dose_quantity(std::string_view text) {
    std::string word = folded(text);
    // "H*(10)" folds to "h*10" and equals the folded key; "E(ISO)" folds to "eiso" and is found
    // among the aliases. Keys are folded as well because some contain hyphens.
    for (const DoseQuantityInfo &q : QUANTITIES) {
        if (!word.empty() && word == folded(q.key)) return q.quantity;
        for (std::string_view alias : q.aliases)
            if (word == alias) return q.quantity;
    }
    throw UsageError("unknown dose quantity '" + std::string(text) + "'; the quantities are " +
                     quantity_list());
}

const Unit &parse_rate_unit(std::string_view text, DoseQuantity quantity) {
    const DoseQuantityInfo &q = dose_quantity_info(quantity);
    // Only body is trimmed; text stays as typed so that a refusal can quote it.
    std::string_view body = text;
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
    // refuse_unit does not return, so no return statement is needed after it.
    refuse_unit(body, text, q);
}

double parse_dose_rate(std::string_view text, DoseQuantity quantity) {
    const DoseQuantityInfo &q = dose_quantity_info(quantity);
    // The number and unit are split as for any quantity; only the unit check
    // differs, so that a unit of another quantity is named as such.
    std::string_view body = text;
    // For "25 uSv/h" the scan passes the digits and the space and stops at 'u' with split 3;
    // stepping back over the space makes it 2, and stripping the front of the rest leaves "uSv/h".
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
    // Text without a unit is not refused here but left to parse_quantity, which reads the whole
    // text again.
    if (!unit_text.empty() && find_in(q.rate, unit_text) == nullptr)
        refuse_unit(unit_text, text, q);
    return parse_quantity(text, q.rate);
}

std::string format_dose_rate(double value, DoseQuantity quantity, const Unit *fixed,
                             int significant) {
    const DoseQuantityInfo &q = dose_quantity_info(quantity);
    // Without a fixed unit the value picks its own. Otherwise it is divided by the unit's size in
    // base units: with a factor of 1e-6, 2.5e-5 prints as 25. The caller must pass a unit of this
    // quantity's rate, as no check is made here.
    if (fixed == nullptr) return format_quantity(value, q.rate, significant);
    return format_number(value / fixed->factor, significant) + " " + std::string(fixed->name);
}

} // namespace rpcalc::cli
