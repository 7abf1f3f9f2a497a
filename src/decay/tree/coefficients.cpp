// The coefficients of every member's exponentials: the Bateman solution of
// the tree, member by member, in double-double with an error bound each.
#include "decay/tree/steps.h"

#include <algorithm>
#include <cmath>

namespace rpcalc::decay::tree {

namespace {

// The entry of the member in hand for rate r and power k, made (with no
// value yet) where it has none: entries keep the order of their first touch.
int entry_of(TreeWorkspace &ws, int i, int r, int k) {
    if (ws.scratch.entry_stamp[r][k] == i) return ws.scratch.entry_index[r][k];
    const int e = ws.scratch.entry_count++;
    ws.scratch.entry_stamp[r][k] = i;
    ws.scratch.entry_index[r][k] = e;
    ws.scratch.entry_rate[e] = static_cast<int16_t>(r);
    ws.scratch.entry_power[e] = static_cast<int8_t>(k);
    ws.scratch.entry_filled[e] = false;
    ws.scratch.entry_value[e] = dd::from(0.0);
    ws.scratch.entry_error[e] = 0.0;
    return e;
}

void accumulate(TreeWorkspace &ws, int e, DoubleDouble value, double error) {
    if (ws.scratch.entry_filled[e]) {
        ws.scratch.entry_value[e] = dd::add(ws.scratch.entry_value[e], value);
        ws.scratch.entry_error[e] += error + DD_EPSILON * std::fabs(ws.scratch.entry_value[e].hi);
    } else {
        ws.scratch.entry_value[e] = value;
        ws.scratch.entry_error[e] = error;
        ws.scratch.entry_filled[e] = true;
    }
}

// Sums of two double-doubles in two interleaved halves (even and odd
// places), so that the two chains of additions overlap; the halves are
// added last.
struct PairedSum {
    DoubleDouble even = dd::from(0.0);
    DoubleDouble odd = dd::from(0.0);
    bool next_odd = false;
    void add(DoubleDouble v) {
        if (next_odd)
            odd = dd::add(odd, v);
        else
            even = dd::add(even, v);
        next_odd = !next_odd;
    }
    DoubleDouble total() const { return dd::add(even, odd); }
};

// The sources of terms q and q + 1 of a branching member, their coefficients
// times the branch's feed (dd::mul per lane), and their error bounds. False
// (nothing written) where a coefficient is beyond dd::SPLIT_LIMIT.
bool pair_sources(const TreeWorkspace &ws, int q, const dd::SplitDoubleDouble &feed,
                  double feed_size, PairDoubleDouble &source, Pair &source_error) {
    const DoubleDouble &c0 = ws.shape.term_coefficient_dd[q];
    const DoubleDouble &c1 = ws.shape.term_coefficient_dd[q + 1];
    const PairDoubleDouble a = {Pair{c0.hi, c1.hi}, Pair{c0.lo, c1.lo}};
    if (!dd::pair_splits(a.hi)) return false;
    source = dd::pair_mul(a, feed);
    source_error = Pair{ws.shape.term_error[q], ws.shape.term_error[q + 1]} * pair_of(feed_size) +
                   pair_of(DD_EPSILON) * pair_abs(source.hi);
    return true;
}

// Term q of a parent with a single daughter (see solve_single_branch): its
// source, the term times the feed f lambda_p, solved as source / (lambda -
// mu), with its error bound, into entry x.
void solve_one(TreeWorkspace &ws, int q, int x, double lambda, const dd::SplitDoubleDouble &feed,
               double feed_size) {
    const DoubleDouble source = dd::mul(ws.shape.term_coefficient_dd[q], feed);
    const double source_error =
        ws.shape.term_error[q] * feed_size + DD_EPSILON * std::fabs(source.hi);
    const DoubleDouble distance = dd::two_sum(lambda, -ws.shape.rate[ws.shape.term_rate[q]]);
    const DoubleDouble c = dd::quotient(source, distance);
    ws.scratch.entry_value[x] = c;
    ws.scratch.entry_error[x] =
        source_error / std::fabs(distance.hi) + DD_EPSILON * std::fabs(c.hi);
}

// dd::two_sum(lambda, -mu) per lane: the distances lambda - mu.
PairDoubleDouble pair_distance(double lambda, Pair mu) {
    return dd::pair_two_sum(pair_of(lambda), -mu);
}

// solve_one for terms q and q + 1 into entries x and x + 1, in the lanes of
// Pairs: the same operations per lane. False (nothing written) where a
// value is beyond dd::SPLIT_LIMIT.
bool solve_pair(TreeWorkspace &ws, int q, int x, double lambda, const dd::SplitDoubleDouble &feed,
                double feed_size) {
    if constexpr (!FAST_PATHS) return false;
    PairDoubleDouble source, c;
    Pair source_error;
    if (!pair_sources(ws, q, feed, feed_size, source, source_error)) return false;
    const PairDoubleDouble d =
        pair_distance(lambda, Pair{ws.shape.rate[ws.shape.term_rate[q]],
                                   ws.shape.rate[ws.shape.term_rate[q + 1]]});
    if (!dd::pair_quotient(source, d, c)) return false;
    const Pair error = source_error / pair_abs(d.hi) + pair_of(DD_EPSILON) * pair_abs(c.hi);
    ws.scratch.entry_value[x] = {c.hi[0], c.lo[0]};
    ws.scratch.entry_value[x + 1] = {c.hi[1], c.lo[1]};
    ws.scratch.entry_error[x] = error[0];
    ws.scratch.entry_error[x + 1] = error[1];
    return true;
}

// An entry of the member in hand with a single power of its rate: its summed
// source divided by lambda - mu, and its error bound.
void solve_entry(TreeWorkspace &ws, int e, double lambda) {
    const DoubleDouble distance = dd::two_sum(lambda, -ws.shape.rate[ws.scratch.entry_rate[e]]);
    const DoubleDouble c = dd::quotient(ws.scratch.entry_value[e], distance);
    ws.scratch.entry_value[e] = c;
    ws.scratch.entry_error[e] =
        ws.scratch.entry_error[e] / std::fabs(distance.hi) + DD_EPSILON * std::fabs(c.hi);
}

// solve_entry for entries e and f in the lanes of Pairs (the same operations
// per lane), or one after the other where a value is beyond
// dd::SPLIT_LIMIT.
void solve_entries(TreeWorkspace &ws, int e, int f, double lambda) {
    const DoubleDouble &a = ws.scratch.entry_value[e];
    const DoubleDouble &b = ws.scratch.entry_value[f];
    const PairDoubleDouble d = pair_distance(lambda, Pair{ws.shape.rate[ws.scratch.entry_rate[e]],
                                                          ws.shape.rate[ws.scratch.entry_rate[f]]});
    PairDoubleDouble c;
    if (!FAST_PATHS || !dd::pair_quotient({Pair{a.hi, b.hi}, Pair{a.lo, b.lo}}, d, c)) {
        solve_entry(ws, e, lambda);
        solve_entry(ws, f, lambda);
        return;
    }
    const Pair error = Pair{ws.scratch.entry_error[e], ws.scratch.entry_error[f]} / pair_abs(d.hi) +
                       pair_of(DD_EPSILON) * pair_abs(c.hi);
    ws.scratch.entry_value[e] = {c.hi[0], c.lo[0]};
    ws.scratch.entry_value[f] = {c.hi[1], c.lo[1]};
    ws.scratch.entry_error[e] = error[0];
    ws.scratch.entry_error[f] = error[1];
}

// Member i with one branch in, whose parent's terms are all of power 0 and
// none of i's own decay constant (nearly every member): the parent's terms,
// in order of decay constant already, give the member's in the same order
// with its own constant at its place. The same operations in the same order
// as the general path below, without its bookkeeping. Its value says
// whether it applied (where it does not, nothing is written).
core::Result<bool> solve_single_branch(TreeWorkspace &ws, int i, int &term) {
    if constexpr (!FAST_PATHS) return core::success(false);
    const int s = ws.shape.in_start[i];
    if (ws.shape.in_start[i + 1] - s != 1) return core::success(false);
    const int p = ws.shape.in_from[s];
    const int own = ws.shape.member_rate[i];
    const int first = ws.shape.term_start[p];
    const int last = ws.shape.term_start[p + 1];
    if (ws.shape.member_power[p] != 0) return core::success(false);
    // Without confluent terms the parent's rates rise strictly: the own one
    // goes after those below it, unless the parent has it too.
    const int own_place = static_cast<int>(
        std::lower_bound(ws.shape.term_rate + first, ws.shape.term_rate + last, own) -
        ws.shape.term_rate);
    if (own_place < last && ws.shape.term_rate[own_place] == own) return core::success(false);
    const double lambda = ws.shape.rate[own];
    const dd::SplitDoubleDouble feed =
        dd::split(dd::two_product(ws.shape.in_fraction[s], ws.shape.rate[ws.shape.member_rate[p]]));
    const double feed_size = std::fabs(feed.hi.value);
    // Two terms at a time in the lanes of Pairs (one alone where the terms
    // run out or a value needs the scaled split); then the sum at t = 0 as
    // PairedSum forms it: term x goes to the even half, x + 1 to the odd
    // one, so the two halves are the two lanes of one sum.
    PairDoubleDouble sum = {pair_of(0.0), pair_of(0.0)};
    double at_zero_error = 0.0;
    int q = first;
    for (; q + 1 < last; q += 2) {
        const int x = q - first;
        if (!solve_pair(ws, q, x, lambda, feed, feed_size)) {
            solve_one(ws, q, x, lambda, feed, feed_size);
            solve_one(ws, q + 1, x + 1, lambda, feed, feed_size);
        }
    }
    for (int x = 0; x + 1 < last - first; x += 2) {
        const DoubleDouble even = ws.scratch.entry_value[x];
        const DoubleDouble odd = ws.scratch.entry_value[x + 1];
        sum = dd::pair_add(sum, {Pair{even.hi, odd.hi}, Pair{even.lo, odd.lo}});
        at_zero_error += ws.scratch.entry_error[x] + DD_EPSILON * std::fabs(even.hi);
        at_zero_error += ws.scratch.entry_error[x + 1] + DD_EPSILON * std::fabs(odd.hi);
    }
    PairedSum at_zero;
    at_zero.even = {sum.hi[0], sum.lo[0]};
    at_zero.odd = {sum.hi[1], sum.lo[1]};
    if (q < last) {
        const int x = q - first;
        solve_one(ws, q, x, lambda, feed, feed_size);
        const DoubleDouble even = ws.scratch.entry_value[x];
        at_zero.even = dd::add(at_zero.even, even);
        at_zero_error += ws.scratch.entry_error[x] + DD_EPSILON * std::fabs(even.hi);
    }
    const DoubleDouble own_value = dd::negate(at_zero.total());
    // Stores one coefficient unless it is negligible (as the general path
    // does: see there); false where the terms are full.
    const auto store = [&ws, &term](int rate, DoubleDouble c, double error) {
        if (std::fabs(c.hi) < NEGLIGIBLE_COEFFICIENT && error < NEGLIGIBLE_COEFFICIENT) return true;
        if (term == TREE_MAX_TERMS) return false;
        ws.shape.term_rate[term] = static_cast<int16_t>(rate);
        ws.shape.term_power[term] = 0;
        ws.shape.term_coefficient[term] = c.hi;
        ws.shape.term_coefficient_dd[term] = c;
        ws.shape.term_error[term] = error;
        ++term;
        return true;
    };
    ws.shape.term_start[i] = term;
    for (int q = first; q < own_place; ++q) {
        if (!store(ws.shape.term_rate[q], ws.scratch.entry_value[q - first],
                   ws.scratch.entry_error[q - first]))
            return core::failure<bool>(core::Status::tree_too_large);
    }
    if (!store(own, own_value, at_zero_error))
        return core::failure<bool>(core::Status::tree_too_large);
    for (int q = own_place; q < last; ++q) {
        if (!store(ws.shape.term_rate[q], ws.scratch.entry_value[q - first],
                   ws.scratch.entry_error[q - first]))
            return core::failure<bool>(core::Status::tree_too_large);
    }
    ws.shape.term_start[i + 1] = term;
    ws.shape.member_power[i] = 0;
    return core::success(true);
}

// Any member: the sources of each (mu, k) summed over the branches in
// entries, solved, put in order of decay constant and power, and stored.
core::Status solve_general(TreeWorkspace &ws, int i, int &term) {
    const int own = ws.shape.member_rate[i];
    const double lambda = ws.shape.rate[own];
    ws.scratch.entry_count = 0;
    for (int s = ws.shape.in_start[i]; s < ws.shape.in_start[i + 1]; ++s) {
        const int p = ws.shape.in_from[s];
        const dd::SplitDoubleDouble feed = dd::split(
            dd::two_product(ws.shape.in_fraction[s], ws.shape.rate[ws.shape.member_rate[p]]));
        const double feed_size = std::fabs(feed.hi.value);
        for (int q = ws.shape.term_start[p]; q < ws.shape.term_start[p + 1]; ++q) {
            const int r = ws.shape.term_rate[q];
            const int k = ws.shape.term_power[q];
            const DoubleDouble source = dd::mul(ws.shape.term_coefficient_dd[q], feed);
            const double source_error =
                ws.shape.term_error[q] * feed_size + DD_EPSILON * std::fabs(source.hi);
            if (r == own) {
                // Equal decay constants: the power of t rises by one.
                if (k + 1 > TREE_MAX_POWER) return core::Status::tree_too_large;
                const DoubleDouble c = dd::div(source, static_cast<double>(k + 1));
                accumulate(ws, entry_of(ws, i, r, k + 1), c,
                           source_error / (k + 1) + DD_EPSILON * std::fabs(c.hi));
                continue;
            }
            // The power k and every lower one get coefficients.
            const bool new_rate = ws.scratch.entry_stamp[r][0] != i;
            accumulate(ws, entry_of(ws, i, r, k), source, source_error);
            for (int m = k - 1; m >= 0; --m)
                entry_of(ws, i, r, m);
            if (new_rate || k > ws.scratch.rate_top[r]) ws.scratch.rate_top[r] = k;
        }
    }
    // The summed sources S_k t^k e^(-mu t) of one mu: c_k = S_k / (lambda -
    // mu) at the highest power, and each lower power m gets S_m / (lambda -
    // mu) less the next one's coefficient times (m + 1) / (lambda - mu).
    const int sourced = ws.scratch.entry_count;
    int waiting = -1; // a single power's entry not yet solved
    for (int e = 0; e < sourced; ++e) {
        const int r = ws.scratch.entry_rate[e];
        if (r == own || ws.scratch.entry_power[e] != 0) continue;
        const int top = ws.scratch.rate_top[r];
        if (top == 0) {
            // A single power (nearly every rate): one quotient, two at a
            // time (each entry's on its own).
            if (waiting < 0) {
                waiting = e;
            } else {
                solve_entries(ws, waiting, e, lambda);
                waiting = -1;
            }
            continue;
        }
        const DoubleDouble distance = dd::two_sum(lambda, -ws.shape.rate[r]);
        const DoubleDouble inverse = dd::reciprocal(distance);
        const double inverse_size = std::fabs(inverse.hi);
        DoubleDouble above = dd::from(0.0);
        double above_error = 0.0;
        for (int m = top; m >= 0; --m) {
            const int x = ws.scratch.entry_index[r][m];
            DoubleDouble c = dd::from(0.0);
            double error = 0.0;
            if (ws.scratch.entry_filled[x]) {
                c = dd::mul(ws.scratch.entry_value[x], inverse);
                error = ws.scratch.entry_error[x] * inverse_size + DD_EPSILON * std::fabs(c.hi);
            }
            if (m < top) {
                const DoubleDouble carried =
                    dd::mul(dd::mul(above, inverse), -static_cast<double>(m + 1));
                c = dd::add(c, carried);
                error += above_error * inverse_size * (m + 1) +
                         DD_EPSILON * (std::fabs(carried.hi) + std::fabs(c.hi));
            }
            ws.scratch.entry_value[x] = c;
            ws.scratch.entry_error[x] = error;
            ws.scratch.entry_filled[x] = true;
            above = c;
            above_error = error;
        }
    }
    if (waiting >= 0) solve_entry(ws, waiting, lambda);
    // The own exponential has no particular part (its sources raise the
    // power of t instead), so this is its first touch; its value follows.
    const int own_entry = entry_of(ws, i, own, 0);
    ws.scratch.entry_filled[own_entry] = true;
    // The entries by decay constant and power of t, the order of the stored
    // terms: insertion into place (each branch's terms come in that order
    // already, the own one last).
    for (int e = 0; e < ws.scratch.entry_count; ++e) {
        const int key = ws.scratch.entry_rate[e] * (TREE_MAX_POWER + 1) + ws.scratch.entry_power[e];
        int place = e;
        for (; place > 0 && ws.scratch.entry_key[place - 1] > key; --place) {
            ws.scratch.entry_key[place] = ws.scratch.entry_key[place - 1];
            ws.scratch.entry_order[place] = ws.scratch.entry_order[place - 1];
        }
        ws.scratch.entry_key[place] = key;
        ws.scratch.entry_order[place] = static_cast<int16_t>(e);
    }
    PairedSum at_zero;
    double at_zero_error = 0.0;
    for (int o = 0; o < ws.scratch.entry_count; ++o) {
        const int e = ws.scratch.entry_order[o];
        if (e == own_entry || ws.scratch.entry_power[e] != 0) continue;
        at_zero.add(ws.scratch.entry_value[e]);
        at_zero_error +=
            ws.scratch.entry_error[e] + DD_EPSILON * std::fabs(ws.scratch.entry_value[e].hi);
    }
    ws.scratch.entry_value[own_entry] = dd::negate(at_zero.total());
    ws.scratch.entry_error[own_entry] = at_zero_error;

    ws.shape.term_start[i] = term;
    int power = 0; // the highest among the stored terms
    for (int o = 0; o < ws.scratch.entry_count; ++o) {
        const int e = ws.scratch.entry_order[o];
        const DoubleDouble c = ws.scratch.entry_value[e];
        const int k = ws.scratch.entry_power[e];
        // A coefficient that came out as (nearly) 0 by cancellation is
        // kept when its error bound is not negligible: the forms that
        // rely on the coefficients' relations need to know it.
        if (std::fabs(c.hi) < NEGLIGIBLE_COEFFICIENT &&
            ws.scratch.entry_error[e] < NEGLIGIBLE_COEFFICIENT)
            continue;
        if (term == TREE_MAX_TERMS) return core::Status::tree_too_large;
        ws.shape.term_rate[term] = ws.scratch.entry_rate[e];
        ws.shape.term_power[term] = static_cast<int8_t>(k);
        ws.shape.term_coefficient[term] = c.hi;
        ws.shape.term_coefficient_dd[term] = c;
        ws.shape.term_error[term] = ws.scratch.entry_error[e];
        power = std::max(power, k);
        ++term;
    }
    ws.shape.term_start[i + 1] = term;
    ws.shape.member_power[i] = static_cast<int8_t>(power);
    ws.shape.max_power = std::max(ws.shape.max_power, power);
    return core::Status::ok;
}

// Coefficients of member i from those of the members that branch into it:
// each source term s t^k exp(-mu t) gives the particular solution of
// N' = -lambda N + s t^k exp(-mu t), and the own exponential takes what makes
// N(0) = 0. The sources of each (mu, k) are summed over the branches first,
// then solved once.
core::Status solve_member(TreeWorkspace &ws, int i, int &term) {
    const core::Result<bool> single = solve_single_branch(ws, i, term);
    const core::Status status = !single.ok()   ? single.status
                                : single.value ? core::Status::ok
                                               : solve_general(ws, i, term);
    if (status != core::Status::ok) return status;
    int order = TREE_MAX_GENERATIONS;
    for (int s = ws.shape.in_start[i]; s < ws.shape.in_start[i + 1]; ++s)
        order = std::min(order, ws.shape.vanishing_order[ws.shape.in_from[s]] + 1);
    ws.shape.vanishing_order[i] = order;
    return core::Status::ok;
}

} // namespace

// Both ways of solving store each member's terms in order of decay constant
// and power of t, so that the terms whose exponential has underflowed form
// a suffix that the sums skip.
core::Status solve_coefficients(TreeWorkspace &ws) {
    for (int r = 0; r < ws.shape.rate_count; ++r) {
        for (int k = 0; k <= TREE_MAX_POWER; ++k)
            ws.scratch.entry_stamp[r][k] = -1;
    }
    ws.scratch.entry_count = 0;
    ws.shape.max_power = 0;
    int term = 0;
    ws.shape.term_start[0] = 0;
    ws.shape.term_rate[0] = static_cast<int16_t>(ws.shape.member_rate[0]);
    ws.shape.term_power[0] = 0;
    ws.shape.term_coefficient[0] = 1.0;
    ws.shape.term_coefficient_dd[0] = dd::from(1.0);
    ws.shape.term_error[0] = 0.0;
    ws.shape.vanishing_order[0] = 0;
    ws.shape.member_power[0] = 0;
    term = 1;
    ws.shape.term_start[1] = term;
    for (int i = 1; i < ws.shape.member_count; ++i) {
        const core::Status status = solve_member(ws, i, term);
        if (status != core::Status::ok) return status;
    }
    return core::Status::ok;
}

} // namespace rpcalc::decay::tree
