// The built-in photon interaction tables: the attenuation table of the
// elements and materials, and the soft-tissue and dry-air absorption tables.
// The arrays are generated into data/generated/photon_tables.cpp.
#pragma once

#include "data/generated/photon_sizes.h"

namespace rpcalc::data {

// The points of one material row in the pools: [first, first + count).
struct AttenuationRowRange {
    int first;
    int count; // 0 for a row without points (rows 93..119)
};

// Indexed by material row 0..MATERIAL_ROW_MAX (1..92 the elements by Z,
// 120..154 compounds and mixtures; row 0 and rows 93..119 hold no points).
extern const AttenuationRowRange ATTENUATION_ROWS[MATERIAL_ROW_MAX + 1];

// Parallel pools of every row's points, ascending in energy within a row; an
// absorption edge is two points of equal energy, the below-edge value first.
extern const double ATTENUATION_LN_E[ATTENUATION_POINT_COUNT];     // ln(E / 1 MeV)
extern const double ATTENUATION_LN_MU[ATTENUATION_POINT_COUNT];    // ln(mu/rho in cm^2/g)
extern const double ATTENUATION_LN_MU_EN[ATTENUATION_POINT_COUNT]; // ln(mu_en/rho in cm^2/g)

// Soft tissue (ICRU-44) and dry air: ln(E / 1 MeV) and ln(mu_en/rho in cm^2/g),
// both rounded to nine decimals; the last energy lies just above 20 MeV.
extern const double TISSUE_ABSORPTION_LN_E[TISSUE_ABSORPTION_ROW_COUNT];
extern const double TISSUE_ABSORPTION_LN_MU_EN[TISSUE_ABSORPTION_ROW_COUNT];
extern const double AIR_ABSORPTION_LN_E[AIR_ABSORPTION_ROW_COUNT];
extern const double AIR_ABSORPTION_LN_MU_EN[AIR_ABSORPTION_ROW_COUNT];

} // namespace rpcalc::data
