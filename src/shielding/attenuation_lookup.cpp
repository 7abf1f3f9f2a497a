/*
 * Picks one material's slice out of the shared point arrays and interpolates one coefficient at
 * one photon energy. Nothing is extrapolated: an energy off either end of the slice is an error
 * with its own status.
 */
#include "shielding/attenuation_lookup.h"

#include "data/attenuation_data.h"
#include "shielding/log_log_table.h"

namespace rpcalc::shielding {

core::Result<double> material_coefficient(int row, double energy_ev, CoefficientColumn column) {
    using core::Status;
    if (energy_ev <= 0) return core::failure<double>(Status::energy_not_positive);
    if (row < 1 || row > data::MATERIAL_ROW_MAX)
        return core::failure<double>(Status::bad_material_row);
    const data::AttenuationRowRange range = data::ATTENUATION_ROWS[row];
    // Rows 93..119 have no points: answered like a row outside the table.
    if (range.count <= 0) return core::failure<double>(Status::bad_material_row);
    const double *values = column == CoefficientColumn::ATTENUATION ? data::ATTENUATION_LN_MU
                                                                    : data::ATTENUATION_LN_MU_EN;
    // Energies and values shift by the same first, so their points stay paired: a row with first
    // 100 and count 40 would use entries 100..139 of both arrays.
    const LogTable table{data::ATTENUATION_LN_E + range.first, values + range.first, range.count};
    const LogLookup found = interpolate_log_table(table, ln_energy_mev(energy_ev));
    switch (found.status) {
    case LogLookupStatus::BELOW_TABLE:
        return core::failure<double>(Status::energy_below_table);
    case LogLookupStatus::ABOVE_TABLE:
        return core::failure<double>(Status::energy_above_table);
    case LogLookupStatus::INSIDE:
        break;
    }
    return core::success(found.value);
}

} // namespace rpcalc::shielding
