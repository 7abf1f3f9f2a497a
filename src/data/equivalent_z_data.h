// The tables behind the equivalent-atomic-number buildup of mixtures: the G-P
// grid energies, the G-P elements in ascending Z with their coefficient rows
// there, and per material row its incoherent attenuation and its attenuation
// without coherent scattering at those energies, with whether the latter is
// the sum of partial cross sections. Generated into
// data/generated/equivalent_z_tables.cpp.
#pragma once

#include "data/buildup_data.h"
#include "data/generated/equivalent_z_sizes.h"
#include "data/generated/photon_sizes.h"

namespace rpcalc::data {

struct EqzSlot {
    int gp_row;       // index into GP_ROWS
    bool below_table; // the grid energy lies below the element's table: its first row
};

struct EqzElement {
    int medium; // index into GP_MEDIA
    int Z;
    EqzSlot rows[EQZ_ENERGY_COUNT];
};

extern const double EQZ_LN_E[EQZ_ENERGY_COUNT]; // ln(E / 1 MeV), ascending
extern const EqzElement EQZ_ELEMENTS[EQZ_ELEMENT_COUNT];
// cm^2/g per material row at the grid energies; 0 for rows without data.
extern const double EQZ_INCOHERENT[MATERIAL_ROW_MAX + 1][EQZ_ENERGY_COUNT];
extern const double EQZ_NO_COHERENT[MATERIAL_ROW_MAX + 1][EQZ_ENERGY_COUNT];
// true: EQZ_NO_COHERENT is photoelectric + incoherent of the incoherent
// table's library; false: the four-digit NIST total minus coherent.
extern const bool EQZ_FROM_PARTIALS[MATERIAL_ROW_MAX + 1][EQZ_ENERGY_COUNT];

} // namespace rpcalc::data
