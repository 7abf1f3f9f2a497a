#include "frame/legacy_codes.h"

namespace rpcalc::frame {

namespace {
// The codes of rpcalc.h; one number stands for several reasons, and LOAD_*
// give -11 .. -13 meanings of their own.
constexpr int BAD_KEY = -2;
constexpr int BAD_AMOUNT = -3;
constexpr int NEGATIVE_RESULT = -7;
constexpr int BAD_ENERGY = -9;
constexpr int LIST_TOO_LONG = -9;
constexpr int BELOW_TABLE = -10;
constexpr int NO_SHIELD = -11;
constexpr int NO_SHIELD_READERS = -13;
constexpr int BAD_DENSITY = -11;
constexpr int TOO_MANY_COMPONENTS = -12;
constexpr int BUILDUP_BAD_ENERGY = -13;
constexpr int NO_BUILDUP = -14;
constexpr int TABLE_TOO_LARGE = -11;
constexpr int TABLE_TOO_SMALL = -12;
constexpr int FACTOR_NOT_POSITIVE = -13;
constexpr int TAYLOR_SLOT = -11;
constexpr int TAYLOR_COUNT = -12;
constexpr int SORT_STACK_FULL = -2;
// DECAY's: the settings and the grid, then the counts above 0 that a host
// tells from nuclide counts by context.
constexpr int BAD_POINTS = -4;
constexpr int BAD_TIMES = -5;
constexpr int SETTINGS_CHANGED = -6;
constexpr int BALANCE_FAILED = -8;
constexpr int TOO_MANY_NUCLIDES = 12;
constexpr int TREE_TOO_LARGE = 93;
constexpr int MISSING_NUCLIDE = 98;
} // namespace

int legacy_code(core::Status status, CodeSet set) {
    using core::Status;
    // No default: a status added without its code fails the build (-Wswitch).
    switch (status) {
    case Status::ok:
        return 0;
    case Status::unknown_nuclide:
    case Status::bad_selector:
    case Status::bad_material_row:
        return BAD_KEY;
    case Status::bad_amount:
        return BAD_AMOUNT;
    case Status::negative_result:
        return NEGATIVE_RESULT;
    case Status::energy_not_positive:
        return set == CodeSet::buildup_reader ? BUILDUP_BAD_ENERGY : BAD_ENERGY;
    case Status::energy_above_table:
        return BAD_ENERGY;
    case Status::list_too_long:
        return LIST_TOO_LONG;
    case Status::energy_below_table:
    case Status::depth_out_of_table:
        return BELOW_TABLE;
    case Status::no_shield:
        return set == CodeSet::shield_readers ? NO_SHIELD_READERS : NO_SHIELD;
    case Status::density_not_positive:
        return BAD_DENSITY;
    case Status::too_many_components:
        return TOO_MANY_COMPONENTS;
    case Status::no_buildup_table:
    case Status::axis_not_finite:
    case Status::result_overflow:
        return NO_BUILDUP;
    case Status::table_too_large:
        return TABLE_TOO_LARGE;
    case Status::table_too_small:
        return TABLE_TOO_SMALL;
    case Status::factor_not_positive:
        return FACTOR_NOT_POSITIVE;
    case Status::taylor_slot_out_of_range:
        return TAYLOR_SLOT;
    case Status::taylor_count_too_large:
        return TAYLOR_COUNT;
    case Status::sort_stack_full:
        return SORT_STACK_FULL;
    case Status::bad_points:
        return BAD_POINTS;
    case Status::bad_times:
        return BAD_TIMES;
    case Status::settings_changed:
        return SETTINGS_CHANGED;
    case Status::balance_failed:
        return BALANCE_FAILED;
    case Status::too_many_nuclides:
        return TOO_MANY_NUCLIDES;
    case Status::tree_too_large:
        return TREE_TOO_LARGE;
    case Status::missing_nuclide:
        return MISSING_NUCLIDE;
    // The vocabulary and the names belong to the stateless interface only.
    case Status::value_syntax:
    case Status::unknown_unit:
    case Status::unit_not_accepted:
    case Status::missing_unit:
    case Status::value_range:
    case Status::bad_date:
    case Status::name_syntax:
    case Status::unknown_element:
    case Status::not_radioactive:
    case Status::amount_overflow:
    // So do the layered shields, the point-source dose rates and the scenes.
    case Status::bad_layer:
    case Status::unknown_medium:
    case Status::bad_grid_index:
    case Status::bad_source:
    case Status::bad_distance:
    case Status::bad_cutoff:
    case Status::bad_progeny_limit:
    case Status::target_unreachable:
    case Status::bad_body:
    case Status::bad_body_material:
    case Status::bodies_overlap:
    case Status::bad_activity_unit:
    case Status::bad_dose_point:
    case Status::workspace_too_small:
    case Status::bad_scene_options:
    case Status::unknown_name:
    case Status::unknown_material:
    // The intake coefficients have no export.
    case Status::intake_request:
    case Status::noble_gas:
    case Status::radon:
    case Status::no_intake_rows:
    case Status::route_not_tabulated:
    case Status::type_required:
    case Status::type_not_tabulated:
    case Status::amad_not_tabulated:
    case Status::form_required:
    case Status::form_unknown:
    case Status::coefficient_lost:
    // Mixtures and the threshold search belong to the stateless interface.
    case Status::too_many_parents:
    case Status::zero_initial_total:
    case Status::total_not_finite:
    case Status::search_step_limit:
    case Status::decay_failed:
        return NO_LEGACY_CODE;
    }
    return NO_LEGACY_CODE;
}

double legacy_value(core::Status status) {
    return legacy_code(status);
}

} // namespace rpcalc::frame
