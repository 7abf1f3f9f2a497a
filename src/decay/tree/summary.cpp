// What the evaluation reads of the coefficients, formed once per tree: the
// split sum's prefix sums, the offsets of each member's rates, the terms'
// slots in the per-time tables.
#include "decay/tree/steps.h"

#include <algorithm>
#include <cstring>

namespace rpcalc::decay::tree {

namespace {

// offset[from .. to - 1] = value, four entries to a store.
void fill_offsets(uint16_t *offset, int from, int to, uint16_t value) {
    const uint64_t four = value * uint64_t{0x0001000100010001};
    int r = from;
    for (; r + 4 <= to; r += 4)
        std::memcpy(offset + r, &four, sizeof four);
    for (; r < to; ++r)
        offset[r] = value;
}

// One member's running sums in summarise_terms: the member, its first,
// next and end term, the sums up to the term before, and the first rate
// without an offset yet.
struct TermChain {
    int member;
    int first;
    int q;
    int last;
    int rate;
    DoubleDouble sum;
    double magnitude;
    double error;
};

// Per term, the sum of the constant coefficients (those of t^0) of its
// member's terms up to and including it, in double-double rounded to a
// double, and a bound of that value's error against the sum of the stored
// double-double coefficients: the split sum's constants. And per member and
// rate r, the first of its terms whose rate is r or later (as an offset from
// its first term): the sums' ends for the slow and the live rates of each
// evaluation.
//
// Each member's sums are one chain of additions in term order; two members
// are summed at a time, a step of each in turn (a lane takes the next member
// when its own ends), so that the chains overlap with each other and with
// the offsets.
void summarise_terms(TreeWorkspace &ws) {
    int next = 0;
    // Ends chain c's member (the offsets after its last term) and takes the
    // next member with terms; false when none is left.
    const auto refill = [&ws, &next](TermChain &c) {
        for (;;) {
            if (c.member >= 0) {
                fill_offsets(ws.shape.term_offset[c.member], c.rate, ws.shape.rate_count + 1,
                             static_cast<uint16_t>(c.last - c.first));
            }
            if (next == ws.shape.member_count) {
                c.member = -1;
                return false;
            }
            const int first = ws.shape.term_start[next];
            c = {next, first, first, ws.shape.term_start[next + 1], 0, dd::from(0.0), 0.0, 0.0};
            ++next;
            if (c.q < c.last) return true;
        }
    };
    // One term of chain c; false when c has ended and no member is left.
    const auto step = [&ws, &refill](TermChain &c) {
        if (c.q == c.last && !refill(c)) return false;
        const int q = c.q++;
        if (ws.shape.term_power[q] == 0) {
            c.sum = dd::add(c.sum, ws.shape.term_coefficient_dd[q]);
            c.magnitude += std::fabs(ws.shape.term_coefficient[q]);
        }
        ws.shape.term_signed_magnitude[2 * q] = ws.shape.term_coefficient[q];
        ws.shape.term_signed_magnitude[2 * q + 1] = std::fabs(ws.shape.term_coefficient[q]);
        ws.shape.term_prefix[q] = c.sum.hi;
        ws.shape.term_prefix_error[q] = std::fabs(c.sum.lo) + DD_EPSILON * c.magnitude;
        c.error += ws.shape.term_error[q];
        ws.shape.term_error_prefix[q] = c.error;
        // Terms are in order of rate: the run up to this one's rate.
        const int rate = ws.shape.term_rate[q] + 1;
        if (rate > c.rate) {
            fill_offsets(ws.shape.term_offset[c.member], c.rate, rate,
                         static_cast<uint16_t>(q - c.first));
            c.rate = rate;
        }
        return true;
    };
    // Lanes start without a member.
    TermChain c0{-1, 0, 0, 0, 0, dd::from(0.0), 0.0, 0.0}, c1 = c0;
    for (bool running = true; running;) {
        // Every lane steps, whether or not those before it have ended.
        running = step(c0);
        if constexpr (FAST_PATHS) running = step(c1) || running;
    }
}

// The slots of powers of t above 0 that some term has, in ascending order.
void list_confluent_slots(TreeWorkspace &ws) {
    ws.shape.confluent_slot_count = 0;
    if (ws.shape.max_power == 0) return;
    const int slots = (ws.shape.max_power + 1) * ws.shape.rate_count;
    std::fill(ws.scratch.slot_in_use, ws.scratch.slot_in_use + slots, false);
    for (int q = 0; q < ws.shape.term_start[ws.shape.member_count]; ++q)
        ws.scratch.slot_in_use[ws.shape.term_slot[q]] = true;
    for (int slot = ws.shape.rate_count; slot < slots; ++slot) {
        if (ws.scratch.slot_in_use[slot])
            ws.shape.confluent_slot[ws.shape.confluent_slot_count++] = slot;
    }
}

} // namespace

void summarise_tree(TreeWorkspace &ws) {
    summarise_terms(ws);
    for (int q = 0; q < ws.shape.term_start[ws.shape.member_count]; ++q) {
        ws.shape.term_slot[q] = static_cast<int16_t>(ws.shape.term_power[q] * ws.shape.rate_count +
                                                     ws.shape.term_rate[q]);
        ws.shape.term_split_index[q] = static_cast<int16_t>(2 * ws.shape.term_slot[q]);
    }
    list_confluent_slots(ws);
}

} // namespace rpcalc::decay::tree
