#include "shielding/material_catalog.h"

#include <cstddef>
#include <string_view>

#include "core/ascii_text.h"
#include "core/status.h"
#include "data/element_names.h"

namespace rpcalc::shielding {
namespace {

// The id written in decimal (digits only, at most four), or unknown_material.
core::Result<int> decimal_id(const char *name) {
    constexpr core::Result<int> none = core::failure<int>(core::Status::unknown_material);
    int value = 0;
    int digits = 0;
    for (const char *p = name; *p != '\0'; ++p) {
        if (!core::is_ascii_digit(*p) || ++digits > 4) return none;
        value = value * 10 + (*p - '0');
    }
    return digits > 0 ? core::success(value) : none;
}

// Most characters of an element's name or symbol read for a material.
constexpr std::size_t ELEMENT_TEXT_MAX = 32;

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

} // namespace

int catalog_size() {
    return data::CATALOG_SIZE;
}

const data::CatalogEntry &catalog_at(int index) {
    return data::CATALOG[index];
}

const data::CatalogEntry *catalog_entry(int id) {
    for (const data::CatalogEntry &e : data::CATALOG)
        if (e.id == id) return &e;
    return nullptr;
}

const data::CatalogEntry *find_catalog_entry(const char *name) {
    if (name == nullptr || *name == '\0') return nullptr;
    // An id first; digits that are no id may still be an alias ("304").
    const core::Result<int> id = decimal_id(name);
    if (id.ok() && catalog_entry(id.value) != nullptr) return catalog_entry(id.value);
    for (const data::CatalogEntry &e : data::CATALOG)
        if (e.symbol[0] != '\0' && core::equal_exactly(e.symbol, name)) return &e;
    for (const data::CatalogEntry &e : data::CATALOG)
        if (core::equal_letters_and_digits(e.key, name) ||
            core::equal_letters_and_digits(e.name, name))
            return &e;
    for (const data::CatalogAlias &a : data::CATALOG_ALIASES)
        if (core::equal_letters_and_digits(a.alias, name)) return &data::CATALOG[a.entry];
    // Last, an element's name in the other English spelling ("aluminium",
    // "Caesium"), spaces around ignored. A symbol stays exact in case: "CO"
    // may mean carbon monoxide, never cobalt.
    std::size_t length = 0;
    while (length <= ELEMENT_TEXT_MAX && name[length] != '\0')
        ++length;
    if (length > ELEMENT_TEXT_MAX) return nullptr;
    const int Z = data::element_of_name(trimmed(std::string_view(name, length)));
    return Z > 0 ? catalog_entry(Z) : nullptr;
}

const char *catalog_alias(const data::CatalogEntry &entry, int index) {
    const int position = static_cast<int>(&entry - data::CATALOG);
    int seen = 0;
    for (const data::CatalogAlias &a : data::CATALOG_ALIASES)
        if (a.entry == position && seen++ == index) return a.alias;
    return nullptr;
}

Composition catalog_composition(const data::CatalogEntry &entry) {
    Composition c{};
    // The second bound keeps the writes inside c.parts whatever part_count says.
    for (int i = 0; i < entry.part_count && i < MAX_MATERIAL_PARTS; ++i) {
        const data::CatalogPart &p = data::CATALOG_PARTS[entry.first_part + i];
        c.parts[c.count++] = {p.row, p.mass_fraction};
    }
    return c;
}

} // namespace rpcalc::shielding
