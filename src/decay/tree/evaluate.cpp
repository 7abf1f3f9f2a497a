// evaluate_tree: the per-time factors of every rate, the split sum of every
// member in one pass, and the cascade of forms for the cells it leaves.
#include "decay/decay_tree.h"
#include "decay/tree/evaluation.h"

namespace rpcalc::decay {

namespace tree {
namespace {

// The split sum: the same amount written so that the early-time
// cancellation of 1 - exp(-mu t) is gone. Terms of rates with mu t below
// ln 2 (the "slow" ones, a prefix of the member's terms) take
// c (exp(-mu t) - 1), and their constant coefficients come back as one
// double-double prefix sum formed when the tree was prepared; the others
// take c exp(-mu t) as in the plain sum. At early times this is the sum of
// the differences exp(-mu t) - 1 (a daughter's constant coefficients sum to
// 0), at late times the plain sum, and in between the terms that have died
// away no longer cancel the slow ones' constants.
// With confluent terms in the member, the sum of each coefficient's error
// times its factor is formed in the same loops (the same products and sums
// in the same order as coefficient_error_of), since the prefix of the
// errors then bounds nothing.
template <bool CONFLUENT> Cell evaluate_split(const TreeWorkspace &ws, int i) {
    double partial = 0.0, factor_error = 0.0;
    const int first = ws.shape.term_start[i];
    const uint16_t *offset = ws.shape.term_offset[i];
    const int slow_end = first + offset[ws.caches.slow_rate_count];
    const int live_end = first + offset[ws.caches.live_rate_count];
    // The slow and the other terms in one loop: the split slots hold each
    // slow rate's exp(-mu t) - 1 and every other rate's factor.
    // The sum and the weighted magnitudes in the two lanes of a Pair: c
    // times the factor and |c| times the weight, each added to its own.
    Pair sum_weighted = pair_of(0.0);
#pragma GCC unroll 2
    for (int q = first; q < live_end; ++q) {
        sum_weighted += load_aligned_pair(ws.shape.term_signed_magnitude + 2 * q) *
                        load_aligned_pair(ws.caches.slot_split + ws.shape.term_split_index[q]);
        partial += std::fabs(sum_weighted[0]);
        if constexpr (CONFLUENT)
            factor_error += ws.shape.term_error[q] * ws.caches.slot_factor[ws.shape.term_slot[q]];
    }
    return finish_split<CONFLUENT>(ws, i, slow_end, live_end, sum_weighted[0], sum_weighted[1],
                                   partial, factor_error, ws.caches.slot_factor, 1);
}

} // namespace

// The cascade: the amount of a cell that the split sum left unsettled, from
// the forms in order of cost, each only while the best so far misses the
// target and, for the double-double sum, where it could do better. The
// split series comes before the plain sum (where the split sum is not good
// enough, the plain sum hardly ever is). A cell known to lie below
// ABSOLUTE_FLOOR is 0 to within it; no amount is negative.
double settle(TreeWorkspace &ws, int i, double t_s, const Cell &split,
              const DoubleDouble *power_of_t_dd) {
    Cell best = split;
    double upper = std::fabs(split.value) + split.error;
    const auto consider = [&best, &upper](const Cell &c) {
        if (c.error < best.error) best = c;
        upper = std::min(upper, std::fabs(c.value) + c.error);
    };
    const auto settled = [&best, &upper] { return good_enough(best) || upper <= ABSOLUTE_FLOOR; };
    if (!settled() && i > 0) consider(evaluate_split_series(ws, i, t_s));
    if (!settled() && ws.caches.slow_rate_count > 0) consider(evaluate_plain(ws, i));
    if (!settled() && ws.shape.vanishing_order[i] >= 2) consider(evaluate_remainders(ws, i));
    if (!settled()) consider(evaluate_series_double(ws, i, t_s));
    if (!settled() && split.double_double_floor < 0.5 * best.error) {
        // What the cell may be off by: the floor, or the target share of
        // the least it can hold.
        const double least = std::max(0.0, std::fabs(best.value) - best.error);
        const double tolerable = 0.01 * std::max(ABSOLUTE_FLOOR, RELATIVE_TARGET * least);
        consider(evaluate_double_double(ws, i, t_s, power_of_t_dd, tolerable));
    }
    if (!settled()) consider(evaluate_series(ws, i, t_s));
    if (!good_enough(best) && upper <= ABSOLUTE_FLOOR) best = {0.0, upper};
    return best.value > 0.0 ? best.value : 0.0;
}

void start_evaluation(TreeWorkspace &ws) {
    // Stamps start at 1 after each prepare; 0 marks nothing cached.
    if (++ws.caches.evaluation == 0) {
        for (int r = 0; r < ws.shape.rate_count; ++r) {
            ws.caches.exp_dd_stamp[r] = 0;
            ws.caches.remainder_stamp[r] = 0;
            ws.caches.taylor_stamp[r] = 0;
        }
        ws.caches.series_evaluation = 0;
        ws.caches.evaluation = 1;
    }
}

void form_rate_factors(TreeWorkspace &ws, double t_s, const RateFactors &f) {
    // The rates rise: the slow ones (mu t below ln 2, where exp(-mu t) - 1
    // is formed directly) come first, those whose exponential has
    // underflowed last. Each rate costs one exp or one expm1.
    int slow = 0;
    int live = ws.shape.rate_count;
    for (int r = 0; r < ws.shape.rate_count; ++r) {
        const double x = ws.shape.rate[r] * t_s;
        f.rate_time[r] = x;
        if (x < EXPM1_FROM_EXP) {
            const double m = ws.shape.rate[r] == 0.0 ? 0.0 : std::expm1(-x);
            f.expm1_rate[r] = m;
            f.exp_rate[r] = 1.0 + m;
            slow = r + 1;
        } else if (x > UNDERFLOW_ARGUMENT) {
            f.exp_rate[r] = 0.0;
            f.expm1_rate[r] = -1.0;
            if (live == ws.shape.rate_count) live = r;
        } else {
            f.exp_rate[r] = std::exp(-x);
            f.expm1_rate[r] = f.exp_rate[r] - 1.0;
        }
    }
    ws.caches.slow_rate_count = slow;
    ws.caches.live_rate_count = live;
}

void form_factor_slots(TreeWorkspace &ws, double t_s, const RateFactors &f,
                       DoubleDouble *power_of_t_dd) {
    const int slow = ws.caches.slow_rate_count;
    const int live = ws.caches.live_rate_count;
    int series_slow = slow;
    while (series_slow < ws.shape.rate_count && f.rate_time[series_slow] < SPLIT_SERIES_BELOW)
        ++series_slow;
    ws.caches.series_slow_count = series_slow;
    double power_of_t[TREE_MAX_POWER + 1];
    power_of_t[0] = 1.0;
    power_of_t_dd[0] = dd::from(1.0);
    for (int k = 1; k <= ws.shape.max_power; ++k) {
        power_of_t_dd[k] = dd::mul(power_of_t_dd[k - 1], t_s);
        power_of_t[k] = power_of_t_dd[k].hi;
    }
    // Slots of underflowed rates are never read, nor those of powers of t
    // that no term has.
    const auto form_slot = [&ws, &power_of_t, &f](int k, int r) {
        const int slot = k * ws.shape.rate_count + r;
        const double factor = power_of_t[k] * f.exp_rate[r];
        ws.caches.slot_factor[slot] = factor;
        ws.caches.slot_factor_x[slot] = factor * f.rate_time[r];
    };
    for (int r = 0; r < live; ++r)
        form_slot(0, r);
    for (int c = 0; c < ws.shape.confluent_slot_count; ++c) {
        const int slot = ws.shape.confluent_slot[c];
        const int r = slot % ws.shape.rate_count;
        if (r < live) form_slot(slot / ws.shape.rate_count, r);
    }
}

void form_slots(TreeWorkspace &ws, double t_s, const RateFactors &f, DoubleDouble *power_of_t_dd) {
    form_factor_slots(ws, t_s, f, power_of_t_dd);
    const int slow = ws.caches.slow_rate_count;
    const int live = ws.caches.live_rate_count;
    // The split sum's slots are the factors but for the slow rates' t^0. A
    // term's weight bounds its own rounding: the product, t^k and exp up to
    // `rounds` of it, and the argument's rounding, which moves exp(-x) by
    // x exp(-x) (at most |exp(-x) - 1| for slow rates).
    const double rounds = 3.0 + ws.shape.max_power;
    const auto weigh = [&ws, rounds](int slot) {
        ws.caches.slot_factor_weight[slot] =
            rounds * ws.caches.slot_factor[slot] + ws.caches.slot_factor_x[slot];
    };
    for (int r = 0; r < live; ++r) {
        weigh(r);
        const bool split = r < slow;
        ws.caches.slot_split[2 * r] = split ? f.expm1_rate[r] : ws.caches.slot_factor[r];
        ws.caches.slot_split[2 * r + 1] =
            split ? -(rounds + 1.0) * f.expm1_rate[r] : ws.caches.slot_factor_weight[r];
    }
    for (int c = 0; c < ws.shape.confluent_slot_count; ++c) {
        const int slot = ws.shape.confluent_slot[c];
        if (slot % ws.shape.rate_count >= live) continue;
        weigh(slot);
        ws.caches.slot_split[2 * slot] = ws.caches.slot_factor[slot];
        ws.caches.slot_split[2 * slot + 1] = ws.caches.slot_factor_weight[slot];
    }
}

} // namespace tree

using namespace tree;

void evaluate_tree(TreeWorkspace &ws, double t_s, double *atoms_per_parent_atom) {
    const int n = ws.shape.member_count;
    if (t_s == 0.0) {
        atoms_per_parent_atom[0] = 1.0;
        for (int i = 1; i < n; ++i)
            atoms_per_parent_atom[i] = 0.0;
        return;
    }
    start_evaluation(ws);
    const RateFactors own{ws.caches.exp_rate, ws.caches.expm1_rate, ws.caches.rate_time};
    form_rate_factors(ws, t_s, own);
    DoubleDouble power_of_t_dd[TREE_MAX_POWER + 1];
    form_slots(ws, t_s, own, power_of_t_dd);
    const int live = ws.caches.live_rate_count;
    // The cheaper forms first; each later one only where the earlier ones
    // leave the estimated error too large.
    // A cell known to lie below ABSOLUTE_FLOOR is 0 to within it.
    // The split sum first: it is the plain sum where no rate is slow, and
    // elsewhere rarely worse. It is formed for every member in one pass of
    // independent sums (which overlap), and settles most cells; the others
    // go on in order of member.
    int unsettled = 0;
    for (int i = 0; i < n; ++i) {
        // A member whose exponentials have all underflowed holds exactly 0
        // (as its sums would say, without them).
        if (FAST_PATHS && ws.shape.term_offset[i][live] == 0) {
            atoms_per_parent_atom[i] = 0.0;
            continue;
        }
        const Cell split = FAST_PATHS && ws.shape.member_power[i] != 0
                               ? evaluate_split<true>(ws, i)
                               : evaluate_split<false>(ws, i);
        if (good_enough(split)) {
            atoms_per_parent_atom[i] = split.value > 0.0 ? split.value : 0.0;
        } else if (std::fabs(split.value) + split.error <= ABSOLUTE_FLOOR) {
            atoms_per_parent_atom[i] = 0.0;
        } else {
            ws.caches.split_value[unsettled] = split.value;
            ws.caches.split_error[unsettled] = split.error;
            ws.caches.split_double_double_floor[unsettled] = split.double_double_floor;
            ws.caches.unsettled[unsettled++] = i;
        }
    }
    for (int u = 0; u < unsettled; ++u) {
        const Cell split{ws.caches.split_value[u], ws.caches.split_error[u],
                         ws.caches.split_double_double_floor[u]};
        atoms_per_parent_atom[ws.caches.unsettled[u]] =
            settle(ws, ws.caches.unsettled[u], t_s, split, power_of_t_dd);
    }
}

} // namespace rpcalc::decay
