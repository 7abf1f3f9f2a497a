// The split series' moments: per member the double-double sums of
// c (mu 2^-E)^l over its slow terms, kept for the tree's life where room
// allows.
#include "decay/tree/forms.h"

#include <algorithm>
#include <cmath>

namespace rpcalc::decay::tree {

namespace {

// Magnitudes from here down would leave the low parts of the moments
// subnormal.
constexpr double SMALLEST_PART = 0x1p-850;
constexpr double SMALLEST_ERROR = 0x1p-1000;
// A member's running moments are kept at least every this many terms.
constexpr int PREFIX_KEPT_EVERY = 4;

// One term's share of the moments in the scale 2^-E (2^E above its rate: the
// scaled rate is at most 1): c (mu 2^-E)^l in double-double and its error
// bound, for l < SPLIT_SERIES_ORDER. Not in range where a power or its error
// falls into or near the subnormal range (or underflows to 0): there products
// no longer round relative to themselves. Confluent terms have no share.
struct TermPowers {
    double power_hi[SPLIT_SERIES_ORDER];
    double power_lo[SPLIT_SERIES_ORDER];
    double error[SPLIT_SERIES_ORDER];
    bool in_range;
    bool confluent;
};

// The powers of one term in doubles, dd::split scaling where it must.
void form_single_powers(const TreeWorkspace &ws, int q, double scale, TermPowers &t) {
    t.confluent = ws.shape.term_power[q] != 0;
    t.in_range = true;
    const double rate = ws.shape.rate[ws.shape.term_rate[q]] * scale;
    double error = ws.shape.term_error[q];
    // The rate's split once for all its products (a scaled rate is at most
    // 1).
    const dd::SplitDouble rate_split = dd::split(rate);
    DoubleDouble power = ws.shape.term_coefficient_dd[q];
    // Exact zeros (a zero coefficient, or the powers of a stable member's
    // rate 0) are zeros in every scale.
    const bool zero = power.hi == 0.0 || ws.shape.rate[ws.shape.term_rate[q]] == 0.0;
    for (int l = 0; l < SPLIT_SERIES_ORDER; ++l) {
        t.error[l] = error;
        t.power_hi[l] = power.hi;
        t.power_lo[l] = power.lo;
        const double hi = power.hi;
        if ((error != 0.0 && error < SMALLEST_ERROR) ||
            (hi == 0.0 ? !zero : std::fabs(hi) < SMALLEST_PART))
            t.in_range = false;
        error *= rate;
        power = dd::mul(power, rate_split);
    }
}

// Adds one term's powers to the running moments m. Checked, it returns false
// where the term's powers or a moment left the normal range (the moments are
// then not formed in this scale); unchecked, it adds whatever the range.
// Adds orders l and l + 1 of one term's powers to the running moments m
// (dd::pair_sloppy_add: its error stays within 2u^2 of the magnitudes
// added, which the moments' bound counts). Returns the lanes whose moment
// left the normal range: neither 0 nor at least SMALLEST_PART in size.
PairBits add_orders(MomentPrefix &m, int l, Pair error, const PairDoubleDouble &power) {
    store_pair(m.coefficient_error + l, load_pair(m.coefficient_error + l) + error);
    const PairDoubleDouble moment = {load_pair(m.moment_hi + l), load_pair(m.moment_lo + l)};
    const PairDoubleDouble sum = dd::pair_sloppy_add(moment, power);
    store_pair(m.moment_hi + l, sum.hi);
    store_pair(m.moment_lo + l, sum.lo);
    store_pair(m.magnitude + l, load_pair(m.magnitude + l) + pair_abs(power.hi));
    return (sum.hi != pair_of(0.0)) & ~(pair_abs(sum.hi) >= pair_of(SMALLEST_PART));
}

bool add_term_powers(const TermPowers &t, bool checked, MomentPrefix &m) {
    if (t.confluent) return true;
    if (checked && !t.in_range) return false;
    ++m.added;
    // Two orders at a time in the lanes of Pairs.
    static_assert(SPLIT_SERIES_ORDER % 2 == 0);
    PairBits out = {0, 0};
    for (int l = 0; l < SPLIT_SERIES_ORDER; l += 2)
        out |= add_orders(m, l, load_pair(t.error + l),
                          {load_pair(t.power_hi + l), load_pair(t.power_lo + l)});
    return !checked || (out[0] | out[1]) == 0;
}

// Terms whose powers are formed together, in MOMENT_CHAINS independent
// chains of products of two terms each (the chains overlap).
constexpr int MOMENT_CHAINS = 2;
constexpr int MOMENT_BLOCK = 2 * MOMENT_CHAINS;

// The powers of a block of terms (TermPowers, lane b of chain j's Pairs
// term 2 j + b's) for coefficients well within dd::split's limit (the
// powers only shrink: a scaled rate is at most 1), formed order by order:
// each lane the same products in the same order as form_single_powers.
// Where some power or its error left the normal range, the lane of
// out_of_range is set.
struct BlockPowers {
    Pair hi[SPLIT_SERIES_ORDER][MOMENT_CHAINS];
    Pair lo[SPLIT_SERIES_ORDER][MOMENT_CHAINS];
    Pair error[SPLIT_SERIES_ORDER][MOMENT_CHAINS];
    PairBits out_of_range[MOMENT_CHAINS];
};

// The first J chains of a block (J = 1 where two terms are left).
template <int J>
void form_block_powers(const TreeWorkspace &ws, const int *q, double scale, BlockPowers &p) {
    const Pair zero = pair_of(0.0);
    PairSplit rate[J];
    Pair error[J];
    PairDoubleDouble power[J];
    PairBits zeros[J];
    for (int j = 0; j < J; ++j) {
        const int q0 = q[2 * j], q1 = q[2 * j + 1];
        const Pair unscaled = {ws.shape.rate[ws.shape.term_rate[q0]],
                               ws.shape.rate[ws.shape.term_rate[q1]]};
        error[j] = Pair{ws.shape.term_error[q0], ws.shape.term_error[q1]};
        power[j] = {Pair{ws.shape.term_coefficient_dd[q0].hi, ws.shape.term_coefficient_dd[q1].hi},
                    Pair{ws.shape.term_coefficient_dd[q0].lo, ws.shape.term_coefficient_dd[q1].lo}};
        // Exact zeros (a zero coefficient, or the powers of a stable
        // member's rate 0) are zeros in every scale.
        zeros[j] = (power[j].hi == zero) | (unscaled == zero);
        // The rates' split once for all their products.
        rate[j] = dd::pair_split(unscaled * pair_of(scale));
    }
    for (int l = 0; l < SPLIT_SERIES_ORDER; ++l) {
        for (int j = 0; j < J; ++j) {
            p.error[l][j] = error[j];
            p.hi[l][j] = power[j].hi;
            p.lo[l][j] = power[j].lo;
            error[j] *= rate[j].value;
            power[j] = dd::pair_mul(power[j], rate[j]);
        }
    }
    // The range tests of form_single_powers. The powers shrink (each
    // product by at most 1 + 2^-51 up: a scaled rate is at most 1) and so do
    // the errors: where the last power is at least twice SMALLEST_PART and
    // the last error at least SMALLEST_ERROR (or every error 0), no order is
    // out of range. Else each order is tested, as lane masks or-ed over the
    // orders: a zero power is out of range unless an exact zero.
    constexpr int LAST = SPLIT_SERIES_ORDER - 1;
    for (int j = 0; j < J; ++j) {
        const PairBits clear =
            (pair_abs(p.hi[LAST][j]) >= pair_of(2.0 * SMALLEST_PART)) &
            ((p.error[LAST][j] >= pair_of(SMALLEST_ERROR)) | (p.error[0][j] == zero));
        if ((clear[0] & clear[1]) != 0) {
            p.out_of_range[j] = PairBits{0, 0};
            continue;
        }
        PairBits out = {0, 0};
        for (int l = 0; l < SPLIT_SERIES_ORDER; ++l) {
            const Pair e = p.error[l][j];
            const Pair h = p.hi[l][j];
            out |= ((e != zero) & (e < pair_of(SMALLEST_ERROR))) |
                   ((pair_abs(h) < pair_of(SMALLEST_PART)) & ~((h == zero) & zeros[j]));
        }
        p.out_of_range[j] = out;
    }
}

// add_term_powers for term 2 j + b of a block, of power `power`: its
// orders l and l + 1 gathered into the lanes of one Pair, then the same
// operations.
bool add_block_term(const BlockPowers &p, int j, int b, int power, bool checked, MomentPrefix &m) {
    if (power != 0) return true;
    if (checked && p.out_of_range[j][b] != 0) return false;
    ++m.added;
    PairBits out = {0, 0};
    for (int l = 0; l < SPLIT_SERIES_ORDER; l += 2)
        out |= add_orders(
            m, l, Pair{p.error[l][j][b], p.error[l + 1][j][b]},
            {Pair{p.hi[l][j][b], p.hi[l + 1][j][b]}, Pair{p.lo[l][j][b], p.lo[l + 1][j][b]}});
    return !checked || (out[0] | out[1]) == 0;
}

void clear_moments(MomentPrefix &m) {
    for (int l = 0; l < SPLIT_SERIES_ORDER; ++l) {
        m.moment_hi[l] = 0.0;
        m.moment_lo[l] = 0.0;
        m.magnitude[l] = 0.0;
        m.coefficient_error[l] = 0.0;
    }
    m.added = 0;
}

// Adds terms q .. end - 1 to the running moments m, a block at a time
// where the block's coefficients allow (the last terms repeated to fill the
// last block), else one by one (and then scaled as dd::split scales them).
// Checked, it stops at the first term after which they left the normal
// range and returns that term; else (and unchecked) it returns end.
int add_terms(const TreeWorkspace &ws, int q, int end, double scale, bool checked,
              MomentPrefix &m) {
    constexpr double PAIR_LIMIT = 0.5 * dd::SPLIT_LIMIT;
    while (q < end) {
        int block[MOMENT_BLOCK];
        bool pairs = FAST_PATHS;
        for (int b = 0; b < MOMENT_BLOCK; ++b) {
            block[b] = std::min(q + b, end - 1);
            pairs = pairs && std::fabs(ws.shape.term_coefficient_dd[block[b]].hi) <= PAIR_LIMIT;
        }
        if (!pairs) {
            TermPowers t;
            form_single_powers(ws, q, scale, t);
            if (!add_term_powers(t, checked, m)) return q;
            ++q;
            continue;
        }
        BlockPowers p;
        const int count = std::min(MOMENT_BLOCK, end - q);
        if (count <= 2)
            form_block_powers<1>(ws, block, scale, p);
        else
            form_block_powers<MOMENT_CHAINS>(ws, block, scale, p);
        for (int b = 0; b < count; ++b) {
            if (!add_block_term(p, b / 2, b % 2, ws.shape.term_power[q + b], checked, m))
                return q + b;
        }
        q += count;
    }
    return end;
}

// The running moments of member i after its terms before term `end`, in the
// member's scale, or nullptr where they left the normal range on the way.
// A member's run is formed as far as asked and kept at the places asked for
// (always at its last): a place not kept is summed on from the kept one
// before it, with the same operations in the same order, and so to the same
// values. A member without room sums its terms afresh each time.
const MomentPrefix *moments_before(TreeWorkspace &ws, int i, int end) {
    const int first = ws.shape.term_start[i];
    const int count = end - first;
    const double scale = power_of_two(-ws.shape.prefix_exponent[i]);
    if (ws.caches.prefix_first[i] == -1) {
        const int terms = ws.shape.term_start[i + 1] - first;
        if (FAST_PATHS && ws.caches.prefixes_used + terms <= TREE_MOMENT_PREFIXES) {
            ws.caches.prefix_first[i] = ws.caches.prefixes_used;
            std::fill(ws.caches.prefix_kept + ws.caches.prefixes_used,
                      ws.caches.prefix_kept + ws.caches.prefixes_used + terms, false);
            ws.caches.prefixes_used += terms;
        } else {
            ws.caches.prefix_first[i] = -2;
        }
    }
    if (ws.caches.prefix_first[i] == -2) {
        MomentPrefix &m = ws.caches.prefix_scratch;
        clear_moments(m);
        return add_terms(ws, first, end, scale, true, m) == end ? &m : nullptr;
    }
    MomentPrefix *run = ws.caches.prefixes + ws.caches.prefix_first[i];
    bool *kept = ws.caches.prefix_kept + ws.caches.prefix_first[i];
    const int formed = ws.caches.prefix_formed[i];
    if (count <= ws.caches.prefix_valid[i] && kept[count - 1]) return run + (count - 1);
    // Past a place where the moments left the normal range, none is valid.
    if (count > ws.caches.prefix_valid[i] && ws.caches.prefix_valid[i] < formed) return nullptr;
    int from = std::min(count, formed) - 1;
    while (from >= 0 && !kept[from])
        --from;
    MomentPrefix m;
    if (from < 0)
        clear_moments(m);
    else
        m = run[from];
    // Places past those formed are kept every PREFIX_KEPT_EVERY terms on the
    // way, so that a later ask below sums few terms.
    for (int at = from + 1; at < count;) {
        const int to =
            at < formed ? count : std::min(count, (at / PREFIX_KEPT_EVERY + 1) * PREFIX_KEPT_EVERY);
        const int stop = add_terms(ws, first + at, first + to, scale, true, m);
        if (stop < first + to) {
            ws.caches.prefix_formed[i] = stop - first + 1;
            ws.caches.prefix_valid[i] = stop - first;
            return nullptr;
        }
        at = to;
        run[at - 1] = m;
        kept[at - 1] = true;
        if (at > ws.caches.prefix_formed[i]) {
            ws.caches.prefix_formed[i] = at;
            ws.caches.prefix_valid[i] = at;
        }
    }
    return run + (count - 1);
}

} // namespace

// The member's moments over its slow terms, scaled by 2^-e with 2^e at
// least the fastest slow rate, kept until the slow rates change. They are
// read from the member's running moments, rescaled by powers of two (exact),
// or, where those left the normal range, summed in the slow rates' scale.
void split_series_moments(TreeWorkspace &ws, int i) {
    const int slow = ws.caches.series_slow_count;
    if (ws.caches.moments_slow_count[i] == slow) return;
    ws.caches.moments_slow_count[i] = slow;
    const int first = ws.shape.term_start[i];
    const int last = ws.shape.term_start[i + 1];
    // Terms are in ascending order of rate: the slow ones lead, the last of
    // them is the fastest.
    const int end = first + ws.shape.term_offset[i][slow];
    const double fastest = end > first ? ws.shape.rate[ws.shape.term_rate[end - 1]] : 0.0;
    // Without a radioactive slow rate the split series is the plain sum.
    if (fastest == 0.0) {
        ws.caches.moments_exponent[i] = NO_MOMENTS;
        return;
    }
    const int exponent = exponent_of(fastest);
    ws.caches.moments_exponent[i] = exponent;
    // Where every term is slow and none confluent, the first m moments (m
    // the fewest branches from the parent) are the member's vanishing
    // derivatives at t = 0: exactly 0, but for the coefficients' own error,
    // and are not taken.
    bool all_slow = end == last;
    for (int q = first; q < last && all_slow; ++q)
        all_slow = ws.shape.term_power[q] == 0;
    const int vanishing = all_slow ? std::min(ws.shape.vanishing_order[i], SPLIT_SERIES_ORDER) : 0;
    // From the member's scale to this one's: 2^(shift l) for order l.
    int shift = ws.shape.prefix_exponent[i] - exponent;
    const MomentPrefix *m =
        shift * (SPLIT_SERIES_ORDER - 1) <= 1000 ? moments_before(ws, i, end) : nullptr;
    if (m == nullptr) {
        MomentPrefix &own = ws.caches.prefix_scratch;
        clear_moments(own);
        add_terms(ws, first, end, power_of_two(-exponent), false, own);
        m = &own;
        shift = 0;
    }
    double factor = 1.0;
    const double step = power_of_two(shift);
    for (int l = 0; l < SPLIT_SERIES_ORDER; ++l) {
        const double error = m->coefficient_error[l] * factor;
        if (l < vanishing) {
            ws.caches.moments[i][l] = 0.0;
            ws.caches.moments_error[i][l] = error;
        } else {
            ws.caches.moments[i][l] = m->moment_hi[l] * factor;
            // The products' rounding (l of them) and the sums' (one per
            // term, each within 2^-104 of the magnitudes so far), the
            // coefficients' own error, and the rounding to a double.
            ws.caches.moments_error[i][l] =
                DD_EPSILON * (l + 2.0 + m->added) * (m->magnitude[l] * factor) + error +
                std::fabs(m->moment_lo[l] * factor);
        }
        factor *= step;
    }
}

void reset_moments(TreeWorkspace &ws) {
    for (int i = 0; i < ws.shape.member_count; ++i) {
        ws.caches.moments_slow_count[i] = -1;
        ws.caches.prefix_first[i] = -1;
        ws.caches.prefix_formed[i] = 0;
        ws.caches.prefix_valid[i] = 0;
        // The member's fastest rate is its last term's.
        const int last = ws.shape.term_start[i + 1];
        ws.shape.prefix_exponent[i] = 0;
        if (last > ws.shape.term_start[i])
            ws.shape.prefix_exponent[i] = exponent_of(ws.shape.rate[ws.shape.term_rate[last - 1]]);
    }
    ws.caches.prefixes_used = 0;
}

} // namespace rpcalc::decay::tree
