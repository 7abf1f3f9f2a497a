/*
 * Sums the committed dose over the decay trees of an inventory. Each distinct initial nuclide is
 * listed and decayed as a mixture of one parent, then every active member is looked up with its
 * own or its parent's choice and passed to the sink. The workspace and `atoms` are reused from
 * tree to tree, so their contents hold for the current tree only.
 */
#include "intake/inventory_intake.h"

#include <cmath>
#include <limits>

#include "data/nuclide_lookup.h"
#include "intake/derived_quantities.h"
#include "nuclide/amounts.h"
#include "nuclide/properties.h"

namespace rpcalc::intake {

namespace {

// The first choice given for the nuclide at `row` among the initial ones, or
// nullptr.
const Choice *own_choice(const decay::MixtureParent *parents, const Choice *choices, int count,
                         int row) {
    // Taking the first match agrees with first_of_its_row: a nuclide given twice is handled at its
    // first index, with the choice found there.
    for (int i = 0; i < count; ++i)
        if (parents[i].row == row) return &choices[i];
    return nullptr;
}

bool first_of_its_row(const decay::MixtureParent *parents, int i) {
    for (int k = 0; k < i; ++k)
        if (parents[k].row == parents[i].row) return false;
    return true;
}

double summed_atoms(const decay::MixtureParent *parents, int count, int row) {
    double atoms = 0.0;
    for (int i = 0; i < count; ++i)
        if (parents[i].row == row) atoms += parents[i].atoms;
    return atoms;
}

} // namespace

core::Result<int> inventory_intake(const decay::MixtureParent *parents, const Choice *choices,
                                   int count, double time_s, const Request &base,
                                   decay::MixtureWorkspace &ws, double *atoms, MemberSink *sink,
                                   double &total_sv) {
    const data::NuclideTableView &table = data::builtin_table();
    total_sv = 0.0;
    int n = 0;
    for (int i = 0; i < count; ++i) {
        if (!first_of_its_row(parents, i)) continue;
        const decay::MixtureParent parent{parents[i].row,
                                          summed_atoms(parents, count, parents[i].row)};
        // list_mixture must come first, as it fills the workspace that decay_mixture and
        // mixture_member_row read. A failure in a later tree returns after the sink has received
        // the earlier ones, with total_sv holding their partial sum.
        const core::Result<int> listed = decay::list_mixture(table, &parent, 1, ws);
        if (!listed.ok()) return listed;
        const int members = listed.value;
        double fission_grams = 0.0;
        const core::Status decayed =
            decay::decay_mixture(table, ws, &time_s, 1, atoms, &fission_grams, 1);
        if (decayed != core::Status::ok) return core::failure<int>(decayed);
        bool parent_counted = false;
        const double parent_half_life = nuclide::half_life_s(parent.row);
        for (int m = 0; m < members; ++m) {
            const int row = decay::mixture_member_row(ws, m);
            if (row == table.fission_sink_row) continue;
            const double bq = nuclide::becquerels_of_atoms(row, atoms[m]);
            // Members without activity enter no dose; a parent given with none
            // (there to choose its type as a member of another tree) neither.
            if (!(bq > 0.0) && !(m == 0 && parent.atoms > 0.0)) continue;
            // An activity beyond the doubles (an amount near their top) leaves
            // no meaningful total.
            if (!std::isfinite(bq)) total_sv = std::numeric_limits<double>::quiet_NaN();
            const Choice *own = own_choice(parents, choices, count, row);
            const Choice &choice = own != nullptr ? *own : choices[i];
            // Route, group and AMAD stay those of `base`; its class and form are replaced for each
            // member.
            Request request = base;
            request.klass = choice.klass;
            request.form = choice.form;
            const data::NuclideRecord &r = data::record(row);
            MemberIntake e{row,
                           i,
                           bq,
                           0.0,
                           MemberOutcome::no_coefficient,
                           find_coefficient(r.Z, r.A, r.state, request)};
            if (e.lookup.status == core::Status::ok) {
                e.outcome = MemberOutcome::counted;
                e.committed_sv = committed_dose_sv(bq, e.lookup.coefficient);
                total_sv += e.committed_sv;
                // Relies on the parent being member 0, so that the flag is settled before any
                // progeny is judged.
                if (m == 0) parent_counted = true;
            } else if (m != 0 && parent_counted &&
                       e.lookup.status == core::Status::no_intake_rows &&
                       nuclide::half_life_s(row) < parent_half_life) {
                // Needs a counted parent, no rows at all for the member, and a shorter half-life.
                // A 3-minute member under a counted 30-year parent qualifies; if the parent was
                // not counted it stays no_coefficient. Its committed_sv remains 0 either way.
                e.outcome = MemberOutcome::in_parent;
            }
            // The index runs on across the trees and skips members passed over above, so it can
            // serve as a position in the caller's storage.
            if (sink != nullptr) sink->member(sink->context, n, e);
            ++n;
        }
    }
    return core::success(n);
}

} // namespace rpcalc::intake
