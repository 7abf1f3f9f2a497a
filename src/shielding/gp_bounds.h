// Upper bounds of a medium's G-P ln B over intervals of depth, for the rule
// that wants only the largest of several media's factors at one depth: a
// medium whose bound lies below another medium's factor cannot be the
// largest, and its G-P form need not be evaluated.
//
// Intervals: (0, 2^-8] mfp, then eight per octave between the nodes
// (1 + j/8) 2^e, exact in floating point, up to the fitted 40 mfp. On an
// interval [x0, x1] (x1 <= 1 or x0 >= 1, 1 being a node) the G-P form
// B = 1 + (b - 1) f(K, x), f = (K^x - 1) / (K - 1), is bounded at a corner of
// the box K in [Kmin, Kmax], x in [x0, x1]: for K > 0, f grows with x, and
// with K where x >= 1 (K^x is convex in K, its secant from K = 1 steepens),
// falls with K where x <= 1 (concave). Kmin and Kmax come from x^a and tanh,
// each monotone in x. The bound is widened to cover the rounding of the form
// as buildup_ln_at evaluates it, and given only where that rounding is small
// (K well away from 0 and 1, no large cancellation in K, b >= 1); elsewhere,
// past 40 mfp and for the lowest interval where x^a has no finite bound, it
// is +inf.
// No heap; the caller keeps the bounds of one medium at one energy.
#pragma once

#include "shielding/gp_buildup.h"

namespace rpcalc::shielding {

// Depth intervals of a kept set of bounds: (0, 2^-8], then 2^-8 .. 40 mfp.
inline constexpr int DEPTH_INTERVAL_COUNT = 1 + 13 * 8 + 3;

// Marks every interval's bound of upper[0 .. DEPTH_INTERVAL_COUNT - 1] as not
// worked out yet.
void clear_depth_bounds(double *upper);

// An upper bound of buildup_ln_at(b, x, ...) for every depth x of the
// interval of mfp > 0 (b of status ok); +inf where none is given. Works out
// the interval's bound at its first use into upper and keeps it there.
double buildup_ln_upper(const BuildupAtEnergy &b, double mfp, double *upper);

} // namespace rpcalc::shielding
