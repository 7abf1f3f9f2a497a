// Short-lived progeny counted with a parent, in the "Cs-137+" sense of
// radiation-protection practice.
//
// Rule: a descendant is included when every nuclide on a path from the parent
// to it (itself included) decays, with a half-life shorter than both the
// parent's and the limit (default 100 days). A path stops at the first
// nuclide that fails the rule, at a stable nuclide and at fission. So Cs-137+
// is Ba-137m, Sr-90+ is Y-90, Ra-226+ ends before Pb-210, U-238+ is Th-234,
// Pa-234m (and Pa-234 by the 0.16 % isomeric branch).
//
// Equilibrium activity ratios, from the stored decay constants and branchings
// of the built-in tables: along a path parent -> 1 -> ... -> k,
//   A_k / A_parent = prod_j b_j * lambda_j / (lambda_j - lambda_parent),
// summed over all paths to the same nuclide (transient equilibrium; secular
// equilibrium when lambda_parent << lambda_j, ratio = product of branchings).
// Every included nuclide decays faster than the parent, so every factor is
// finite and positive.
#pragma once

#include "core/status.h"
#include "dose/photon_source.h"

namespace rpcalc::dose {

inline constexpr double DEFAULT_PROGENY_LIMIT_S = 100.0 * 86400.0;

// Fills source.nuclides with the parent (ratio 1) followed by its progeny by
// the rule above, in the order first met walking the tree depth first.
// Returns the number of nuclides written, or: unknown_nuclide when
// parent_row is not a nuclide's head row, list_too_long when more than
// MAX_SOURCE_NUCLIDES would be needed, bad_progeny_limit when limit_s is NaN
// or negative. limit_s 0 selects no progeny. Does not touch source's line
// fields.
core::Result<int> select_progeny(int parent_row, double limit_s, PhotonSource &source);

// The same for a parent alone (no progeny): one nuclide, ratio 1.
core::Result<int> parent_only(int parent_row, PhotonSource &source);

} // namespace rpcalc::dose
