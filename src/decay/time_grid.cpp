/*
 * Fills a 1-based array with the times of a decay calculation, building later points from the one
 * before.
 */
#include "decay/time_grid.h"

#include <cmath>

namespace rpcalc::decay {

void make_time_grid(double t_min_s, double t_max_s, int points, double *t) {
    if (points == 1) {
        t[1] = t_max_s;
        return;
    }
    t[1] = 0.0;
    if (points == 2) {
        t[2] = t_max_s;
        return;
    }
    if (t_min_s > 0.0) {
        // For t_min_s 1, t_max_s 100 and 4 points the ratio is 100^(1/2) = 10, giving 0, 1, 10,
        // 100.
        const double ratio = std::pow(t_max_s / t_min_s, 1.0 / (points - 2));
        t[2] = t_min_s;
        for (int w = 3; w <= points; ++w)
            t[w] = t[w - 1] * ratio;
        return;
    }
    const double step = t_max_s / (points - 1);
    for (int w = 2; w <= points; ++w)
        t[w] = t[w - 1] + step;
}

} // namespace rpcalc::decay
