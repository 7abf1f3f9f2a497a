// The stateless interface: when a decaying mixture stays below a threshold.
#include <cmath>
#include <cstddef>

#include "data/nuclide_lookup.h"
#include "decay/mixture_decay.h"
#include "decay/time_below.h"
#include "frame/api_keys.h"
#include "frame/api_mixture.h"
#include "frame/api_status.h"
#include "frame/api_workspace.h"
#include "nuclide/amounts.h"
#include "rpcalc_api.h"

namespace {

// Finds when a weighted sum over a decaying mixture stays below a threshold, the sum being
// activity, mass, dose rate or ingestion dose. rpcalc_time_below checks its arguments, lists the
// members in the caller's workspace, and has member_weights write one weight per atom for each.
// decay::time_below then searches with those weights, and its answer is translated into the public
// result. The order matters: the weights are indexed by member number, so the members must be
// listed first.
static_assert(RPCALC_BELOW_MAX_STEPS == rpcalc::decay::BELOW_MAX_STEPS);

// The sink's row stands for no single nuclide. member_weights gives it the weight 0, and the
// result names it by RPCALC_MEMBER_FISSION rather than by Z, A and state.
bool is_fission_row(int row) {
    return row == rpcalc::data::builtin_table().fission_sink_row;
}

// The dose rate per becquerel of a member's own lines at 1 m, no layer, in
// the options' quantity; 0 for the free neutron, which has no lines.
rpcalc_status own_rate_per_bq(const rpcalc::data::NuclideRecord &r,
                              const rpcalc_dose_options &options, double &rate) {
    rate = 0;
    if (r.Z < 1) return RPCALC_OK;
    const double one_metre = 1.0;
    // An activity of 1 makes the answer a rate per becquerel. The options must carry
    // RPCALC_PROGENY_NONE, as rpcalc_time_below sets it: with progeny included, a daughter would
    // count in its parent's rate and again as a member.
    return rpcalc_dose_rate({r.Z, r.A, r.state}, 1.0, &one_metre, 1, nullptr, 0, &options, &rate, 1,
                            nullptr);
}

// The quantity per atom of every member, to weights[0 .. members - 1].
rpcalc_status member_weights(const rpcalc::decay::MixtureWorkspace &mixture, int32_t kind,
                             const rpcalc_dose_options &options, double *weights) {
    for (int m = 0; m < mixture.member_count; ++m) {
        const int row = rpcalc::decay::mixture_member_row(mixture, m);
        // Written before the skips below, since the workspace's array holds no initial values and
        // the search reads a weight for every member.
        weights[m] = 0;
        if (is_fission_row(row)) continue;
        const rpcalc::data::NuclideRecord &r = rpcalc::data::record(row);
        // For mass this means that only radioactive matter counts, so the sum can fall below a
        // threshold although stable end products remain.
        if (r.decay_constant_per_s == 0) continue; // stable: no activity, no mass counted
        const double bq_per_atom = rpcalc::nuclide::becquerels_of_atoms(row, 1.0);
        switch (kind) {
        case RPCALC_THRESHOLD_ACTIVITY:
            weights[m] = bq_per_atom;
            break;
        case RPCALC_THRESHOLD_MASS:
            weights[m] = rpcalc::nuclide::grams_of_atoms(row, 1.0);
            break;
        case RPCALC_THRESHOLD_INGESTION_DOSE:
            // Becquerels per atom times sieverts per becquerel gives sieverts per atom: 1e-6 Bq at
            // 2e-8 Sv/Bq weighs 2e-14 Sv.
            weights[m] = bq_per_atom * r.ingestion_sv_per_bq;
            break;
        // The dose rate comes here because the caller has already refused kinds outside the range.
        // A new kind would land here too unless it gets its own case. A failure leaves the later
        // weights unwritten, so the caller must not go on to the search.
        default: {
            double rate = 0;
            const rpcalc_status status = own_rate_per_bq(r, options, rate);
            if (status != RPCALC_OK) return status;
            weights[m] = bq_per_atom * rate;
        }
        }
    }
    return RPCALC_OK;
}

} // namespace

extern "C" {

rpcalc_status rpcalc_time_below(const rpcalc_amount *initial, size_t initial_count,
                                int32_t threshold_kind, double threshold, int32_t flags,
                                const rpcalc_dose_options *options, void *workspace,
                                size_t workspace_size, rpcalc_below_result *result) {
    using rpcalc::frame::ApiWorkspace;
    if (result == nullptr || (initial == nullptr && initial_count > 0))
        return RPCALC_ERROR_NULL_ARGUMENT;
    // Written as !(threshold > 0) so that NaN is refused too, since each comparison with NaN is
    // false. The range test relies on the kinds being consecutive numbers.
    if (threshold_kind < RPCALC_THRESHOLD_ACTIVITY ||
        threshold_kind > RPCALC_THRESHOLD_INGESTION_DOSE || !(threshold > 0) ||
        !std::isfinite(threshold))
        return RPCALC_ERROR_BAD_THRESHOLD;
    if (flags != 0 && flags != RPCALC_BELOW_RELATIVE) return RPCALC_ERROR_BAD_FLAGS;
    rpcalc_dose_options own;
    rpcalc_dose_options_default(&own);
    if (options != nullptr) own = *options;
    own.progeny = RPCALC_PROGENY_NONE; // every member is listed and counts itself
    if (threshold_kind == RPCALC_THRESHOLD_DOSE_RATE) {
        // The options' own errors before any decay: a source without lines.
        double none = 0;
        const double one_metre = 1.0;
        // With no lines there is nothing to sum, so only the options and the distance are judged.
        // Without this call, a mixture of stable members alone would hide a bad option, because
        // member_weights skips them before it asks for any rate.
        const rpcalc_status status = rpcalc_dose_rate_lines(nullptr, 0, 0.0, &one_metre, 1, nullptr,
                                                            0, &own, &none, 1, nullptr);
        if (status != RPCALC_OK) return status;
    }
    // This is a null pointer when the caller's bytes are too few, so ws must not be dereferenced
    // until the status of check_mixture has been tested.
    ApiWorkspace *ws = rpcalc::frame::place_workspace(workspace, workspace_size);
    rpcalc_status status =
        rpcalc::frame::check_mixture(initial, initial_count, nullptr, 0, 0.0, ws);
    if (status != RPCALC_OK) return status;
    int members = 0;
    status = rpcalc::frame::list_members(*ws, initial_count, members);
    if (status != RPCALC_OK) return status;
    // The workspace's per-member arrays hold the weights and the atoms.
    status = member_weights(ws->mixture, threshold_kind, own, ws->dose_per_bq);
    if (status != RPCALC_OK) return status;
    // Here dose_per_bq holds the weights of whichever kind was asked for, not only dose rates.
    const rpcalc::decay::BelowResult found = rpcalc::decay::time_below(
        rpcalc::data::builtin_table(), ws->mixture, ws->dose_per_bq, threshold,
        flags == RPCALC_BELOW_RELATIVE, ws->member_atoms, rpcalc::decay::MIXTURE_MAX_MEMBERS);
    if (found.status != rpcalc::core::Status::ok) return rpcalc::frame::api_status(found.status);
    // Filled apart and copied to the caller only at the end, so every error return above leaves
    // *result as it was.
    rpcalc_below_result out{};
    out.outcome = found.outcome == rpcalc::decay::BelowOutcome::from_start ? RPCALC_BELOW_FROM_START
                  : found.outcome == rpcalc::decay::BelowOutcome::found    ? RPCALC_BELOW_FOUND
                                                                        : RPCALC_BELOW_NOT_REACHED;
    out.time_s = found.time_s;
    out.value = found.value;
    out.initial_value = found.initial_value;
    out.threshold = found.threshold;
    out.peak_time_s = found.peak_time_s;
    out.peak_value = found.peak_value;
    out.keeper = {{0, 0, 0}, RPCALC_MEMBER_NUCLIDE};
    if (found.keeper >= 0) {
        const int row = rpcalc::decay::mixture_member_row(ws->mixture, found.keeper);
        const rpcalc::data::NuclideRecord &r = rpcalc::data::record(row);
        out.keeper = is_fission_row(row)
                         ? rpcalc_member{{0, 0, 0}, RPCALC_MEMBER_FISSION}
                         : rpcalc_member{{r.Z, r.A, r.state}, RPCALC_MEMBER_NUCLIDE};
    }
    out.keeper_value = found.keeper_value;
    out.steps = found.steps;
    *result = out;
    return RPCALC_OK;
}

} // extern "C"
