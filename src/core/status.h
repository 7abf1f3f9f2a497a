// Why an internal function failed: one name per reason, shared by every
// folder. The numbers the exports and the stateless interface return are the
// frame's business (frame/legacy_codes.h, frame/api_status.h): two reasons
// that one export reports with the same number stay two names here.
#pragma once

#include <type_traits>

namespace rpcalc::core {

enum class Status {
    ok,
    // Values with units (core/value_text.h).
    value_syntax,      // not a number with a unit, nor a date
    unknown_unit,      // a unit the table does not hold
    unit_not_accepted, // a unit of another kind than those asked for
    missing_unit,      // a number without a unit where one is needed
    value_range,       // negative, or a magnitude outside the bounds read
    bad_date,          // a date form with no such calendar day
    // Nuclides: names, keys and amounts.
    name_syntax,     // not a nuclide name
    unknown_element, // an element symbol or name that names none
    unknown_nuclide, // a key or well-formed name of no nuclide in the tables
    bad_amount,      // an amount negative, NaN or infinite
    not_radioactive, // becquerels of a nuclide that does not decay
    amount_overflow, // more atoms than a double holds
    bad_selector,    // a selector of no column (decay energies)
    // Photon coefficients and shields.
    energy_not_positive,  // a photon energy not above 0, NaN or infinite
    energy_above_table,   // a photon energy above the table's last
    energy_below_table,   // a photon energy below the table's first
    bad_material_row,     // a material row outside the table or without data
    list_too_long,        // more components, lines or nuclides than the list takes
    no_shield,            // no shield slab is loaded
    density_not_positive, // a shield density not above 0 or not finite
    too_many_components,  // a shield slab's components fill every slot
    // Dose estimates.
    negative_result, // a dose or photon sum that came out negative
    // Layers, buildup and point-source dose rates.
    bad_layer,          // a layer or composition with no parts, a row without data,
                        // or a bad fraction, density or thickness
    unknown_medium,     // a buildup medium the tables do not hold
    depth_out_of_table, // a depth negative, NaN, infinite or beyond the table
    bad_grid_index,     // an energy index outside the equivalent-Z grid
    bad_source,         // a photon source malformed or with a row that is no nuclide
    bad_distance,       // a distance not above 0, not finite or inside the layers
    bad_cutoff,         // a cut-off energy negative or not finite
    bad_progeny_limit,  // a progeny half-life limit negative or NaN
    target_unreachable, // no thickness within the search meets the target
    result_overflow,    // a result beyond the double range
    // Volume sources.
    bad_body,            // parameters that describe no body that fits
    bad_body_material,   // a body's material: no parts, a bad part or density
    bodies_overlap,      // two bodies share space
    bad_activity_unit,   // an activity unit the source body does not take
    bad_dose_point,      // a dose point inside the source, on one without volume, or not finite
    workspace_too_small, // the caller's workspace is smaller than the scene needs
    bad_scene_options,   // a tolerance or evaluation budget out of range
    // The caller's buildup table and Taylor coefficients.
    table_too_large,          // a table dimension above the largest accepted
    table_too_small,          // a table dimension below the smallest accepted
    factor_not_positive,      // a buildup factor not above 0
    no_buildup_table,         // no buildup table is loaded
    axis_not_finite,          // an energy interval whose ends are not finite
    taylor_slot_out_of_range, // a Taylor slot outside the store
    taylor_count_too_large,   // more Taylor elements than a slot holds
    // Lists and names.
    sort_stack_full,  // the index sort's stack of pending ranges is full
    unknown_name,     // a name of no quantity the library knows
    unknown_material, // a name or id of no material of the catalog
    // Intake coefficients.
    intake_request,      // route, group or class out of range; a type or AMAD for ingestion
    noble_gas,           // He, Ne, Ar, Kr, Xe: submersion, not dose per intake
    radon,               // Rn: radon progeny quantities, not dose per intake
    no_intake_rows,      // the tables give the nuclide no coefficient at all
    route_not_tabulated, // rows exist, none for this route and group
    type_required,       // inhalation without an absorption type or gas class
    type_not_tabulated,  // the type or class is not among the nuclide's rows
    amad_not_tabulated,  // workers 1 or 5 um, the public 1 um only
    form_required,       // several chemical forms: one must be chosen
    form_unknown,        // the form given matches none of the rows
    coefficient_lost,    // the row's cell is lost in the source: no coefficient
    // Decay trees, mixtures and the threshold search.
    missing_nuclide,    // the parent or a daughter of its tree has no table entry
    tree_too_large,     // a tree beyond the core's capacity (members, depth, terms)
    too_many_parents,   // more distinct parents than a mixture holds
    zero_initial_total, // a relative threshold of a total that is 0 at time 0
    total_not_finite,   // a total on the search grid is not finite
    search_step_limit,  // the bisection did not settle within its steps
    decay_failed,       // a mixture that listed did not decay (a fault)
    // The accumulated inventory of the DECAY export.
    bad_points,        // a point count outside 1 .. the store's rows
    bad_times,         // a time grid reversed, negative or not finite
    settings_changed,  // settings other than the inventory's (which is cleared)
    balance_failed,    // atoms left the inventory (fission, Z of 100 or more)
    too_many_nuclides, // more nuclides than a call or the inventory holds
};

// The number of statuses: the last one's value + 1 (a status added at the end
// moves it; the status table test lists every one below it).
inline constexpr int STATUS_COUNT = static_cast<int>(Status::too_many_nuclides) + 1;

// The number a failed term stands for in a sum that takes failures as
// numbers (the flat exports' weighted codes); the frame gives it.
using FailureValue = double (*)(Status);

// A value and why it may be missing: `value` is meaningful when ok().
template <class T> struct Result {
    T value;
    Status status;

    constexpr bool ok() const { return status == Status::ok; }
};

template <class T> constexpr Result<T> success(T value) {
    return {value, Status::ok};
}

// A failure carries a value-initialised T: 0 for numbers.
template <class T> constexpr Result<T> failure(Status status) {
    return {T{}, status};
}

static_assert(std::is_trivially_copyable_v<Result<double>>);

} // namespace rpcalc::core
