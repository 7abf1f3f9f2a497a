// The committed dose of an intake of an inventory at a time: each initial
// nuclide's decay tree decayed to that time, and each member that has a
// coefficient counted with its own type, in the ICRP convention that a
// coefficient already includes the progeny formed in the body.
#pragma once

#include <cstddef>

#include "decay/mixture_decay.h"
#include "intake/coefficient_lookup.h"

namespace rpcalc::intake {

// The type (or gas class) and chemical form chosen for one initial nuclide;
// the members of its tree take the same unless the caller chose for their
// nuclide as an initial one.
struct Choice {
    int klass;        // data::CLASS_* or data::NO_CLASS
    const char *form; // nullptr or "" for none
};

// How a member entered the total, not a failure (a member's failure is its
// lookup's status).
enum class MemberOutcome {
    counted,        // its coefficient times its activity is in the total
    in_parent,      // short-lived progeny without a coefficient of its own,
                    // included in the coefficient of its tree's parent
    no_coefficient, // none that applies: see `lookup.status`
};

struct MemberIntake {
    int row;    // head row of the member
    int parent; // index of the initial nuclide whose tree holds it
    double becquerels;
    double committed_sv; // 0 unless counted
    MemberOutcome outcome;
    Lookup lookup; // the member's lookup with the choice it took
};

// Receives the members one by one into the caller's storage (a plain
// function and its context: no allocation, no virtual call).
struct MemberSink {
    void (*member)(void *context, int index, const MemberIntake &entry);
    void *context;
};

// Every member of each tree with activity at time_s (the parent itself
// always, unless given with no atoms), tree by tree in the order of the
// initial nuclides (a nuclide given twice counts once, with the sum of its
// atoms, and the first choice), each tree's members in the order the tree
// lists them, handed to `sink` (nullptr: only counted). Returns their number
// and in total_sv the sum of the counted doses (NaN when a member's activity
// is not finite: amounts too large); or the failure of a tree that cannot
// be decayed (decay::list_mixture, decay::decay_mixture). atoms: room for
// decay::MIXTURE_MAX_MEMBERS values.
core::Result<int> inventory_intake(const decay::MixtureParent *parents, const Choice *choices,
                                   int count, double time_s, const Request &base,
                                   decay::MixtureWorkspace &ws, double *atoms, MemberSink *sink,
                                   double &total_sv);

} // namespace rpcalc::intake
