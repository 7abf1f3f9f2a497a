// The time grid of a decay calculation.
#pragma once

namespace rpcalc::decay {

inline constexpr int MAX_POINTS = 1000;

// Writes the points t[1..points] (s):
//   points 1: t_max_s alone;
//   points 2: 0 and t_max_s, whatever t_min_s is;
//   more, t_min_s > 0: 0, t_min_s, then each point the previous one times
//     (t_max_s / t_min_s)^(1 / (points - 2)), ending at t_max_s up to rounding;
//   more, t_min_s = 0: 0, then steps of t_max_s / (points - 1).
// points must be 1..MAX_POINTS; t has points + 1 elements.
void make_time_grid(double t_min_s, double t_max_s, int points, double *t);

} // namespace rpcalc::decay
