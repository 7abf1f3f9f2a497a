// The dose coefficient of one intake: nuclide, route, group, absorption type
// or gas class, AMAD and chemical form, looked up in the ICRP tables.
#pragma once

#include "core/status.h"
#include "data/intake_data.h"

namespace rpcalc::intake {

enum class Route { inhalation = 0, ingestion = 1 };

// Workers (ICRP 68, e(50)) and the six ages of the public (ICRP 72, e(70)).
enum class Group { worker = 0, age_3mo, age_1y, age_5y, age_10y, age_15y, adult };
inline constexpr int GROUP_COUNT = 7;

// AMAD of the worker default (ICRP 68) and of every public row (ICRP 72), um.
inline constexpr double WORKER_DEFAULT_AMAD_UM = 5.0;
inline constexpr double PUBLIC_AMAD_UM = 1.0;

struct Request {
    Route route;
    Group group;
    int klass;        // data::CLASS_F .. CLASS_CH3I, or data::NO_CLASS (none chosen)
    double amad_um;   // 0: the group's default; else 1 or 5
    const char *form; // chemical form chosen, or nullptr / "" for none
};

struct Lookup {
    // ok, or intake_request (route, group or class out of range; a type or
    // an AMAD for ingestion), noble_gas, radon, no_intake_rows,
    // route_not_tabulated, type_required, type_not_tabulated,
    // amad_not_tabulated, form_required, form_unknown, coefficient_lost.
    core::Status status;
    // The row chosen (ok and open), else nullptr.
    const data::IntakeRecord *row;
    int column;         // the cell of the row's coefficients used
    double amad_um;     // the AMAD of the cell; 0 for ingestion and gases
    double coefficient; // Sv/Bq when ok, else 0 (no coefficient)
};

// The table a route and group read; the public's gas rows sit in PUBLIC_GAS.
int table_of(Route route, Group group, int klass);

// True when the element's ICRP coefficients are not per Bq intake.
bool is_noble_gas(int Z);
inline constexpr int RADON_Z = 86;

// True when the row belongs to the route and group (ignoring class and form).
bool row_serves(const data::IntakeRecord &row, Route route, Group group);

// True when the form text chooses the row: equal to its chemical form, or to
// one word of it, in any letter case ("HTO", "organic", "inorganic").
bool form_matches(const char *form, const data::IntakeRecord &row);

Lookup find_coefficient(int Z, int A, int state, const Request &request);

// Names of the classes (data::INTAKE_CLASS_NAMES) and groups, and their
// letter-case-blind reading: unknown_name when the text names none.
const char *group_name(int group); // nullptr outside 0 .. GROUP_COUNT - 1
core::Result<int> find_class(const char *text);
core::Result<int> find_group(const char *text);

} // namespace rpcalc::intake
