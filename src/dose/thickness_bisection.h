// The bisection of the thickness search, apart from the dose rates so that
// its step cap can be tested with any rate function.
#pragma once

namespace rpcalc::dose {

// Halving from the largest search layer (1e4 cm) reaches the smallest
// subnormal in about 1,090 steps: a search still open after the cap has no
// thickness to give (a rate that drops from above the target at 0 to at or
// below it at every thickness above 0).
inline constexpr int MAX_BISECTION_STEPS = 1200;

template <class Result> struct Bisection {
    double thickness_cm; // the thinnest tried at or below the target
    Result at;           // the rate there
    bool found;          // false: the cap ended the search
};

// Bisects [lo, hi] to `relative` of hi, with rate_at(lo) above the target and
// at_hi = rate_at(hi) at or below it. rate_at returns a Result with a
// rate_per_h and a status; a status other than its zero value (ok) ends the
// search and comes back in `at`.
template <class Result, class RateAt>
Bisection<Result> bisect_thickness(double lo, double hi, Result at_hi, double target_per_h,
                                   double relative, RateAt rate_at) {
    for (int step = 0; hi - lo > relative * hi; ++step) {
        if (step == MAX_BISECTION_STEPS) return {hi, at_hi, false};
        const double mid = 0.5 * (lo + hi);
        const Result r = rate_at(mid);
        if (r.status != decltype(r.status){}) return {mid, r, true};
        if (r.rate_per_h > target_per_h) {
            lo = mid;
        } else {
            hi = mid;
            at_hi = r;
        }
    }
    return {hi, at_hi, true};
}

} // namespace rpcalc::dose
