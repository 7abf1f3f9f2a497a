// The built-in material catalog for shield layers: every element and compound
// of the attenuation table and the named steels, with default densities and
// buildup media. Generated into data/generated/material_catalog.cpp.
#pragma once

#include "data/generated/material_catalog_sizes.h"

namespace rpcalc::data {

struct CatalogEntry {
    int id;               // 1..92 elements, 120..154 compounds, 201.. named mixtures
    const char *key;      // "lead", "concrete", "carbon-steel"
    const char *name;     // "Lead (Pb)", "Concrete, Ordinary", "Steel, Carbon"
    const char *symbol;   // element symbol, "" for others
    double density_g_cm3; // default density; 0 when the tables give none
    int gp_medium;        // index into GP_MEDIA of the buildup medium used for it
    int first_part;       // first entry in CATALOG_PARTS
    int part_count;
};

struct CatalogPart {
    int row;              // material row of the attenuation table
    double mass_fraction; // used as given
};

struct CatalogAlias {
    const char *alias;
    int entry; // index into CATALOG
};

extern const CatalogEntry CATALOG[CATALOG_SIZE];
extern const CatalogPart CATALOG_PARTS[CATALOG_PART_COUNT];
extern const CatalogAlias CATALOG_ALIASES[CATALOG_ALIAS_COUNT];

} // namespace rpcalc::data
