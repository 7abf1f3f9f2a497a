/*
 * Resolves a material name or id to a catalog entry and turns an entry into a list of table rows
 * with mass fractions. A composition leads back to the catalog through its row numbers when its
 * buildup medium is wanted. Name lookup runs from the strictest match to the loosest, and the
 * first hit wins.
 */
#include "shielding/material_catalog.h"

#include "shielding/ascii_text.h"

namespace rpcalc::shielding {
namespace {

// The id written in decimal (digits only, at most four), or -1.
int decimal_id(const char *name) {
    int value = 0;
    int digits = 0;
    for (const char *p = name; *p != '\0'; ++p) {
        // Four digits keep value at or below 9999, so it cannot overflow; "00082" gives -1 and is
        // then tried as a name.
        if (!is_ascii_digit(*p) || ++digits > 4) return -1;
        value = value * 10 + (*p - '0');
    }
    return digits > 0 ? value : -1;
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
    const int id = decimal_id(name);
    // A name of one to four digits is settled here: an unknown id gives nullptr without trying
    // symbols or aliases.
    if (id >= 0) return catalog_entry(id);
    for (const data::CatalogEntry &e : data::CATALOG)
        if (e.symbol[0] != '\0' && equal_exactly(e.symbol, name)) return &e;
    for (const data::CatalogEntry &e : data::CATALOG)
        if (equal_letters_and_digits(e.key, name) || equal_letters_and_digits(e.name, name))
            return &e;
    for (const data::CatalogAlias &a : data::CATALOG_ALIASES)
        if (equal_letters_and_digits(a.alias, name)) return &data::CATALOG[a.entry];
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

int composition_buildup_medium(const Composition &composition) {
    int best = -1;
    // The strict > keeps the first of equal fractions: 0.4, 0.4, 0.2 selects part 0.
    for (int i = 0; i < composition.count; ++i)
        if (best < 0 || composition.parts[i].mass_fraction > composition.parts[best].mass_fraction)
            best = i;
    if (best < 0) return -1;
    const data::CatalogEntry *e = catalog_entry(composition.parts[best].row);
    return e != nullptr ? e->gp_medium : -1;
}

} // namespace rpcalc::shielding
