/*
 * Maps what a user types for a material to a row of the coefficient table, and the text of a
 * mixture to weighted rows. parse_material tries a row number, then the library's lookup; after
 * that it reads the text as an element or searches the compound names only to word the refusal.
 * parse_mix uses it for each component unless the caller passes its own resolver. The compound
 * list is built on first use and shared from then on.
 */
#include "material_names.h"

#include <cctype>

#include "cli_error.h"
#include "nuclide_names.h"
#include "rpcalc_api.h"
#include "text.h"
#include "units.h"

namespace rpcalc::cli {
namespace {

// Lower-case letters and digits only: "Concrete, Ordinary" -> "concreteordinary".
std::string normalise(std::string_view text) {
    std::string out;
    // The casts matter: isalnum and tolower are undefined for negative values, which a plain char
    // can hold for bytes above 127.
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool all_digits(std::string_view text) {
    // An empty text is no number, which keeps it away from std::stoi in parse_material, where it
    // would throw.
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool is_table_row(int id) {
    // The table has two ranges with a gap between elements and compounds; an id in the gap or past
    // the end is no row.
    return (id >= 1 && id <= ELEMENT_ROW_MAX) || (id >= COMPOUND_ROW_MIN && id <= MATERIAL_ROW_MAX);
}

std::string accepted_forms() {
    return "use an element symbol or name (Pb, lead), a material name (water, concrete, air, "
           "pmma, ...; 'rpcalc materials' lists them) or a row number 1..92, 120..154";
}

} // namespace

const std::vector<MaterialInfo> &compound_materials() {
    // Built once from the library's catalog: its key and aliases are the
    // short names.
    static const std::vector<MaterialInfo> MATERIALS = [] {
        std::vector<MaterialInfo> materials;
        for (int row = COMPOUND_ROW_MIN; row <= MATERIAL_ROW_MAX; ++row) {
            rpcalc_material m{};
            // A row the library does not return is skipped, so the list can be shorter than the
            // range and its index is not the row number.
            if (rpcalc_material_get(row, &m) != RPCALC_OK) continue;
            // The key goes in first, so aliases is never empty and aliases.front() is the short
            // name that parse_material suggests.
            MaterialInfo info{row, m.name, {m.key}};
            for (int32_t k = 0; const char *alias = rpcalc_material_alias(row, k); ++k)
                info.aliases.push_back(alias);
            materials.push_back(info);
        }
        return materials;
    }();
    return MATERIALS;
}

std::string material_name(int row) {
    rpcalc_material m{};
    // The range is tested first, so a catalog entry outside the table gives an empty name, as does
    // a row the library refuses.
    if (!is_table_row(row) || rpcalc_material_get(row, &m) != RPCALC_OK) return {};
    return m.name;
}

int parse_material(std::string_view text) {
    std::string original(text);
    if (all_digits(text)) {
        // At most four digits reach std::stoi, so a long number cannot overflow int; it becomes 0,
        // which is no row, and is refused below. "0082" still reads as 82.
        int row = text.size() <= 4 ? std::stoi(original) : 0;
        if (is_table_row(row)) return row;
        throw UsageError("material row " + original + " holds no data; " + accepted_forms());
    }
    rpcalc_material found{};
    // c_str() ends at the first NUL for a C function, so a text with one inside could match by its
    // first part alone.
    if (!has_nul(text) && rpcalc_material_find(original.c_str(), &found) == RPCALC_OK) {
        if (is_table_row(found.id)) return found.id;
        throw UsageError("'" + original + "' is " + found.name +
                         ", a mixture of the catalog and no row of the coefficient table; "
                         "use it as a shield layer, or give its parts with --mix");
    }
    // From here on each path throws; the element lookup only chooses the message. Elements past
    // the table are tested first, because the next test would take them too.
    const int Z = element_number(text);
    if (Z > ELEMENT_ROW_MAX)
        throw UsageError("element '" + original + "' (Z " + std::to_string(Z) +
                         ") has no attenuation data; elements run from H to U (Z 1..92)");
    if (Z > 0)
        throw UsageError("unknown material '" + original + "'; element symbols keep their case (" +
                         std::string(element_symbol(Z)) + " is " + std::string(element_name(Z)) +
                         "); " + accepted_forms());
    std::string key = normalise(text);
    // find("") matches at position 0 of every string, so an empty key would suggest the whole
    // list.
    if (key.empty()) throw UsageError("empty material name; " + accepted_forms());
    std::string close;
    for (const MaterialInfo &material : compound_materials()) {
        // Compares normalised forms by substring: "ordinary" is found in "concreteordinary". A
        // material that matches by several names is still suggested once.
        bool near = normalise(material.name).find(key) != std::string::npos;
        for (const std::string &alias : material.aliases)
            if (normalise(alias).find(key) != std::string::npos) near = true;
        if (near) close += (close.empty() ? "" : ", ") + material.aliases.front();
    }
    std::string message = "unknown material '" + original + "'; ";
    if (!close.empty()) message += "did you mean " + close + "? Otherwise ";
    throw UsageError(message + accepted_forms());
}

std::vector<MixComponent> parse_mix(std::string_view text, const MaterialParts &parts_of) {
    std::vector<MixComponent> components;
    std::string_view rest = text;
    bool more = !rest.empty();
    while (more) {
        size_t comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        // Whether a comma was found decides on another round, not whether text is left: "H:1,"
        // runs once more with an empty item, which is refused for its missing weight.
        more = comma != std::string_view::npos;
        rest = more ? rest.substr(comma + 1) : std::string_view{};
        // Splits at the last colon, so the name part may contain colons itself.
        size_t colon = item.rfind(':');
        if (colon == std::string_view::npos)
            throw UsageError("mixture component '" + std::string(item) +
                             "' has no weight; write material:fraction pairs, e.g. "
                             "H:0.111894,O:0.888106");
        const double weight = parse_number(item.substr(colon + 1), "mass fraction");
        if (weight <= 0)
            throw UsageError("mass fraction of '" + std::string(item) + "' must be greater than 0");
        const std::string_view name = item.substr(0, colon);
        // Without a resolver a component is one row of weight 1. Otherwise each of its parts is
        // scaled: a fraction of 0.5 with parts 0.2 and 0.8 adds 0.1 and 0.4. Repeated rows are not
        // merged, and the sum is not brought to 1 here.
        for (MixComponent part :
             parts_of ? parts_of(name) : std::vector<MixComponent>{{parse_material(name), 1.0}}) {
            part.weight *= weight;
            components.push_back(part);
        }
    }
    // Catches an empty text, which skips the loop, and a resolver that returned no parts for any
    // component.
    if (components.empty())
        throw UsageError(
            "empty mixture; write material:fraction pairs, e.g. H:0.111894,O:0.888106");
    return components;
}

} // namespace rpcalc::cli
