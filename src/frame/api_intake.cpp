// The stateless interface: intake dose coefficients, ALI and DAC, the dose
// of a mixture of intakes and of an inventory's intake.
#include <cmath>
#include <cstddef>
#include <limits>

#include "data/intake_data.h"
#include "data/nuclide_lookup.h"
#include "frame/api_keys.h"
#include "frame/api_status.h"
#include "frame/api_mixture.h"
#include "frame/api_workspace.h"
#include "intake/coefficient_lookup.h"
#include "intake/derived_quantities.h"
#include "intake/intake_rows.h"
#include "intake/inventory_intake.h"
#include "rpcalc_api.h"

namespace {

namespace data = rpcalc::data;
namespace intake = rpcalc::intake;
using rpcalc::frame::api_row;

// Looks up the committed dose per becquerel taken in and derives doses, annual limits and air
// concentrations from it, for single requests, for lists of intakes and for a decayed inventory. A
// public request is range-checked and converted first; the lookup then yields a status and perhaps
// a table row. The two are separate, so a row can be described even when it gives no usable
// coefficient. Several quantities without a value are returned as this NaN rather than as zero,
// and callers have to test for it.
constexpr double NOT_A_VALUE = std::numeric_limits<double>::quiet_NaN();

// Types and table numbers cross between the public and internal sides without translation, so
// these assertions keep a renumbering on one side from giving wrong rows or labels unnoticed.
static_assert(RPCALC_INTAKE_TYPE_NONE == data::NO_CLASS);
static_assert(RPCALC_INTAKE_TYPE_F == data::CLASS_F && RPCALC_INTAKE_TYPE_M == data::CLASS_M &&
              RPCALC_INTAKE_TYPE_S == data::CLASS_S);
// Types F, M and S and the fifteen gases make the 18 classes, so a class added to the data stops
// the build until it has a public code here and the upper end in valid_type is looked at again.
static_assert(RPCALC_INTAKE_GAS_HTO == data::CLASS_HTO &&
              RPCALC_INTAKE_GAS_OBT == data::CLASS_OBT && RPCALC_INTAKE_GAS_HT == data::CLASS_HT &&
              RPCALC_INTAKE_GAS_CH3T == data::CLASS_CH3T &&
              RPCALC_INTAKE_GAS_CO2 == data::CLASS_CO2 && RPCALC_INTAKE_GAS_CO == data::CLASS_CO &&
              RPCALC_INTAKE_GAS_CH4 == data::CLASS_CH4 &&
              RPCALC_INTAKE_GAS_ORG_VAPOUR == data::CLASS_ORG_VAPOUR &&
              RPCALC_INTAKE_GAS_SO2 == data::CLASS_SO2 &&
              RPCALC_INTAKE_GAS_CS2 == data::CLASS_CS2 &&
              RPCALC_INTAKE_GAS_CARBONYL == data::CLASS_CARBONYL &&
              RPCALC_INTAKE_GAS_TETROXIDE == data::CLASS_TETROXIDE &&
              RPCALC_INTAKE_GAS_VAPOUR == data::CLASS_VAPOUR &&
              RPCALC_INTAKE_GAS_I2 == data::CLASS_I2 &&
              RPCALC_INTAKE_GAS_CH3I == data::CLASS_CH3I && data::INTAKE_CLASS_COUNT == 18);
static_assert(RPCALC_TABLE_WORKER_INHALATION == data::WORKER_INHALATION &&
              RPCALC_TABLE_WORKER_INGESTION == data::WORKER_INGESTION &&
              RPCALC_TABLE_PUBLIC_INHALATION == data::PUBLIC_INHALATION &&
              RPCALC_TABLE_PUBLIC_GAS == data::PUBLIC_GAS &&
              RPCALC_TABLE_PUBLIC_INGESTION == data::PUBLIC_INGESTION);
static_assert(RPCALC_MAX_INTAKE_ROWS >= data::INTAKE_MAX_ROWS_PER_NUCLIDE);
static_assert(RPCALC_WORKER_LIMIT_SV == intake::WORKER_ANNUAL_LIMIT_SV);
static_assert(RPCALC_WORKING_YEAR_AIR_M3 == intake::WORKING_YEAR_BREATHING_M3);
static_assert(RPCALC_GROUP_ADULT + 1 == intake::GROUP_COUNT);

bool valid_route(int32_t route) {
    return route == RPCALC_INTAKE_INHALATION || route == RPCALC_INTAKE_INGESTION;
}

bool valid_group(int32_t group) {
    return group >= RPCALC_GROUP_WORKER && group <= RPCALC_GROUP_ADULT;
}

bool valid_type(int32_t type) {
    return type >= RPCALC_INTAKE_TYPE_NONE && type <= RPCALC_INTAKE_GAS_CH3I;
}

// The limit a call uses: 0 the default; NaN when the caller's is out of range.
double limit_of(double limit_sv) {
    // Only exactly 0 picks the default. 0.01 is used as given, while -0.01, infinity and NaN all
    // come back as NaN, which callers test with isnan before they use the limit.
    if (limit_sv == 0.0) return intake::WORKER_ANNUAL_LIMIT_SV;
    return std::isfinite(limit_sv) && limit_sv > 0.0 ? limit_sv : NOT_A_VALUE;
}

// The internal request, or false when a field is out of range.
bool internal_request(const rpcalc_intake_request &r, intake::Request &out) {
    // The ranges are checked before the casts, which would turn a stray number into an enum value
    // that no code expects. An AMAD of 0 passes, and r.form is handed on unchecked. out is set
    // only on success.
    if (!valid_route(r.route) || !valid_group(r.group) || !valid_type(r.type)) return false;
    if (!std::isfinite(r.amad_um) || r.amad_um < 0.0) return false;
    out = {static_cast<intake::Route>(r.route), static_cast<intake::Group>(r.group), r.type,
           r.amad_um, r.form};
    return true;
}

bool worker_table(int table) {
    return table == data::WORKER_INHALATION || table == data::WORKER_INGESTION;
}

// found.row must not be null, so callers test it first. A row with a failed status still gives its
// name, type and table, but NaN for sv_per_bq, so that the figure is not taken for a valid zero.
rpcalc_intake_coefficient coefficient_of(const intake::Lookup &found) {
    rpcalc_intake_coefficient c{};
    const data::IntakeRecord &r = *found.row;
    c.sv_per_bq = found.status == rpcalc::core::Status::ok ? found.coefficient : NOT_A_VALUE;
    c.amad_um = found.amad_um;
    c.f1 = r.f1;
    c.f1_infant = r.f1_infant;
    c.table = r.table;
    c.type = r.klass;
    c.commitment_years = worker_table(r.table) ? 50 : 70;
    c.flagged = r.flagged;
    c.icrp_name = r.icrp_name;
    c.chemical_form = r.chemical_form;
    c.qa = r.qa;
    return c;
}

// The lookup of a request of the interface: RPCALC_ERROR_INTAKE_REQUEST when a
// field is out of range.
intake::Lookup look_up(int row, const rpcalc_intake_request &request) {
    // row must belong to a known nuclide, since its record is read. A field out of range gives a
    // result with a null row, which callers test before they describe a coefficient.
    intake::Request internal{};
    if (!internal_request(request, internal))
        return {rpcalc::core::Status::intake_request, nullptr, 0, 0.0, 0.0};
    const data::NuclideRecord &r = data::record(row);
    return intake::find_coefficient(r.Z, r.A, r.state, internal);
}

int columns_of(int table) {
    if (table == data::WORKER_INHALATION) return 2;
    if (table == data::WORKER_INGESTION) return 1;
    return 6;
}

// Each member of an inventory's intake into the caller's array (the context).
void write_member(void *context, int index, const intake::MemberIntake &e) {
    // There is no bound check on index, so rpcalc_intake_inventory makes sure that the array is
    // large enough before it passes this function on as a sink.
    rpcalc_intake_member &m = static_cast<rpcalc_intake_member *>(context)[index];
    const data::NuclideRecord &r = data::record(e.row);
    m = rpcalc_intake_member{};
    m.nuclide = {r.Z, r.A, r.state};
    m.parent = e.parent;
    m.outcome = e.outcome == intake::MemberOutcome::counted     ? RPCALC_INTAKE_COUNTED
                : e.outcome == intake::MemberOutcome::in_parent ? RPCALC_INTAKE_IN_PARENT
                                                                : RPCALC_INTAKE_NO_COEFFICIENT;
    m.status = rpcalc::frame::api_status(e.lookup.status);
    m.becquerels = e.becquerels;
    m.committed_sv = e.committed_sv;
    // Without a row the coefficient stays all zero from the clearing above, so status and outcome
    // have to be read before it.
    if (e.lookup.row != nullptr) m.coefficient = coefficient_of(e.lookup);
}

} // namespace

extern "C" {

const char *rpcalc_intake_type_name(int32_t type) {
    // The last name is that of type 17; 18 or a negative type gives NULL.
    return type >= 0 && type < data::INTAKE_CLASS_COUNT ? data::INTAKE_CLASS_NAMES[type] : nullptr;
}

rpcalc_status rpcalc_intake_type_find(const char *text, int32_t *type) {
    if (text == nullptr || type == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    const rpcalc::core::Result<int> found = intake::find_class(text);
    if (!found.ok()) return RPCALC_ERROR_INTAKE_REQUEST;
    *type = found.value;
    return RPCALC_OK;
}

const char *rpcalc_intake_group_name(int32_t group) {
    return intake::group_name(group);
}

rpcalc_status rpcalc_intake_group_find(const char *text, int32_t *group) {
    if (text == nullptr || group == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    const rpcalc::core::Result<int> found = intake::find_group(text);
    if (!found.ok()) return RPCALC_ERROR_INTAKE_REQUEST;
    *group = found.value;
    return RPCALC_OK;
}

rpcalc_status rpcalc_intake_coefficient_find(rpcalc_nuclide nuclide,
                                             const rpcalc_intake_request *request,
                                             rpcalc_intake_coefficient *coefficient) {
    if (request == nullptr || coefficient == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    const int row = api_row(nuclide);
    if (!row) return RPCALC_ERROR_UNKNOWN_NUCLIDE;
    const intake::Lookup found = look_up(row, *request);
    // A row found with a failed status is still written, with NaN as its value, so the caller can
    // see which row was met. Without a row *coefficient keeps its old content.
    if (found.row != nullptr) *coefficient = coefficient_of(found);
    return rpcalc::frame::api_status(found.status);
}

rpcalc_status rpcalc_intake_options(rpcalc_nuclide nuclide, int32_t route, int32_t group,
                                    rpcalc_intake_option *options, size_t capacity, size_t *count) {
    if (count == nullptr || !rpcalc::frame::output_present(options, capacity))
        return RPCALC_ERROR_NULL_ARGUMENT;
    const int row = api_row(nuclide);
    if (!row) return RPCALC_ERROR_UNKNOWN_NUCLIDE;
    if ((route != -1 && !valid_route(route)) || (group != -1 && !valid_group(group)))
        return RPCALC_ERROR_INTAKE_REQUEST;
    if (intake::is_noble_gas(nuclide.z) || nuclide.z == intake::RADON_Z) {
        *count = 0;
        return intake::is_noble_gas(nuclide.z) ? RPCALC_ERROR_INTAKE_NOBLE_GAS
                                               : RPCALC_ERROR_INTAKE_RADON;
    }
    // -1 stands for any route or any group. A row may serve several pairs, and returning at the
    // first match counts it once. With route -1 and group 2 the pairs tried are (0, 2) and (1, 2).
    const auto serves = [&](const data::IntakeRecord &r) {
        for (int ro = 0; ro <= 1; ++ro)
            for (int g = 0; g <= RPCALC_GROUP_ADULT; ++g)
                if ((route == -1 || route == ro) && (group == -1 || group == g) &&
                    intake::row_serves(r, static_cast<intake::Route>(ro),
                                       static_cast<intake::Group>(g)))
                    return true;
        return false;
    };
    const data::NuclideRecord &key = data::record(row);
    const auto rows = intake::rows_of(key.Z, key.A, key.state);
    // Counting comes before writing, so a short array is left untouched and the caller learns the
    // full number. The same test picks the rows in both loops, which keeps k below n.
    size_t n = 0;
    for (const auto &r : rows)
        n += serves(r) ? 1 : 0;
    if (n > capacity) {
        *count = n;
        return RPCALC_ERROR_CAPACITY;
    }
    size_t k = 0;
    for (const auto &r : rows) {
        if (!serves(r)) continue;
        rpcalc_intake_option &o = options[k++];
        o = rpcalc_intake_option{};
        o.table = r.table;
        o.type = r.klass;
        o.flagged = r.flagged;
        o.open_cells = static_cast<uint32_t>(r.missing);
        o.f1 = r.f1;
        o.f1_infant = r.f1_infant;
        // All six cells are written. A column past the table's own, or one whose bit is set in
        // r.missing, becomes NaN: for a worker inhalation row with missing = 2, cell 0 keeps its
        // coefficient and cells 1 to 5 are NaN. The column test stands first, so coefficients past
        // the table's columns are not read.
        for (int c = 0; c < 6; ++c)
            o.sv_per_bq[c] =
                c < columns_of(r.table) && !(r.missing & (1 << c)) ? r.coefficient[c] : NOT_A_VALUE;
        o.icrp_name = r.icrp_name;
        o.chemical_form = r.chemical_form;
        o.qa = r.qa;
    }
    *count = n;
    return RPCALC_OK;
}

rpcalc_status rpcalc_intake_ali(rpcalc_nuclide nuclide, const rpcalc_intake_request *request,
                                double limit_sv, double *ali_bq, double *dac_bq_per_m3) {
    if (request == nullptr || ali_bq == nullptr) return RPCALC_ERROR_NULL_ARGUMENT;
    const int row = api_row(nuclide);
    if (!row) return RPCALC_ERROR_UNKNOWN_NUCLIDE;
    const double limit = limit_of(limit_sv);
    if (std::isnan(limit)) return RPCALC_ERROR_INTAKE_REQUEST;
    intake::Request internal{};
    if (!internal_request(*request, internal)) return RPCALC_ERROR_INTAKE_REQUEST;
    if (request->group != RPCALC_GROUP_WORKER) return RPCALC_ERROR_INTAKE_WORKERS_ONLY;
    // A caller who wants only the ALI passes NULL for the DAC and may then ask for ingestion; with
    // a DAC wanted, ingestion is an error and neither output is written.
    if (dac_bq_per_m3 != nullptr && request->route != RPCALC_INTAKE_INHALATION)
        return RPCALC_ERROR_INTAKE_INHALATION_ONLY;
    const intake::Lookup found = look_up(row, *request);
    if (found.status != rpcalc::core::Status::ok) return rpcalc::frame::api_status(found.status);
    // The ALI is the intake that uses up the limit: 0.02 Sv at 1e-8 Sv/Bq allows 2e6 Bq. The DAC
    // is derived from this ALI, so it follows the caller's limit too.
    const double ali = intake::annual_limit_on_intake_bq(found.coefficient, limit);
    *ali_bq = ali;
    if (dac_bq_per_m3 != nullptr) *dac_bq_per_m3 = intake::derived_air_concentration_bq_per_m3(ali);
    return RPCALC_OK;
}

rpcalc_status rpcalc_intake_dose(const rpcalc_intake_item *items, size_t count, double limit_sv,
                                 rpcalc_intake_result *results, size_t capacity, double *total_sv,
                                 double *sum_of_fractions) {
    if ((items == nullptr && count > 0) || !rpcalc::frame::output_present(results, capacity))
        return RPCALC_ERROR_NULL_ARGUMENT;
    if (count > RPCALC_MAX_INITIAL) return RPCALC_ERROR_TOO_LARGE;
    if (capacity < count) return RPCALC_ERROR_CAPACITY;
    const double limit = limit_of(limit_sv);
    if (std::isnan(limit)) return RPCALC_ERROR_INTAKE_REQUEST;
    // All amounts are checked before the first result is written, so a bad one leaves results as
    // they were.
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(items[i].intake_bq) || items[i].intake_bq < 0.0)
            return RPCALC_ERROR_INTAKE_REQUEST;
    // From here on one item's failure does not stop the rest: each result carries its own status,
    // the total dose covers the items that succeeded, and the call returns the first failure.
    // Callers can thus get an error together with filled results.
    rpcalc_status first = RPCALC_OK;
    double total = 0.0;
    double fractions = 0.0;
    for (size_t i = 0; i < count; ++i) {
        rpcalc_intake_result &out = results[i];
        out = rpcalc_intake_result{};
        out.ali_bq = out.fraction = NOT_A_VALUE;
        const int row = api_row(items[i].nuclide);
        rpcalc_status status = RPCALC_ERROR_UNKNOWN_NUCLIDE;
        if (row) {
            const intake::Lookup found = look_up(row, items[i].request);
            status = rpcalc::frame::api_status(found.status);
            if (found.row != nullptr) out.coefficient = coefficient_of(found);
            if (status == RPCALC_OK) {
                out.committed_sv = intake::committed_dose_sv(items[i].intake_bq, found.coefficient);
                total += out.committed_sv;
                if (items[i].request.group == RPCALC_GROUP_WORKER) {
                    out.ali_bq = intake::annual_limit_on_intake_bq(found.coefficient, limit);
                    // Intake over ALI equals dose over limit: 1e5 Bq against an ALI of 2e6 Bq uses
                    // 0.05 of it.
                    out.fraction = items[i].intake_bq / out.ali_bq;
                }
            }
        }
        out.status = status;
        // A member of the public has no ALI: the sum is then no number.
        if (items[i].request.group != RPCALC_GROUP_WORKER)
            fractions = NOT_A_VALUE;
        else if (status == RPCALC_OK)
            fractions += out.fraction;
        if (first == RPCALC_OK) first = status;
    }
    if (total_sv != nullptr) *total_sv = total;
    // Once set to NaN the sum stays NaN through later additions, so one item for a member of the
    // public anywhere in the list is enough, even one whose lookup failed.
    if (sum_of_fractions != nullptr) *sum_of_fractions = fractions;
    return first;
}

// Runs the calculation twice over the same workspace. The first run has no sink and serves to get
// the count and test the total; if the members fit, the second run writes them one by one through
// write_member. That order protects the caller's array, since the number of members is known only
// after the first run. The request gives route, group and AMAD for the whole inventory.
rpcalc_status rpcalc_intake_inventory(const rpcalc_amount *initial,
                                      const rpcalc_intake_request *types, size_t initial_count,
                                      double time_s, const rpcalc_intake_request *request,
                                      double limit_sv, void *workspace, size_t workspace_size,
                                      rpcalc_intake_member *members, size_t member_capacity,
                                      size_t *member_count, double *total_sv,
                                      double *sum_of_fractions) {
    if ((initial == nullptr && initial_count > 0) || request == nullptr ||
        member_count == nullptr || total_sv == nullptr ||
        !rpcalc::frame::output_present(members, member_capacity))
        return RPCALC_ERROR_NULL_ARGUMENT;
    if (initial_count > RPCALC_MAX_INITIAL) return RPCALC_ERROR_TOO_LARGE;
    intake::Request base{};
    if (!internal_request(*request, base)) return RPCALC_ERROR_INTAKE_REQUEST;
    const double limit = limit_of(limit_sv);
    if (std::isnan(limit)) return RPCALC_ERROR_INTAKE_REQUEST;
    rpcalc::frame::ApiWorkspace *ws = rpcalc::frame::place_workspace(workspace, workspace_size);
    if (ws == nullptr) return RPCALC_ERROR_WORKSPACE;
    if (!std::isfinite(time_s) || time_s < 0) return RPCALC_ERROR_BAD_TIME;
    for (size_t i = 0; i < initial_count; ++i) {
        const rpcalc_status status = rpcalc::frame::read_initial(initial[i], *ws, i);
        if (status != RPCALC_OK) return status;
        // Only type and form are taken from an entry of types; its route, group and AMAD are
        // ignored without a check.
        const rpcalc_intake_request &own = types != nullptr ? types[i] : *request;
        if (!valid_type(own.type)) return RPCALC_ERROR_INTAKE_REQUEST;
        ws->intake_choices[i] = {own.type, own.form};
    }
    const int count = static_cast<int>(initial_count);
    double total = 0.0;
    const rpcalc::core::Result<int> n =
        intake::inventory_intake(ws->initial, ws->intake_choices, count, time_s, base, ws->mixture,
                                 ws->member_atoms, nullptr, total);
    if (!n.ok()) return rpcalc::frame::api_status(n.status);
    if (!std::isfinite(total)) return RPCALC_ERROR_OVERFLOW;
    *member_count = static_cast<size_t>(n.value);
    // *member_count is set by now, so the caller learns the size needed, while *total_sv is still
    // untouched.
    if (static_cast<size_t>(n.value) > member_capacity) return RPCALC_ERROR_CAPACITY;
    intake::MemberSink writer{write_member, members};
    intake::inventory_intake(ws->initial, ws->intake_choices, count, time_s, base, ws->mixture,
                             ws->member_atoms, &writer, total);
    if (!std::isfinite(total)) return RPCALC_ERROR_OVERFLOW;
    *total_sv = total;
    // One limit serves the whole inventory, so the sum of fractions is simply the total over the
    // limit: 0.005 Sv against 0.02 Sv gives 0.25. For groups other than the worker it is NaN, as
    // they have no ALI.
    if (sum_of_fractions != nullptr)
        *sum_of_fractions = request->group == RPCALC_GROUP_WORKER ? total / limit : NOT_A_VALUE;
    return RPCALC_OK;
}

} // extern "C"
