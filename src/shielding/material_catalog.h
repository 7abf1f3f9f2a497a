// Materials of shield layers: the built-in catalog (elements, compounds,
// steels, with default densities and buildup media) and compositions of
// caller mixtures by mass fraction.
#pragma once

#include "data/material_catalog_data.h"

namespace rpcalc::shielding {

inline constexpr int MAX_MATERIAL_PARTS = 16;

struct MaterialPart {
    int row;              // material row of the attenuation table (1..92, 120..154)
    double mass_fraction; // used as given, not normalised
};

// A layer's material: up to MAX_MATERIAL_PARTS table rows by mass fraction.
struct Composition {
    int count;
    MaterialPart parts[MAX_MATERIAL_PARTS];
};

int catalog_size();
const data::CatalogEntry &catalog_at(int index); // index 0..catalog_size()-1

// The entry of an id (1..92, 120..154, 201..); nullptr when there is none.
const data::CatalogEntry *catalog_entry(int id);

// The entry named by its key, an alias, its element symbol, its full name or
// its id written in decimal ("lead", "Pb", "Concrete, Ordinary", "steel",
// "82"). Letter case, spaces and punctuation are ignored, except that an
// element symbol must match exactly in case ("Co" cobalt, not "CO").
// When nothing else matches, an element's name in the other English
// spelling ("aluminium", "caesium", "sulphur") names the element's entry.
// nullptr when nothing matches or name is null.
const data::CatalogEntry *find_catalog_entry(const char *name);

// The alias number index (0, 1, ...) of an entry, the names find_catalog_entry
// takes besides its key; nullptr past the last.
const char *catalog_alias(const data::CatalogEntry &entry, int index);

// The composition of a catalog entry.
Composition catalog_composition(const data::CatalogEntry &entry);

} // namespace rpcalc::shielding
