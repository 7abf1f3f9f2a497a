// evaluate_tree_times: evaluate_tree at several times, TIME_LANES of them
// side by side. Each time's rate factors and slots are formed as
// evaluate_tree forms them; the split sums of all the times then go through
// each member's terms in one pass, each time's sums in its own lane (the
// same operations in the same order as evaluate_tree's, so the same values),
// which spreads the latency of the sums' chains of additions over the
// times. The cells that the split sum leaves go through the cascade one
// time after another, each with its own time's factors put back.
#include "decay/decay_tree.h"
#include "decay/tree/evaluation.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace rpcalc::decay {

namespace tree {
namespace {

static_assert(TIME_LANES == 4, "the split sums below take the lanes as two Pairs");

// Whether the lanes serve the tree: its slots fit their tables, and its
// members have four terms each on average (with fewer, forming the lanes'
// tables costs more than the shared passes over the terms save: a tree of
// 7 members and 19 terms takes 9 % longer in lanes, one of 13 members and
// 79 terms 7 % less).
bool fits_lanes(const TreeWorkspace &ws) {
    const int members = ws.shape.member_count;
    return ws.shape.rate_count * (ws.shape.max_power + 1) <= TIME_LANE_SLOTS &&
           ws.shape.term_start[members] >= 4 * members;
}

// Forms the rate factors and slots of time t_s (above 0) as evaluate_tree
// does and keeps them as lane `lane`: the rate factors to be put back, the
// split sum's slots side by side with the other lanes'.
void form_lane(TreeWorkspace &ws, int lane, double t_s) {
    // The last lane's rate factors are the evaluation's own (the cascade's
    // first lane, which needs nothing put back); the others' go to the
    // lanes. The caches' exp(-mu t) - 1 serves every lane: only the split
    // slots read it.
    const bool last = lane == TIME_LANES - 1;
    const RateFactors f{last ? ws.caches.exp_rate : ws.lanes.exp_rate[lane], ws.caches.expm1_rate,
                        last ? ws.caches.rate_time : ws.lanes.rate_time[lane]};
    form_rate_factors(ws, t_s, f);
    form_slots(ws, t_s, f, ws.lanes.power_of_t[lane]);
    const int rates = ws.shape.rate_count;
    const int live = ws.caches.live_rate_count;
    ws.lanes.slow_rate_count[lane] = ws.caches.slow_rate_count;
    ws.lanes.live_rate_count[lane] = live;
    // Only the slots that the split sums read: those of live rates.
    const auto keep = [&ws, lane](int slot) {
        ws.lanes.split[8 * slot + lane] = ws.caches.slot_split[2 * slot];
        ws.lanes.split[8 * slot + 4 + lane] = ws.caches.slot_split[2 * slot + 1];
        ws.lanes.factor[4 * slot + lane] = ws.caches.slot_factor[slot];
    };
    for (int r = 0; r < live; ++r)
        keep(r);
    for (int c = 0; c < ws.shape.confluent_slot_count; ++c) {
        const int slot = ws.shape.confluent_slot[c];
        if (slot % rates < live) keep(slot);
    }
}

// Puts lane `lane`'s time (not the last one's) back as the evaluation's
// own, as much of it as the cascade reads (the rate factors, the factor
// slots, the powers of t).
void restore_lane(TreeWorkspace &ws, int lane, double t_s) {
    const int rates = ws.shape.rate_count;
    std::memcpy(ws.caches.exp_rate, ws.lanes.exp_rate[lane], rates * sizeof(double));
    std::memcpy(ws.caches.rate_time, ws.lanes.rate_time[lane], rates * sizeof(double));
    ws.caches.slow_rate_count = ws.lanes.slow_rate_count[lane];
    ws.caches.live_rate_count = ws.lanes.live_rate_count[lane];
    const RateFactors own{ws.caches.exp_rate, ws.caches.expm1_rate, ws.caches.rate_time};
    form_factor_slots(ws, t_s, own, ws.lanes.power_of_t[lane]);
}

// The running sums of one time's split sum.
struct SplitSums {
    double sum;
    double weighted;
    double partial;
    double factor_error;
};

// The running sums of the four lanes, lanes 0 and 1 in the first Pair of
// each, 2 and 3 in the second.
struct LaneSums {
    Pair sum[2];
    Pair weighted[2];
    Pair partial[2];
    Pair factor_error[2];

    SplitSums lane(int l) const {
        const int h = l / 2, side = l % 2;
        return {sum[h][side], weighted[h][side], partial[h][side], factor_error[h][side]};
    }
};

// The split sums of every lane over terms first .. end - 1, live in every
// lane: each lane the same operations as evaluate_split's.
template <bool CONFLUENT> LaneSums common_sums(const TreeWorkspace &ws, int first, int end) {
    const Pair zero = pair_of(0.0);
    LaneSums s{{zero, zero}, {zero, zero}, {zero, zero}, {zero, zero}};
    for (int q = first; q < end; ++q) {
        const Pair c = pair_of(ws.shape.term_signed_magnitude[2 * q]);
        const Pair magnitude = pair_of(ws.shape.term_signed_magnitude[2 * q + 1]);
        const double *slot = ws.lanes.split + 4 * ws.shape.term_split_index[q];
        s.sum[0] += c * load_aligned_pair(slot);
        s.sum[1] += c * load_aligned_pair(slot + 2);
        s.weighted[0] += magnitude * load_aligned_pair(slot + 4);
        s.weighted[1] += magnitude * load_aligned_pair(slot + 6);
        s.partial[0] += pair_abs(s.sum[0]);
        s.partial[1] += pair_abs(s.sum[1]);
        if constexpr (CONFLUENT) {
            const Pair error = pair_of(ws.shape.term_error[q]);
            const double *factor = ws.lanes.factor + 4 * ws.shape.term_slot[q];
            s.factor_error[0] += error * load_aligned_pair(factor);
            s.factor_error[1] += error * load_aligned_pair(factor + 2);
        }
    }
    return s;
}

// Lane l's split sums carried on over its own further live terms
// (from .. to - 1), as evaluate_split adds them.
template <bool CONFLUENT>
void add_lane_terms(const TreeWorkspace &ws, LaneSums &sums, int l, int from, int to) {
    SplitSums s = sums.lane(l);
    for (int q = from; q < to; ++q) {
        const double *slot = ws.lanes.split + 4 * ws.shape.term_split_index[q] + l;
        s.sum += ws.shape.term_signed_magnitude[2 * q] * slot[0];
        s.weighted += ws.shape.term_signed_magnitude[2 * q + 1] * slot[4];
        s.partial += std::fabs(s.sum);
        if constexpr (CONFLUENT)
            s.factor_error +=
                ws.shape.term_error[q] * ws.lanes.factor[4 * ws.shape.term_slot[q] + l];
    }
    const int h = l / 2, side = l % 2;
    sums.sum[h][side] = s.sum;
    sums.weighted[h][side] = s.weighted;
    sums.partial[h][side] = s.partial;
    sums.factor_error[h][side] = s.factor_error;
}

// finish_split and good_enough of the four cells of member i in the lanes,
// with the same operations, for the lanes with live terms and, without
// confluent terms, where the prefix of the coefficients' errors serves (as
// coefficient_error_of takes it). Writes the amount of every lane and
// returns the lanes whose cell meets the target as bits (lane l at 1 << l).
template <bool CONFLUENT>
int settle_in_lanes(const TreeWorkspace &ws, int i, const int *slow_end, const int *live_end,
                    const LaneSums &s, double *amounts, std::ptrdiff_t stride) {
    const int first = ws.shape.term_start[i];
    // Per lane, from the shape's prefix sums (as Pairs formed in registers).
    const auto lanes_of = [first](const double *prefixes, int end_0, int end_1) {
        return Pair{end_0 > first ? prefixes[end_0 - 1] : 0.0,
                    end_1 > first ? prefixes[end_1 - 1] : 0.0};
    };
    int settled = 0;
    for (int h = 0; h < 2; ++h) {
        const int slow_0 = slow_end[2 * h], slow_1 = slow_end[2 * h + 1];
        const int live_0 = live_end[2 * h], live_1 = live_end[2 * h + 1];
        const Pair lane_prefix = lanes_of(ws.shape.term_prefix, slow_0, slow_1);
        const Pair value = s.sum[h] + lane_prefix;
        const Pair rounding =
            s.partial[h] + pair_abs(value) + s.weighted[h] + pair_abs(lane_prefix);
        Pair coefficient_error = s.factor_error[h];
        PairBits taken = PairBits{-int64_t{live_0 > first}, -int64_t{live_1 > first}};
        if constexpr (!CONFLUENT) {
            const Pair lane_total = lanes_of(ws.shape.term_error_prefix, live_0, live_1);
            const Pair tolerable = pair_of(RELATIVE_TARGET) * pair_abs(value);
            // std::max(tolerable, ABSOLUTE_FLOOR), lane by lane.
            const PairBits below_floor = tolerable < pair_of(ABSOLUTE_FLOOR);
            const Pair larger = std::bit_cast<Pair>(
                (std::bit_cast<PairBits>(tolerable) & ~below_floor) |
                (std::bit_cast<PairBits>(pair_of(ABSOLUTE_FLOOR)) & below_floor));
            taken &= lane_total <= pair_of(0.01) * larger;
            coefficient_error = lane_total;
        }
        const Pair error = pair_of(EPSILON) * rounding +
                           lanes_of(ws.shape.term_prefix_error, slow_0, slow_1) + coefficient_error;
        const PairBits good = taken & ((error <= pair_of(RELATIVE_TARGET) * pair_abs(value)) |
                                       (error <= pair_of(ABSOLUTE_FLOOR)));
        // Every lane's amount is written; those of the lanes that are not
        // settled here are written again by the caller.
        const Pair amount =
            std::bit_cast<Pair>(std::bit_cast<PairBits>(value) & (value > pair_of(0.0)));
        amounts[2 * h * stride] = amount[0];
        amounts[(2 * h + 1) * stride] = amount[1];
        settled |= static_cast<int>((good[0] & 1) | (good[1] & 2)) << (2 * h);
    }
    return settled;
}

// Member i at every lane's time: the split sum in the lanes, and the cells
// it leaves noted per lane.
template <bool CONFLUENT>
void split_member(TreeWorkspace &ws, int i, double *atoms, std::ptrdiff_t stride) {
    const int first = ws.shape.term_start[i];
    const uint16_t *offset = ws.shape.term_offset[i];
    int slow_end[TIME_LANES], live_end[TIME_LANES];
    for (int l = 0; l < TIME_LANES; ++l) {
        slow_end[l] = first + offset[ws.lanes.slow_rate_count[l]];
        live_end[l] = first + offset[ws.lanes.live_rate_count[l]];
    }
    // A member whose exponentials have all underflowed holds exactly 0 (as
    // its sums would say, without them); mostly so at all four times.
    if (std::max(std::max(live_end[0], live_end[1]), std::max(live_end[2], live_end[3])) == first) {
        for (int l = 0; l < TIME_LANES; ++l)
            atoms[l * stride + i] = 0.0;
        return;
    }
    const int common_end =
        std::min(std::min(live_end[0], live_end[1]), std::min(live_end[2], live_end[3]));
    LaneSums sums = common_sums<CONFLUENT>(ws, first, common_end);
    for (int l = 0; l < TIME_LANES; ++l) {
        if (live_end[l] > common_end)
            add_lane_terms<CONFLUENT>(ws, sums, l, common_end, live_end[l]);
    }
    const int settled =
        settle_in_lanes<CONFLUENT>(ws, i, slow_end, live_end, sums, atoms + i, stride);
    if (settled == (1 << TIME_LANES) - 1) return;
    for (int l = 0; l < TIME_LANES; ++l) {
        if (settled & (1 << l)) continue;
        double &amount = atoms[l * stride + i];
        if (live_end[l] == first) {
            amount = 0.0;
            continue;
        }
        const SplitSums s = sums.lane(l);
        const Cell split =
            finish_split<CONFLUENT>(ws, i, slow_end[l], live_end[l], s.sum, s.weighted, s.partial,
                                    s.factor_error, ws.lanes.factor + l, TIME_LANES);
        if (good_enough(split)) {
            amount = split.value > 0.0 ? split.value : 0.0;
        } else if (std::fabs(split.value) + split.error <= ABSOLUTE_FLOOR) {
            amount = 0.0;
        } else {
            const int u = ws.lanes.unsettled_count[l]++;
            ws.lanes.unsettled[l][u] = i;
            ws.lanes.split_value[l][u] = split.value;
            ws.lanes.split_error[l][u] = split.error;
            ws.lanes.split_double_double_floor[l][u] = split.double_double_floor;
        }
    }
}

// evaluate_tree at the TIME_LANES times t_s (each above 0), member amounts
// of time p from atoms + p * stride.
void evaluate_lanes(TreeWorkspace &ws, const double *t_s, double *atoms, std::ptrdiff_t stride) {
    for (int l = 0; l < TIME_LANES; ++l) {
        form_lane(ws, l, t_s[l]);
        ws.lanes.unsettled_count[l] = 0;
    }
    for (int i = 0; i < ws.shape.member_count; ++i) {
        if (ws.shape.member_power[i] != 0)
            split_member<true>(ws, i, atoms, stride);
        else
            split_member<false>(ws, i, atoms, stride);
    }
    // The last lane formed first: its time is still the evaluation's own.
    for (int l = TIME_LANES - 1; l >= 0; --l) {
        if (ws.lanes.unsettled_count[l] == 0) continue;
        start_evaluation(ws);
        if (l < TIME_LANES - 1) restore_lane(ws, l, t_s[l]);
        for (int u = 0; u < ws.lanes.unsettled_count[l]; ++u) {
            const Cell split{ws.lanes.split_value[l][u], ws.lanes.split_error[l][u],
                             ws.lanes.split_double_double_floor[l][u]};
            const int i = ws.lanes.unsettled[l][u];
            atoms[l * stride + i] = settle(ws, i, t_s[l], split, ws.lanes.power_of_t[l]);
        }
    }
}

} // namespace
} // namespace tree

using namespace tree;

void evaluate_tree_times(TreeWorkspace &ws, const double *t_s, int count,
                         double *atoms_per_parent_atom, std::ptrdiff_t stride) {
    int p = 0;
    if (FAST_PATHS && fits_lanes(ws)) {
        for (; p + TIME_LANES <= count; p += TIME_LANES) {
            const double *t = t_s + p;
            double *atoms = atoms_per_parent_atom + p * stride;
            // Time 0 has its own exact amounts.
            if (std::min(std::min(t[0], t[1]), std::min(t[2], t[3])) > 0.0) {
                evaluate_lanes(ws, t, atoms, stride);
            } else {
                for (int lane = 0; lane < TIME_LANES; ++lane)
                    evaluate_tree(ws, t[lane], atoms + lane * stride);
            }
        }
    }
    for (; p < count; ++p)
        evaluate_tree(ws, t_s[p], atoms_per_parent_atom + p * stride);
}

} // namespace rpcalc::decay
