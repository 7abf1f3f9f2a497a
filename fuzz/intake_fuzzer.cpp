// The intake dose functions of the stateless interface under any input:
// nuclide keys of the tables or anything, requests with any route, group,
// type, AMAD (NaN, infinities, negatives) and form (any bytes), any limits,
// mixtures of intakes and small inventories decayed to any times. Every
// status is a documented one; a coefficient is a tabulated value (finite,
// above 0) or, for an open row, NaN and never 0; ALI and DAC follow from the
// coefficient; a mixture's total is the sum of its items; an inventory's
// total is the sum of its counted members, each of which has a coefficient,
// and nothing is written past the counts.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "rpcalc_api.h"

namespace {

using rpcalc::fuzz::close;
using rpcalc::fuzz::consume_double;
using rpcalc::fuzz::consume_key;
using rpcalc::fuzz::note;

// The buffer is sized on first use and kept for the whole run. Both passes of check_inventory
// share it, and nothing here clears it, so a call starts with whatever bytes the previous one
// left.
std::vector<unsigned char> &workspace() {
    static std::vector<unsigned char> bytes(rpcalc_workspace_size());
    return bytes;
}

// Keys that have intake rows, found once through the interface.
const std::vector<rpcalc_nuclide> &intake_keys() {
    static const std::vector<rpcalc_nuclide> keys = [] {
        std::vector<rpcalc_nuclide> found;
        for (const auto &k : rpcalc::fuzz::table_keys().keys) {
            size_t count = 0;
            const rpcalc_nuclide key{k.Z, k.A, k.state};
            // With a null array and capacity 0, a nuclide that has rows cannot deliver them, so it
            // is RPCALC_ERROR_CAPACITY, not RPCALC_OK, that marks a key worth keeping.
            const rpcalc_status s = rpcalc_intake_options(key, -1, -1, nullptr, 0, &count);
            if (s == RPCALC_ERROR_CAPACITY) found.push_back(key);
        }
        return found;
    }();
    return keys;
}

// About two draws in three take a key from intake_keys(); the rest go through consume_key, which
// may return any three ints. Exhausted input draws 0 each time and ends at the key (INT_MIN,
// INT_MIN, INT_MIN).
rpcalc_nuclide consume_nuclide(FuzzedDataProvider &in) {
    const auto &keys = intake_keys();
    if (!keys.empty() && in.ConsumeIntegralInRange<int>(0, 2) != 0)
        return keys[in.ConsumeIntegralInRange<size_t>(0, keys.size() - 1)];
    const auto k = consume_key(in);
    return {k.Z, k.A, k.state};
}

// Owns the bytes of the form. The pointer inside request stays null until bound() sets it, because
// copying or moving a Request can move the characters of a short string.
struct Request {
    rpcalc_intake_request request{};
    std::string form; // kept alive with the request
    // Tells an empty form, passed as a pointer to "", from no form at all, passed as null.
    bool has_form = false;
};

Request consume_request(FuzzedDataProvider &in) {
    Request r;
    // One request in eight takes route, group and type from any int; the others stay in narrow
    // ranges, so that most requests get past the first argument checks.
    const bool wild = in.ConsumeIntegralInRange<int>(0, 7) == 0;
    r.request.route = wild ? rpcalc::fuzz::consume_int(in) : in.ConsumeIntegralInRange<int>(0, 1);
    r.request.group = wild ? rpcalc::fuzz::consume_int(in) : in.ConsumeIntegralInRange<int>(0, 6);
    r.request.type = wild ? rpcalc::fuzz::consume_int(in) : in.ConsumeIntegralInRange<int>(-1, 17);
    // Half of the ingestion requests drop the drawn type, which makes the case without a type far
    // more frequent than the draw above would.
    if (r.request.route == RPCALC_INTAKE_INGESTION && in.ConsumeBool())
        r.request.type = RPCALC_INTAKE_TYPE_NONE;
    // The values 3 and 4 both fall to the default, so two requests in five carry an AMAD of 0.
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
    case 0:
        r.request.amad_um = consume_double(in, -10, 10);
        break;
    case 1:
        r.request.amad_um = 1.0;
        break;
    case 2:
        r.request.amad_um = 5.0;
        break;
    default:
        r.request.amad_um = 0.0;
    }
    if (in.ConsumeIntegralInRange<int>(0, 3) == 0) {
        // Up to 24 arbitrary bytes. A NUL among them ends the form early for a reader of c_str().
        r.form = in.ConsumeRandomLengthString(24);
        r.has_form = true;
    }
    r.request.form = nullptr;
    return r;
}

// Points the request at its own form (after any copy of the struct).
rpcalc_intake_request bound(const Request &r) {
    // The result borrows the characters of r.form, so r must outlive it and must not be moved or
    // changed while it is in use.
    rpcalc_intake_request out = r.request;
    out.form = r.has_form ? r.form.c_str() : nullptr;
    return out;
}

// Besides the two named codes, this accepts the numeric range from RPCALC_ERROR_INTAKE_REQUEST
// down to RPCALC_ERROR_INTAKE_OPEN. It relies on how the codes are numbered: a new code placed
// between these two would pass as well.
bool lookup_status(rpcalc_status s) {
    return s == RPCALC_OK || s == RPCALC_ERROR_UNKNOWN_NUCLIDE ||
           (s <= RPCALC_ERROR_INTAKE_REQUEST && s >= RPCALC_ERROR_INTAKE_OPEN);
}

// Takes only RPCALC_OK or RPCALC_ERROR_INTAKE_OPEN; another status fails in the else branch, so
// callers filter first.
void check_coefficient(const rpcalc_intake_coefficient &c, rpcalc_status status) {
    if (status == RPCALC_OK) {
        RPCALC_FUZZ_REQUIRE(std::isfinite(c.sv_per_bq) && c.sv_per_bq > 0 && c.sv_per_bq < 1e-2);
    } else {
        RPCALC_FUZZ_REQUIRE(status == RPCALC_ERROR_INTAKE_OPEN && std::isnan(c.sv_per_bq));
    }
    // The descriptive fields must be filled for an open row too, not only for one with a value.
    RPCALC_FUZZ_REQUIRE(c.icrp_name != nullptr && c.chemical_form != nullptr && c.qa != nullptr);
    RPCALC_FUZZ_REQUIRE(c.commitment_years == 50 || c.commitment_years == 70);
    RPCALC_FUZZ_REQUIRE(c.table >= RPCALC_TABLE_WORKER_INHALATION &&
                        c.table <= RPCALC_TABLE_PUBLIC_INGESTION);
    RPCALC_FUZZ_REQUIRE(c.amad_um == 0.0 || c.amad_um == 1.0 || c.amad_um == 5.0);
}

void check_lookup(FuzzedDataProvider &in) {
    const rpcalc_nuclide key = consume_nuclide(in);
    const Request drawn = consume_request(in);
    const rpcalc_intake_request request = bound(drawn);
    note("rpcalc_intake_coefficient_find(%d %d %d, route %d group %d type %d amad %a)", key.z,
         key.a, key.state, request.route, request.group, request.type, request.amad_um);
    rpcalc_intake_coefficient c{};
    // A marker the library must leave alone when it refuses the lookup; it is tested below for
    // statuses other than OK and open.
    c.table = -77;
    const rpcalc_status status = rpcalc_intake_coefficient_find(key, &request, &c);
    RPCALC_FUZZ_REQUIRE(lookup_status(status));
    if (status == RPCALC_OK || status == RPCALC_ERROR_INTAKE_OPEN)
        check_coefficient(c, status);
    else
        RPCALC_FUZZ_REQUIRE(c.table == -77);
    // Helium, neon, argon, krypton and xenon, with radon (86) tested beside them: no request may
    // give these elements a coefficient.
    const bool noble = key.z == 2 || key.z == 10 || key.z == 18 || key.z == 36 || key.z == 54;
    if (status == RPCALC_OK) RPCALC_FUZZ_REQUIRE(!noble && key.z != 86);

    // ALI and DAC follow from the coefficient.
    const double limit = in.ConsumeBool() ? 0.0 : consume_double(in, -1, 1);
    double ali = -77, dac = -77;
    const bool want_dac = in.ConsumeBool();
    const rpcalc_status a =
        rpcalc_intake_ali(key, &request, limit, &ali, want_dac ? &dac : nullptr);
    RPCALC_FUZZ_REQUIRE(lookup_status(a) || a == RPCALC_ERROR_INTAKE_WORKERS_ONLY ||
                        a == RPCALC_ERROR_INTAKE_INHALATION_ONLY);
    if (a == RPCALC_OK) {
        // The same key and request went to the lookup above, so an ALI can exist only if that
        // lookup succeeded, and only for workers.
        RPCALC_FUZZ_REQUIRE(status == RPCALC_OK && request.group == RPCALC_GROUP_WORKER);
        // A limit of 0 selects the default. With a limit of 0.01 and a coefficient of 2e-8 the ALI
        // must be 5e5. The comparison is exact, so a NaN limit can never satisfy it and has to be
        // refused.
        const double l = limit == 0.0 ? RPCALC_WORKER_LIMIT_SV : limit;
        RPCALC_FUZZ_REQUIRE(ali == l / c.sv_per_bq);
        if (want_dac) RPCALC_FUZZ_REQUIRE(dac == ali / RPCALC_WORKING_YEAR_AIR_M3);
    } else {
        RPCALC_FUZZ_REQUIRE(ali == -77 && dac == -77);
    }

    // The options of the nuclide: every cell a value or NaN.
    const int32_t route = in.ConsumeIntegralInRange<int>(-2, 2);
    const int32_t group = in.ConsumeIntegralInRange<int>(-2, 7);
    size_t count = 99;
    // The array has the maximum number of rows, which is why a capacity error is not among the
    // accepted statuses below.
    rpcalc_intake_option options[RPCALC_MAX_INTAKE_ROWS];
    const rpcalc_status o =
        rpcalc_intake_options(key, route, group, options, RPCALC_MAX_INTAKE_ROWS, &count);
    RPCALC_FUZZ_REQUIRE(o == RPCALC_OK || o == RPCALC_ERROR_UNKNOWN_NUCLIDE ||
                        o == RPCALC_ERROR_INTAKE_REQUEST || o == RPCALC_ERROR_INTAKE_NOBLE_GAS ||
                        o == RPCALC_ERROR_INTAKE_RADON);
    if (o == RPCALC_OK) {
        RPCALC_FUZZ_REQUIRE(count <= RPCALC_MAX_INTAKE_ROWS);
        for (size_t i = 0; i < count; ++i)
            for (double v : options[i].sv_per_bq)
                RPCALC_FUZZ_REQUIRE(std::isnan(v) || v > 0);
    }
}

void check_mixture(FuzzedDataProvider &in) {
    const size_t n = in.ConsumeIntegralInRange<size_t>(0, 5);
    std::vector<Request> drawn;
    std::vector<rpcalc_intake_item> items(n);
    for (size_t i = 0; i < n; ++i)
        drawn.push_back(consume_request(in));
    // Requests are bound only after all of them are drawn: push_back may reallocate the vector and
    // leave earlier form pointers dangling.
    for (size_t i = 0; i < n; ++i) {
        items[i].nuclide = consume_nuclide(in);
        // Both branches can give NaN, infinities or negatives; the second only narrows the
        // ordinary range.
        items[i].intake_bq = in.ConsumeBool() ? consume_double(in) : consume_double(in, 0, 1e9);
        items[i].request = bound(drawn[i]);
    }
    const size_t capacity = in.ConsumeIntegralInRange<size_t>(0, n + 1);
    // One element more than the capacity passed to the library, as a guard that must keep its -77.
    std::vector<rpcalc_intake_result> results(capacity + 1);
    results[capacity].status = -77;
    double total = -77, fractions = -77;
    note("rpcalc_intake_dose(%zu items, capacity %zu)", n, capacity);
    const rpcalc_status s =
        rpcalc_intake_dose(items.data(), n, 0.0, results.data(), capacity, &total, &fractions);
    RPCALC_FUZZ_REQUIRE(results[capacity].status == -77);
    // A short capacity takes precedence over a bad intake: three items with capacity 2 give
    // RPCALC_ERROR_CAPACITY even if one intake is NaN.
    if (capacity < n) {
        RPCALC_FUZZ_REQUIRE(s == RPCALC_ERROR_CAPACITY && total == -77);
        return;
    }
    bool bad_intake = false;
    for (const auto &item : items)
        bad_intake = bad_intake || !std::isfinite(item.intake_bq) || item.intake_bq < 0;
    // One negative or non-finite intake refuses the whole mixture, unlike a failed lookup, which
    // only costs its own item.
    if (bad_intake) {
        RPCALC_FUZZ_REQUIRE(s == RPCALC_ERROR_INTAKE_REQUEST && total == -77);
        return;
    }
    double sum = 0;
    rpcalc_status first = RPCALC_OK;
    for (size_t i = 0; i < n; ++i) {
        const rpcalc_intake_result &r = results[i];
        RPCALC_FUZZ_REQUIRE(lookup_status(static_cast<rpcalc_status>(r.status)));
        if (r.status == RPCALC_OK) {
            RPCALC_FUZZ_REQUIRE(r.committed_sv == items[i].intake_bq * r.coefficient.sv_per_bq);
            sum += r.committed_sv;
        } else {
            RPCALC_FUZZ_REQUIRE(r.committed_sv == 0.0);
        }
        // Keeps the first failure in item order: item statuses OK, open, unknown nuclide make the
        // call return open.
        if (first == RPCALC_OK) first = static_cast<rpcalc_status>(r.status);
    }
    RPCALC_FUZZ_REQUIRE(s == first);
    // Checked even when s is an error, since the total still holds the sum of the items that
    // resolved.
    RPCALC_FUZZ_REQUIRE(close(total, sum) || (std::isinf(total) && std::isinf(sum)));
}

// Calls the library twice with the same inputs: first without an array to learn the member count,
// then with an array of that size to check the members.
void check_inventory(FuzzedDataProvider &in) {
    const size_t n = in.ConsumeIntegralInRange<size_t>(0, 3);
    std::vector<rpcalc_amount> initial(n);
    std::vector<Request> drawn;
    std::vector<rpcalc_intake_request> types(n);
    for (size_t i = 0; i < n; ++i) {
        initial[i].nuclide = consume_nuclide(in);
        initial[i].unit = in.ConsumeIntegralInRange<int>(0, 9) == 0 ? rpcalc::fuzz::consume_int(in)
                                                                    : RPCALC_UNIT_BECQUERELS;
        initial[i].value = in.ConsumeBool() ? consume_double(in) : consume_double(in, 0, 1e12);
        drawn.push_back(consume_request(in));
    }
    for (size_t i = 0; i < n; ++i)
        types[i] = bound(drawn[i]);
    const Request base_drawn = consume_request(in);
    const rpcalc_intake_request base = bound(base_drawn);
    const double t = in.ConsumeBool() ? consume_double(in) : consume_double(in, 0, 3e9);
    const bool own_types = in.ConsumeBool();
    size_t count = 0;
    double total = -77;
    note("rpcalc_intake_inventory(%zu, t %a)", n, t);
    rpcalc_status s = rpcalc_intake_inventory(initial.data(), own_types ? types.data() : nullptr, n,
                                              t, &base, 0.0, workspace().data(), workspace().size(),
                                              nullptr, 0, &count, &total, nullptr);
    // The sizing call has no room, so success is possible only with no members; any other status
    // means the inputs were refused.
    if (s != RPCALC_ERROR_CAPACITY) {
        RPCALC_FUZZ_REQUIRE(s != RPCALC_OK || count == 0);
        return;
    }
    std::vector<rpcalc_intake_member> members(count + 1);
    members[count].status = -77;
    double fractions = -77;
    // The count goes in by value as the capacity and is written back through the pointer, so the
    // checks below use the count of this second call.
    s = rpcalc_intake_inventory(initial.data(), own_types ? types.data() : nullptr, n, t, &base,
                                0.0, workspace().data(), workspace().size(), members.data(), count,
                                &count, &total, &fractions);
    RPCALC_FUZZ_REQUIRE(members[count].status == -77);
    // The sizing call already accepted these inputs, so overflow is the only failure left.
    RPCALC_FUZZ_REQUIRE(s == RPCALC_OK || s == RPCALC_ERROR_OVERFLOW);
    if (s != RPCALC_OK) return;
    double sum = 0;
    for (size_t m = 0; m < count; ++m) {
        const rpcalc_intake_member &e = members[m];
        RPCALC_FUZZ_REQUIRE(e.parent >= 0 && static_cast<size_t>(e.parent) < n);
        RPCALC_FUZZ_REQUIRE(std::isfinite(e.becquerels) && e.becquerels >= 0);
        if (e.outcome == RPCALC_INTAKE_COUNTED) {
            // The comparison with 0 is false for NaN, so the NaN of an open row cannot be counted.
            RPCALC_FUZZ_REQUIRE(e.status == RPCALC_OK && e.coefficient.sv_per_bq > 0);
            sum += e.committed_sv;
        } else {
            RPCALC_FUZZ_REQUIRE(e.outcome == RPCALC_INTAKE_IN_PARENT ||
                                e.outcome == RPCALC_INTAKE_NO_COEFFICIENT);
            RPCALC_FUZZ_REQUIRE(e.status != RPCALC_OK && e.committed_sv == 0.0);
        }
    }
    // Overflow has its own status and returned above, so the total must be finite here, which
    // check_mixture does not demand.
    RPCALC_FUZZ_REQUIRE(std::isfinite(total) && close(total, sum));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider in(data, size);
    // Each input runs one check, and an empty input draws 0 and so runs check_lookup.
    switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0:
        check_lookup(in);
        break;
    case 1:
        check_mixture(in);
        break;
    default:
        check_inventory(in);
        break;
    }
    return 0;
}
