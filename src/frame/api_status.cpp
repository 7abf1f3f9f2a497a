// The new interface's status names and version, and its statuses behind the
// internal ones.
#include "frame/api_status.h"

#include "data/data_sources.h"
#include "rpcalc_api.h"

#ifndef RPCALC_VERSION_STRING
#error "the build passes the project version as RPCALC_VERSION_STRING"
#endif

namespace rpcalc::frame {

// Translates the library's internal statuses into the public codes of the interface, and those
// codes into English sentences for a host to show. The first switch is many-to-one: several
// internal reasons can share one public code, so the internal status cannot be recovered from the
// code. A function of the interface returns what api_status gives, and the host may then pass that
// number to rpcalc_strerror. The version and data source functions at the end stand apart from
// this path. Nothing here keeps state, so the calls need no order.
rpcalc_status api_status(core::Status status) {
    using core::Status;
    // No default: a status added without its mapping fails the build (-Wswitch).
    switch (status) {
    case Status::ok:
        return RPCALC_OK;
    case Status::value_syntax:
        return RPCALC_ERROR_VALUE_SYNTAX;
    case Status::unknown_unit:
        return RPCALC_ERROR_UNKNOWN_UNIT;
    case Status::unit_not_accepted:
        return RPCALC_ERROR_UNIT_NOT_ACCEPTED;
    case Status::missing_unit:
        return RPCALC_ERROR_MISSING_UNIT;
    case Status::value_range:
        return RPCALC_ERROR_VALUE_RANGE;
    case Status::bad_date:
        return RPCALC_ERROR_BAD_DATE;
    case Status::name_syntax:
        return RPCALC_ERROR_NAME_SYNTAX;
    case Status::unknown_element:
        return RPCALC_ERROR_UNKNOWN_ELEMENT;
    case Status::unknown_nuclide:
        return RPCALC_ERROR_UNKNOWN_NUCLIDE;
    case Status::bad_amount:
        return RPCALC_ERROR_BAD_AMOUNT;
    case Status::not_radioactive:
        return RPCALC_ERROR_NOT_RADIOACTIVE;
    // Three internal statuses end as RPCALC_ERROR_OVERFLOW: this one, result_overflow and
    // total_not_finite. The shared text in rpcalc_strerror therefore speaks of a result that is
    // not finite, not of the step that overflowed.
    case Status::amount_overflow:
        return RPCALC_ERROR_OVERFLOW;
    case Status::bad_selector:
        return RPCALC_ERROR_BAD_FLAGS;
    // Three internal reasons to refuse a photon energy become one code. A caller who needs to know
    // which limit was passed must compare the energy itself, since the code does not tell.
    case Status::energy_not_positive:
    case Status::energy_above_table:
    case Status::energy_below_table:
        return RPCALC_ERROR_LINE_ENERGY;
    case Status::bad_material_row:
        return RPCALC_ERROR_UNKNOWN_MATERIAL;
    // A list that is too long and a mixture with too many components are both limits of size, as
    // is tree_too_large further down. All three give RPCALC_ERROR_TOO_LARGE, so a caller sees one
    // answer to a request beyond the library's limits.
    case Status::list_too_long:
    case Status::too_many_components:
        return RPCALC_ERROR_TOO_LARGE;
    // A bad density is reported as a fault of the layer, under the same code as bad_layer and
    // depth_out_of_table below. Bodies of a scene have codes of their own, so this case must stay
    // apart from bad_body_material.
    case Status::density_not_positive:
        return RPCALC_ERROR_BAD_LAYER;
    // Only the flat exports meet these (the module shield, a refused line of
    // the built-in tables).
    case Status::no_shield:
    case Status::negative_result:
        return RPCALC_ERROR_INTERNAL;
    case Status::bad_layer:
    case Status::depth_out_of_table:
        return RPCALC_ERROR_BAD_LAYER;
    case Status::unknown_medium:
        return RPCALC_ERROR_UNKNOWN_MEDIUM;
    // An index of the library's own grid: never a caller's argument.
    case Status::bad_grid_index:
        return RPCALC_ERROR_INTERNAL;
    // A bad source shares its code with unknown_nuclide above: to the caller both mean that the
    // nuclide named is not one the tables can serve.
    case Status::bad_source:
        return RPCALC_ERROR_UNKNOWN_NUCLIDE;
    case Status::bad_distance:
        return RPCALC_ERROR_BAD_DISTANCE;
    // Both are fields of the dose options, so they share the options' code. The scene's options
    // have a separate status and code, bad_scene_options.
    case Status::bad_cutoff:
    case Status::bad_progeny_limit:
        return RPCALC_ERROR_BAD_OPTIONS;
    case Status::target_unreachable:
        return RPCALC_ERROR_TARGET_UNREACHABLE;
    case Status::result_overflow:
        return RPCALC_ERROR_OVERFLOW;
    case Status::bad_body:
        return RPCALC_ERROR_BAD_BODY;
    case Status::bad_body_material:
        return RPCALC_ERROR_BAD_BODY_MATERIAL;
    case Status::bodies_overlap:
        return RPCALC_ERROR_BODIES_OVERLAP;
    case Status::bad_activity_unit:
        return RPCALC_ERROR_BAD_ACTIVITY_UNIT;
    case Status::bad_dose_point:
        return RPCALC_ERROR_BAD_DOSE_POINT;
    case Status::workspace_too_small:
        return RPCALC_ERROR_WORKSPACE;
    case Status::bad_scene_options:
        return RPCALC_ERROR_BAD_SCENE_OPTIONS;
    // The flat exports' module tables (LOAD_BUILDUPT, LOAD_TAYLORS).
    case Status::table_too_large:
    case Status::table_too_small:
    case Status::factor_not_positive:
    case Status::no_buildup_table:
    case Status::axis_not_finite:
    case Status::taylor_slot_out_of_range:
    case Status::taylor_count_too_large:
        return RPCALC_ERROR_INTERNAL;
    // The mixtures' lines are far fewer than fill the sort's stack.
    case Status::sort_stack_full:
        return RPCALC_ERROR_INTERNAL;
    case Status::unknown_name:
        return RPCALC_ERROR_UNKNOWN_NAME;
    // The same public code as bad_material_row above, whether the material was looked up by name
    // or by row.
    case Status::unknown_material:
        return RPCALC_ERROR_UNKNOWN_MATERIAL;
    case Status::intake_request:
        return RPCALC_ERROR_INTAKE_REQUEST;
    case Status::noble_gas:
        return RPCALC_ERROR_INTAKE_NOBLE_GAS;
    case Status::radon:
        return RPCALC_ERROR_INTAKE_RADON;
    case Status::no_intake_rows:
        return RPCALC_ERROR_INTAKE_NOT_TABULATED;
    case Status::route_not_tabulated:
        return RPCALC_ERROR_INTAKE_ROUTE_NOT_TABULATED;
    case Status::type_required:
        return RPCALC_ERROR_INTAKE_TYPE_REQUIRED;
    case Status::type_not_tabulated:
        return RPCALC_ERROR_INTAKE_TYPE_NOT_TABULATED;
    case Status::amad_not_tabulated:
        return RPCALC_ERROR_INTAKE_AMAD_NOT_TABULATED;
    case Status::form_required:
        return RPCALC_ERROR_INTAKE_FORM_REQUIRED;
    case Status::form_unknown:
        return RPCALC_ERROR_INTAKE_FORM_UNKNOWN;
    case Status::coefficient_lost:
        return RPCALC_ERROR_INTAKE_OPEN;
    case Status::tree_too_large:
        return RPCALC_ERROR_TOO_LARGE;
    // A relative threshold is a fraction of the initial total, so a total of 0 leaves nothing to
    // compare with: 0.1 of 0 is 0, and rpcalc_time_below refuses a threshold of 0 when it is given
    // directly. Both cases therefore end in the same code.
    case Status::zero_initial_total:
        return RPCALC_ERROR_BAD_THRESHOLD;
    case Status::total_not_finite:
        return RPCALC_ERROR_OVERFLOW;
    // The search ended because it ran out of steps, which is no statement about the mixture. It
    // must stay distinct from a search that ended normally and found no such time, which
    // rpcalc_time_below reports as an outcome with RPCALC_OK.
    case Status::search_step_limit:
        return RPCALC_ERROR_SEARCH_LIMIT;
    // Faults of the built-in tables or of the library: the interface's
    // arguments cannot cause them.
    case Status::missing_nuclide:
    case Status::too_many_parents:
    case Status::decay_failed:
        return RPCALC_ERROR_INTERNAL;
    // Only the DECAY export's inventory meets these.
    case Status::bad_points:
    case Status::bad_times:
    case Status::settings_changed:
    case Status::balance_failed:
    case Status::too_many_nuclides:
        return RPCALC_ERROR_INTERNAL;
    }
    // Each case above returns, so this line is met only by a value that is no enumerator, such as
    // one made by a cast. It also gives the function a return on every path without a default
    // label, which would silence the -Wswitch check.
    return RPCALC_ERROR_INTERNAL;
}

} // namespace rpcalc::frame

extern "C" {

// An int, not the enum: a host may pass any value, and in C++ a value outside
// the enumerators' range would not be an rpcalc_status at all.
const char *rpcalc_strerror(int status) {
    // Each case returns a string literal, which lives as long as the library is loaded. The caller
    // must neither free nor change it, and may keep the pointer across calls and threads. A new
    // public code needs its own case here, since an int switch gets no -Wswitch help: without one
    // the code reads as "unknown status".
    switch (status) {
    case RPCALC_OK:
        return "success";
    case RPCALC_ERROR_NULL_ARGUMENT:
        return "a required pointer argument is NULL";
    // This text binds every function that returns the code: it must have written the size needed
    // to its count before failing, or the host would resize its array by a meaningless number.
    case RPCALC_ERROR_CAPACITY:
        return "an output array is too small; the count argument holds the size needed";
    case RPCALC_ERROR_NAME_SYNTAX:
        return "not a nuclide name (e.g. Co-60, Tc-99m, Cobalt-60)";
    case RPCALC_ERROR_UNKNOWN_ELEMENT:
        return "unknown element (use a symbol H .. Ds or an element's English name)";
    case RPCALC_ERROR_UNKNOWN_NUCLIDE:
        return "no such nuclide in the built-in tables";
    case RPCALC_ERROR_BAD_AMOUNT:
        return "an amount is negative, NaN or infinite";
    case RPCALC_ERROR_BAD_UNIT:
        return "unknown amount unit (atoms, grams or becquerels)";
    case RPCALC_ERROR_NOT_RADIOACTIVE:
        return "an activity is given or asked for a nuclide that does not decay";
    case RPCALC_ERROR_BAD_TIME:
        return "a time is negative, NaN or infinite";
    case RPCALC_ERROR_BAD_ENERGY:
        return "an energy floor is NaN or infinite";
    // One text covers both causes because place_workspace answers both with a null pointer. The
    // size needed is more than that of the structure: it includes the bytes that may be skipped to
    // align it.
    case RPCALC_ERROR_WORKSPACE:
        return "the workspace is NULL or smaller than rpcalc_workspace_size()";
    case RPCALC_ERROR_TOO_LARGE:
        return "the request is larger than the library handles";
    case RPCALC_ERROR_OVERFLOW:
        return "a result is not a finite number (amounts too large)";
    case RPCALC_ERROR_BAD_FLAGS:
        return "unknown or unsupported flags";
    case RPCALC_ERROR_INTERNAL:
        return "the decay engine failed on the built-in tables";
    // The shielding and dose section.
    case RPCALC_ERROR_UNKNOWN_MATERIAL:
        return "unknown material (use an element, a compound of the tables or a steel)";
    case RPCALC_ERROR_BAD_LAYER:
        return "a shield layer has a bad density, thickness or mixture part";
    case RPCALC_ERROR_BAD_DISTANCE:
        return "a distance is not above 0, not finite, or shorter than the layers";
    case RPCALC_ERROR_BAD_OPTIONS:
        return "a dose option is out of range";
    case RPCALC_ERROR_LINE_ENERGY:
        return "a photon energy is not above 0, not finite, or above 20 MeV";
    case RPCALC_ERROR_TARGET_UNREACHABLE:
        return "the target dose rate cannot be reached with that layer";
    case RPCALC_ERROR_UNKNOWN_MEDIUM:
        return "unknown buildup medium";
    case RPCALC_ERROR_BAD_BODY:
        return "a body's shape, axis, coordinates, radii or length describe no body that fits";
    case RPCALC_ERROR_BAD_BODY_MATERIAL:
        return "a body's material has no parts, a bad part or a bad density";
    case RPCALC_ERROR_BODIES_OVERLAP:
        return "two bodies overlap";
    case RPCALC_ERROR_BAD_ACTIVITY_UNIT:
        return "the source body does not take that activity unit";
    case RPCALC_ERROR_BAD_DOSE_POINT:
        return "a dose point is inside the source body, on a source without volume, or not finite";
    case RPCALC_ERROR_BAD_SCENE_OPTIONS:
        return "the tolerance or the evaluation budget is out of range";
    case RPCALC_ERROR_NOT_CONVERGED:
        return "a result did not reach the tolerance within the evaluation budget";
    // The intake dose section.
    case RPCALC_ERROR_INTAKE_REQUEST:
        return "an intake request is out of range (route, group, type, AMAD, intake or limit)";
    case RPCALC_ERROR_INTAKE_NOBLE_GAS:
        return "noble gas: ICRP gives dose coefficients for submersion in a cloud, not per Bq "
               "taken in";
    case RPCALC_ERROR_INTAKE_RADON:
        return "radon: ICRP treats radon through the exposure to its progeny, not as a dose per "
               "Bq taken in";
    case RPCALC_ERROR_INTAKE_NOT_TABULATED:
        return "the ICRP tables give this nuclide no intake coefficient";
    case RPCALC_ERROR_INTAKE_ROUTE_NOT_TABULATED:
        return "the ICRP tables give this nuclide no coefficient for this route and group";
    case RPCALC_ERROR_INTAKE_TYPE_REQUIRED:
        return "inhalation needs an absorption type (F, M, S) or a gas class";
    case RPCALC_ERROR_INTAKE_TYPE_NOT_TABULATED:
        return "the absorption type or gas class is not tabulated for this nuclide and group";
    case RPCALC_ERROR_INTAKE_AMAD_NOT_TABULATED:
        return "the AMAD is not tabulated (workers 1 or 5 um, the public 1 um)";
    case RPCALC_ERROR_INTAKE_FORM_REQUIRED:
        return "several chemical forms are tabulated: name one";
    case RPCALC_ERROR_INTAKE_FORM_UNKNOWN:
        return "the chemical form matches none of the tabulated rows";
    case RPCALC_ERROR_INTAKE_OPEN:
        return "no coefficient: the value of this ICRP row is lost in the source data";
    // No case of api_status gives this code or the next, so neither has an internal status behind
    // it. Code of the interface has to return them directly.
    case RPCALC_ERROR_INTAKE_WORKERS_ONLY:
        return "ALI and DAC are defined for workers only";
    case RPCALC_ERROR_INTAKE_INHALATION_ONLY:
        return "the DAC is defined for inhalation only";
    // The vocabulary.
    case RPCALC_ERROR_VALUE_SYNTAX:
        return "not a number with a unit (write e.g. 1 GBq, 30 y, 5 cm, 25 uSv/h, 2024-03-15)";
    case RPCALC_ERROR_UNKNOWN_UNIT:
        return "unknown unit";
    case RPCALC_ERROR_UNIT_NOT_ACCEPTED:
        return "a unit of another kind of value than the one asked for";
    case RPCALC_ERROR_MISSING_UNIT:
        return "a number without its unit";
    case RPCALC_ERROR_VALUE_RANGE:
        return "a value is negative, or its magnitude is outside 1e-30 .. 1e30";
    case RPCALC_ERROR_BAD_DATE:
        return "not a calendar date of the years 0001 .. 9999";
    case RPCALC_ERROR_UNKNOWN_NAME:
        return "unknown name";
    case RPCALC_ERROR_BAD_THRESHOLD:
        return "a threshold is not above 0, not finite, or a fraction of a total that is 0";
    case RPCALC_ERROR_SEARCH_LIMIT:
        return "a search took its most steps without settling";
    }
    // Any number without a case above ends here, negative ones included. The function thus never
    // returns NULL, and a host can print the result without a test.
    return "unknown status";
}

// The number is fixed when the library is compiled. A host that compares it with the
// RPCALC_API_VERSION of the header it was built with learns whether the loaded library matches
// that header.
int32_t rpcalc_api_version(void) {
    return RPCALC_API_VERSION;
}

// The string is the one the build passed in. The #error at the top stops a build that passes none,
// so no fallback is needed here.
const char *rpcalc_version(void) {
    return RPCALC_VERSION_STRING;
}

const char *rpcalc_data_source(int32_t index) {
    const auto sources = rpcalc::data::data_sources();
    // With n sources the valid indices are 0 to n - 1, and any other gives NULL. A host can
    // therefore count up from 0 until NULL comes back, without asking for n first. The negative
    // test stands before the cast, so only values from 0 up are converted to the unsigned type.
    if (index < 0 || static_cast<std::size_t>(index) >= sources.size()) return nullptr;
    return sources[static_cast<std::size_t>(index)];
}

const char *rpcalc_data_sources(void) {
    return rpcalc::data::data_sources_line();
}

} // extern "C"
