/*
 * Finds one coefficient of one material by cutting that row's points out of pooled arrays and
 * interpolating between them. Errors share the return value with coefficients, as negative codes.
 */
#include "shielding/attenuation_lookup.h"

#include "core/result_codes.h"
#include "data/attenuation_data.h"
#include "shielding/log_log_table.h"
#include "shielding/shielding_codes.h"

namespace rpcalc::shielding {

double material_coefficient(int row, double energy_ev, CoefficientColumn column) {
    if (energy_ev <= 0) return ENERGY_NOT_POSITIVE;
    // Must precede the read of ATTENUATION_ROWS, which row indexes directly.
    if (row < 1 || row > data::MATERIAL_ROW_MAX) return BAD_MATERIAL_ROW;
    const data::AttenuationRowRange range = data::ATTENUATION_ROWS[row];
    // Rows 93..119 have no points: answered like a row outside the table.
    if (range.count <= 0) return BAD_MATERIAL_ROW;
    const double *values = column == CoefficientColumn::ATTENUATION ? data::ATTENUATION_LN_MU
                                                                    : data::ATTENUATION_LN_MU_EN;
    // Both pointers move by the same offset, which keeps each energy paired with its coefficient;
    // the count keeps the interpolation out of the neighbouring rows.
    const LogTable table{data::ATTENUATION_LN_E + range.first, values + range.first, range.count};
    const LogLookup found = interpolate_log_table(table, ln_energy_mev(energy_ev));
    switch (found.status) {
    case LogLookupStatus::BELOW_TABLE:
        return ENERGY_BELOW_TABLE;
    case LogLookupStatus::ABOVE_TABLE:
        return ENERGY_ABOVE_TABLE;
    case LogLookupStatus::INSIDE:
        break;
    }
    return found.value;
}

} // namespace rpcalc::shielding
