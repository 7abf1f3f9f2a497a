// The workspace of one decay tree (see decay_tree.h) and its limits.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "data/generated/nuclide_sizes.h"
#include "decay/double_double.h"

namespace rpcalc::decay {

// The terms, the bulk of the workspace, are sized from the largest trees of
// the built-in tables (the generator's counts in
// data/generated/nuclide_sizes.h, which the tests check against what the
// preparation forms), with room for any single chain as long as the
// generation limit; the per-member arrays hold as many members as an
// inventory stores, so that small tables of the tests fit too. A tree beyond
// them is refused (core::Status::tree_too_large).

// Longest path from the parent to a stable member, in members.
inline constexpr int TREE_MAX_GENERATIONS = 100;
static_assert(data::LARGEST_TREE_GENERATIONS <= TREE_MAX_GENERATIONS);
// Most members (distinct nuclides, the fission sink and Z >= 100 included) of
// one tree: the 300 nuclides of an inventory (the largest tree of the data,
// Au-172's, has 138).
inline constexpr int TREE_MAX_MEMBERS = 300;
static_assert(data::LARGEST_TREE_MEMBERS <= TREE_MAX_MEMBERS);
// Room for the coefficients of all members together: the largest tree's
// (1548 terms), or a chain of TREE_MAX_GENERATIONS members (each has a term
// per member above it and its own).
inline constexpr int TREE_MAX_TERMS =
    std::max(data::LARGEST_TREE_TERMS, TREE_MAX_GENERATIONS *(TREE_MAX_GENERATIONS + 1) / 2);
// Highest power of t of a confluent term, and so the most members with one
// decay constant on one path, plus one.
inline constexpr int TREE_MAX_POWER = 7;
static_assert(data::LARGEST_TREE_POWER <= TREE_MAX_POWER);
// Taylor terms of the slow rates taken as moments by the split series.
inline constexpr int SPLIT_SERIES_ORDER = 8;
// Terms of the early-time series kept per member.
inline constexpr int TREE_SERIES_TERMS = 40;

// Running moments of the split series (see MomentPrefix) that the workspace
// keeps, in terms: room for every term of the largest tree of the built-in
// data. Members beyond it form theirs afresh each time, with the same result.
inline constexpr int TREE_MOMENT_PREFIXES = data::LARGEST_TREE_TERMS;

// The split series' moments of one member over its terms up to one of them,
// in a scale fixed per member (2^-E with 2^E above its fastest rate): per
// Taylor order l the double-double sum of c (mu 2^-E)^l, the sum of the
// magnitudes added, and the coefficients' errors carried the same way; and
// how many terms were added (those of power 0).
struct MomentPrefix {
    double moment_hi[SPLIT_SERIES_ORDER]; // the double-double sums' parts
    double moment_lo[SPLIT_SERIES_ORDER];
    double magnitude[SPLIT_SERIES_ORDER];
    double coefficient_error[SPLIT_SERIES_ORDER];
    int added;
};

// Slots of the workspace's table of members by nuclide row (a power of two,
// at least twice TREE_MAX_MEMBERS).
inline constexpr int TREE_MEMBER_HASH = static_cast<int>(std::bit_ceil(2u * TREE_MAX_MEMBERS));

// Most branch rows of one nuclide in the tables, and so of edges per member.
inline constexpr int TREE_MAX_BRANCHES = 9;
inline constexpr int TREE_MAX_EDGES = TREE_MAX_MEMBERS * TREE_MAX_BRANCHES;

// The tree as prepare_tree leaves it: members, branches, rates and the
// coefficients, and what the evaluation reads of them. Read only after the
// preparation.
struct TreeShape {
    int member_count;
    int rate_count;                    // distinct decay constants, 0 among them when present
    int fission_member;                // member index of the fission sink, or -1
    int max_power;                     // highest power of t among the terms
    int member_row[TREE_MAX_MEMBERS];  // nuclide row; member 0 is the parent
    int member_rate[TREE_MAX_MEMBERS]; // index of its decay constant in rate
    double rate[TREE_MAX_MEMBERS];     // the distinct decay constants (1/s)
    // Branches into each member (CSR by daughter): the branching member and
    // the branch's fraction, weighted as the chains are.
    int in_start[TREE_MAX_MEMBERS + 1];
    int in_from[TREE_MAX_EDGES];
    double in_fraction[TREE_MAX_EDGES];
    // Coefficients: member i's terms are term_start[i] .. term_start[i + 1] - 1.
    int term_start[TREE_MAX_MEMBERS + 1];
    int16_t term_rate[TREE_MAX_TERMS]; // index into rate
    int8_t term_power[TREE_MAX_TERMS]; // k of t^k
    // k * rate_count + rate index: the term's entry of the per-time factors.
    int16_t term_slot[TREE_MAX_TERMS];
    double term_coefficient[TREE_MAX_TERMS];
    DoubleDouble term_coefficient_dd[TREE_MAX_TERMS];
    // A bound of each double-double coefficient's error (coefficients formed
    // by cancellation can be far less accurate than 1e-32 of themselves).
    double term_error[TREE_MAX_TERMS];
    // Per term q, its coefficient and the coefficient's magnitude at 2q and
    // 2q + 1 (read together with a slot's factor and weight), and twice its
    // slot (their index into the paired slot tables).
    alignas(16) double term_signed_magnitude[2 * TREE_MAX_TERMS];
    int16_t term_split_index[TREE_MAX_TERMS];
    // [i][r]: the first term of member i whose rate index is r or more, as
    // an offset from its first term (a member has at most
    // TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1) terms).
    uint16_t term_offset[TREE_MAX_MEMBERS][TREE_MAX_MEMBERS + 1];
    // Sum of the member's constant coefficients up to and including each
    // term (terms are in ascending order of rate), and a bound of its error.
    double term_prefix[TREE_MAX_TERMS];
    double term_prefix_error[TREE_MAX_TERMS];
    // The sum of the member's coefficients' error bounds up to each term.
    double term_error_prefix[TREE_MAX_TERMS];
    // Per member: the scale of its early-time series, u = t * 2^series_scale[i],
    // and the fastest rate of the member and of all above it.
    int series_scale[TREE_MAX_MEMBERS];
    double fastest_rate[TREE_MAX_MEMBERS];
    // Per member: the scale 2^-prefix_exponent[i] of its running moments (2^E
    // above its fastest rate).
    int prefix_exponent[TREE_MAX_MEMBERS];
    // Per member: the fewest branches from the parent to it, m. Its first
    // m - 1 derivatives vanish at t = 0, so without confluent terms
    // sum c (exp(-mu t) - the first m Taylor terms) is its amount.
    int vanishing_order[TREE_MAX_MEMBERS];
    // The slots of powers of t above 0 that some term has (the others'
    // factors are never formed).
    int16_t confluent_slot[TREE_MAX_MEMBERS * TREE_MAX_POWER];
    int confluent_slot_count;
    // Per member: the highest power of t among its terms (0: none confluent).
    int8_t member_power[TREE_MAX_MEMBERS];
};

// What evaluate_tree forms per time and keeps between calls: the factors
// of each rate at the time in hand, and the caches formed on first use
// (valid where their stamp equals `evaluation`, or while their key, such as
// the slow rates' count, holds), emptied by each preparation.
struct TreeCaches {
    // Early-time series of member i in u = t * 2^series_scale[i], formed on
    // first use (with those of the members above it that lack one): N_i =
    // sum_k series[i][k] * u^k, valid where series_ready[i].
    bool series_ready[TREE_MAX_MEMBERS];
    // Per branch while the series is formed: its feed f * lambda_p / 2^scale_i,
    // and the power of two that carries the parent's scale to the member's.
    // The members being formed, in order, each one's own decay constant in
    // its scale, and which members the one asked for needs.
    int series_pending[TREE_MAX_MEMBERS];
    double series_own[TREE_MAX_MEMBERS];
    bool series_needed[TREE_MAX_MEMBERS];
    DoubleDouble series_feed[TREE_MAX_EDGES];
    double series_step[TREE_MAX_EDGES];
    double series_power[TREE_MAX_EDGES];
    DoubleDouble series[TREE_MAX_MEMBERS][TREE_SERIES_TERMS];
    // Per evaluation: exp(-rate * t) and rate * t in double, and where needed
    // exp(-rate * t) in double-double (valid where the stamp equals
    // evaluation).
    uint32_t evaluation;
    // Rates 0 .. live_rate_count - 1 have an exponential above 0 at this
    // evaluation's time; the rest have underflowed.
    int live_rate_count;
    // Rates 0 .. slow_rate_count - 1 have rate * t below ln 2, rates
    // 0 .. series_slow_count - 1 below the split series' bound.
    int slow_rate_count;
    int series_slow_count;
    // The split series' slots: (factor, weight) of slot s at 2s and 2s + 1,
    // the factor the remainder in the slow rates' t^0 slots, and the weight
    // times |c| bounding a term's rounding over EPSILON. Formed once in the
    // evaluation numbered series_evaluation. Per member its scaled moments
    // for the slow rates of moments_slow_count (-1: none).
    alignas(16) double slot_series[2 * TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1)];
    uint32_t series_evaluation;
    int moments_slow_count[TREE_MAX_MEMBERS];
    int moments_exponent[TREE_MAX_MEMBERS];
    double moments[TREE_MAX_MEMBERS][SPLIT_SERIES_ORDER];
    double moments_error[TREE_MAX_MEMBERS][SPLIT_SERIES_ORDER];
    // The moments after a member's terms, formed on first use and kept for
    // the tree's life at the places asked for, so that a grid whose slow
    // rates change at every point reads them instead of summing them again:
    // member i's run has room from prefix_first[i] in prefixes (-1: not yet
    // given room, -2: no room left), one place per term; prefix_formed[i] of
    // its terms are formed, the first prefix_valid[i] of those stayed clear
    // of the subnormal range in the member's scale (TreeShape::prefix_exponent)
    // (beyond, the moments are formed in the slow rates' own scale as
    // before), and prefix_kept tells which places hold their moments (the
    // last one formed always does).
    int prefix_first[TREE_MAX_MEMBERS];
    int prefix_formed[TREE_MAX_MEMBERS];
    int prefix_valid[TREE_MAX_MEMBERS];
    int prefixes_used;
    bool prefix_kept[TREE_MOMENT_PREFIXES];
    MomentPrefix prefixes[TREE_MOMENT_PREFIXES];
    MomentPrefix prefix_scratch;
    double exp_rate[TREE_MAX_MEMBERS];
    double rate_time[TREE_MAX_MEMBERS];
    // Per evaluation and slot (see term_slot): t^k exp(-rate t), and that
    // times rate t; both 0 where the exponential has underflowed.
    double slot_factor[TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1)];
    double slot_factor_x[TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1)];
    // Per slot, a weight that times |c| bounds a term's own rounding; and
    // for the split sum (factor, weight) of slot s at 2s and 2s + 1, the
    // factor exp(-rate t) - 1 in the slow rates' t^0 slots.
    double slot_factor_weight[TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1)];
    alignas(16) double slot_split[2 * TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1)];
    DoubleDouble exp_rate_dd[TREE_MAX_MEMBERS];
    uint32_t exp_dd_stamp[TREE_MAX_MEMBERS];
    // The Taylor remainder of exp(-rate * t) after remainder_order terms and
    // its rounding bound, valid where its stamp equals evaluation: members
    // in a row mostly share the order, so each is formed once per rate.
    double remainder_value[TREE_MAX_MEMBERS];
    double remainder_error[TREE_MAX_MEMBERS];
    int remainder_order[TREE_MAX_MEMBERS];
    uint32_t remainder_stamp[TREE_MAX_MEMBERS];
    // The first taylor_steps[r] Taylor terms of exp(-rate * t): the last
    // term's product, and the sum and magnitude of those before it, valid
    // where the stamp equals evaluation.
    int taylor_steps[TREE_MAX_MEMBERS];
    double taylor_term[TREE_MAX_MEMBERS];
    double taylor_polynomial[TREE_MAX_MEMBERS];
    double taylor_magnitude[TREE_MAX_MEMBERS];
    uint32_t taylor_stamp[TREE_MAX_MEMBERS];
    // Per evaluation, the members that the split sum does not settle, in
    // order, and for each the split sum's value, its error estimate and the
    // least error the double-double sum could reach.
    double split_value[TREE_MAX_MEMBERS];
    double split_error[TREE_MAX_MEMBERS];
    double split_double_double_floor[TREE_MAX_MEMBERS];
    int unsettled[TREE_MAX_MEMBERS];
    // exp(-rate * t) - 1 per evaluation.
    double expm1_rate[TREE_MAX_MEMBERS];
};

// Scratch of prepare_tree: the graph's search and the coefficients of the
// member being solved. Means nothing after the preparation.
struct TreeScratch {
    int member_hash[TREE_MEMBER_HASH]; // member index by hashed row, -1 empty
    uint64_t ready[(TREE_MAX_MEMBERS + 63) / 64];
    int edge_from[TREE_MAX_EDGES];
    int edge_to[TREE_MAX_EDGES];
    double edge_fraction[TREE_MAX_EDGES];
    int order[TREE_MAX_MEMBERS];
    int out_start[TREE_MAX_MEMBERS + 1];
    int out_to[TREE_MAX_EDGES];
    int position[TREE_MAX_MEMBERS];
    int pending[TREE_MAX_MEMBERS];
    int depth[TREE_MAX_MEMBERS];
    double completeness[TREE_MAX_MEMBERS];
    bool slot_in_use[TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1)]; // the slots some term has
    // The coefficients of the member in hand, one entry per (rate, power) in
    // order of first touch: first the summed sources, then the solution.
    // entry_index[r][k] is valid where entry_stamp[r][k] is the member.
    int entry_count;
    int entry_stamp[TREE_MAX_MEMBERS][TREE_MAX_POWER + 1];
    int entry_index[TREE_MAX_MEMBERS][TREE_MAX_POWER + 1];
    int rate_top[TREE_MAX_MEMBERS]; // highest power among a rate's entries
    int16_t entry_rate[TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1)];
    int8_t entry_power[TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1)];
    bool entry_filled[TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1)];
    // The entries by rate and power: their order and (rate, power) keys.
    int16_t entry_order[TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1)];
    int entry_key[TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1)];
    DoubleDouble entry_value[TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1)];
    double entry_error[TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1)];
};

// The narrow index types of the terms hold every slot and offset.
static_assert(2 * TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1) <= INT16_MAX);
static_assert(TREE_MAX_MEMBERS * (TREE_MAX_POWER + 1) <= UINT16_MAX);

// Times evaluated side by side by evaluate_tree_times, and the slots
// (rate_count * (max_power + 1)) a tree may have for it; a larger tree is
// evaluated one time after another.
inline constexpr int TIME_LANES = 4;
inline constexpr int TIME_LANE_SLOTS = 1024;

// evaluate_tree_times's scratch for TIME_LANES times at once: each time's
// rate factors (to evaluate its unsettled cells after the others) and the
// split sum's slots of all times side by side, so that one pass over a
// member's terms sums every time. Means nothing between calls.
struct TimeLanes {
    // Slot s: its factor at each time at [8s + lane], its weight at
    // [8s + 4 + lane] (twice the term's split index, times 4).
    alignas(16) double split[2 * TIME_LANES * TIME_LANE_SLOTS];
    // Slot s's factor t^k exp(-rate t) at [4s + lane].
    alignas(16) double factor[TIME_LANES * TIME_LANE_SLOTS];
    double exp_rate[TIME_LANES][TREE_MAX_MEMBERS];
    double rate_time[TIME_LANES][TREE_MAX_MEMBERS];
    DoubleDouble power_of_t[TIME_LANES][TREE_MAX_POWER + 1];
    int slow_rate_count[TIME_LANES];
    int live_rate_count[TIME_LANES];
    // Per time, the members the split sum leaves unsettled and its cells.
    int unsettled_count[TIME_LANES];
    int unsettled[TIME_LANES][TREE_MAX_MEMBERS];
    double split_value[TIME_LANES][TREE_MAX_MEMBERS];
    double split_error[TIME_LANES][TREE_MAX_MEMBERS];
    double split_double_double_floor[TIME_LANES][TREE_MAX_MEMBERS];
};

// Everything one tree needs, filled by prepare_tree and read (and the
// caches written) by evaluate_tree. The fields are the core's own; callers
// use the functions of decay_tree.h. The preparation's scratch and the
// lanes of several times share their room: each is written before it is
// read, the one by prepare_tree, the other by each evaluate_tree_times.
struct TreeWorkspace {
    TreeShape shape;
    TreeCaches caches;
    union {
        TreeScratch scratch;
        TimeLanes lanes;
    };
};
static_assert(sizeof(TimeLanes) <= sizeof(TreeScratch));

} // namespace rpcalc::decay
