#include "decay/decay_tree.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "decay/double_double.h"
#include "decay/double_double_pair.h"

namespace rpcalc::decay {

namespace {

constexpr double PERCENT = 0.01;
constexpr double EPSILON = 1.1102230246251565e-16; // 2^-53
// Rounding of one double-double operation, with room for the exponentials.
constexpr double DD_EPSILON = 1e-31;
// A cell is taken once its estimated error is below this share of itself, or
// below ABSOLUTE_FLOOR atoms per parent atom (where terms may be dropped).
constexpr double RELATIVE_TARGET = 1e-12;
constexpr double ABSOLUTE_FLOOR = 1e-26;
// The early-time series is used up to this u = t * 2^scale (its terms then
// fall below 1e-23 of the largest by TREE_SERIES_TERMS; the tail that is left
// out counts in each estimate).
constexpr double SERIES_U_LIMIT = 4.0;
// Coefficients smaller than this (in atoms per parent atom) are dropped.
constexpr double NEGLIGIBLE_COEFFICIENT = 1e-250;
// Beyond this rate * t, exp(-rate * t) is 0 in doubles.
constexpr double UNDERFLOW_ARGUMENT = 746.0;
// From this rate * t on, exp(-rate * t) is below 1/2.
constexpr double EXPM1_FROM_EXP = 0.6931471805599453;
// The split series takes rates with rate * t below this as slow, and their
// first SPLIT_SERIES_ORDER Taylor terms as moments (the series then converges
// fast, and moments beyond that order rarely cancel further).
constexpr double SPLIT_SERIES_BELOW = 3.0;
constexpr int NO_MOMENTS = -100000;

// The reference build (RPCALC_DECAY_REFERENCE) takes the plain path wherever
// a fast one computes the same values another way, so that the two builds
// can be compared (tools/decay_digest).
#ifdef RPCALC_DECAY_REFERENCE
constexpr bool FAST_PATHS = false;
#else
constexpr bool FAST_PATHS = true;
#endif

// 2^e for the exponents of normal doubles, built in the exponent field
// (std::ldexp(1.0, e) without its call).
double power_of_two(int e) {
    if (!FAST_PATHS || e < -1022 || e > 1023) return std::ldexp(1.0, e);
    return std::bit_cast<double>(static_cast<uint64_t>(e + 1023) << 52);
}

// x 2^e, as std::ldexp(x, e) gives it (a product by a power of two is
// rounded once, as ldexp rounds).
double times_power_of_two(double x, int e) {
    if (!FAST_PATHS || e < -1022 || e > 1023) return std::ldexp(x, e);
    return x * power_of_two(e);
}

// The exponent std::frexp gives a positive normal double (x in
// [2^(e-1), 2^e)), read from its exponent field.
int exponent_of(double x) {
    const int field = static_cast<int>((std::bit_cast<uint64_t>(x) >> 52) & 0x7ff);
    if (!FAST_PATHS || field == 0 || field == 0x7ff || x < 0.0) {
        int e = 0;
        std::frexp(x, &e);
        return e;
    }
    return field - 1022;
}

bool is_stable(const data::NuclideRecord &r) {
    return r.mean_life_s == 0.0;
}

double decay_constant(const data::NuclideRecord &r) {
    return is_stable(r) ? 0.0 : r.decay_constant_per_s;
}

int entry_of(const data::NuclideTableView &table, int Z, int A, int state) {
    if (Z < 0 || Z > data::Z_MAX || A < 0 || A > data::A_MAX || state < 0 ||
        state > data::STATE_MAX) {
        return -1;
    }
    return table.index[data::index_position(Z, A, state)];
}

// Head row of the daughter of one branch row, or 0 when the table lacks it. A
// fission branch leads to the fission sink whatever its dA and dstate hold.
int daughter_row(const data::NuclideTableView &table, const data::NuclideRecord &nuclide,
                 const data::NuclideRecord &branch) {
    if (nuclide.Z + branch.dZ >= data::FISSION_DZ) return table.fission_sink_row;
    const int entry = entry_of(table, nuclide.Z + branch.dZ, nuclide.A + branch.dA,
                               nuclide.state + branch.dstate);
    return entry > 0 ? data::head_row_of(entry) : 0;
}

// Members by nuclide row: an open-addressed table of member indices (-1
// empty), so that each branch finds its daughter in constant time.
constexpr int HASH_MASK = TREE_MEMBER_HASH - 1;
static_assert((TREE_MEMBER_HASH & HASH_MASK) == 0 && TREE_MEMBER_HASH >= 2 * TREE_MAX_MEMBERS);

int hash_slot(int row) {
    return static_cast<int>((static_cast<uint32_t>(row) * 2654435761u) >> 16) & HASH_MASK;
}

// The member of a row, or -1 with slot set to the free place for it.
int member_of(const TreeWorkspace &ws, int row, int &slot) {
    for (slot = hash_slot(row); ws.member_hash[slot] >= 0; slot = (slot + 1) & HASH_MASK) {
        if (ws.member_row[ws.member_hash[slot]] == row) return ws.member_hash[slot];
    }
    return -1;
}

// Every member reached from the parent, in the order the branches reach them,
// and every branch between members. Returns 0 or a failure status.
int collect_members(const data::NuclideTableView &table, int parent_row, TreeWorkspace &ws,
                    int &edge_count) {
    std::fill(ws.member_hash, ws.member_hash + TREE_MEMBER_HASH, -1);
    ws.member_count = 1;
    ws.member_row[0] = parent_row;
    ws.member_hash[hash_slot(parent_row)] = 0;
    edge_count = 0;
    for (int i = 0; i < ws.member_count; ++i) {
        const data::NuclideRecord &nuclide = table.rows[ws.member_row[i]];
        if (is_stable(nuclide)) continue;
        const int entry = entry_of(table, nuclide.Z, nuclide.A, nuclide.state);
        if (entry <= 0) return TREE_MISSING_NUCLIDE;
        const int first = data::head_row_of(entry);
        const int last = first + data::row_count_of(entry) - 1;
        for (int l = first; l <= last; ++l) {
            const data::NuclideRecord &branch = table.rows[l];
            const int daughter = daughter_row(table, nuclide, branch);
            if (daughter == 0) return TREE_MISSING_NUCLIDE;
            int slot = 0;
            int d = member_of(ws, daughter, slot);
            if (d < 0) {
                if (ws.member_count == TREE_MAX_MEMBERS) return TREE_TOO_LARGE;
                d = ws.member_count++;
                ws.member_row[d] = daughter;
                ws.member_hash[slot] = d;
            }
            if (edge_count == TREE_MAX_EDGES) return TREE_TOO_LARGE;
            ws.edge_from[edge_count] = i;
            ws.edge_to[edge_count] = d;
            ws.edge_fraction[edge_count] = branch.branch_percent * PERCENT;
            ++edge_count;
        }
    }
    return 0;
}

// Puts the members in topological order (every branching member before its
// daughters, ties in order of discovery) and checks the path lengths. Returns
// 0 or TREE_TOO_LARGE (a loop, or a path of more than TREE_MAX_GENERATIONS).
int order_members(TreeWorkspace &ws, int edge_count) {
    const int n = ws.member_count;
    for (int i = 0; i < n; ++i)
        ws.pending[i] = 0;
    for (int e = 0; e < edge_count; ++e)
        ++ws.pending[ws.edge_to[e]];
    // Branches out of each member (CSR by branching member) for the order.
    for (int i = 0; i <= n; ++i)
        ws.out_start[i] = 0;
    for (int e = 0; e < edge_count; ++e)
        ++ws.out_start[ws.edge_from[e] + 1];
    for (int i = 0; i < n; ++i)
        ws.out_start[i + 1] += ws.out_start[i];
    for (int i = 0; i < n; ++i)
        ws.depth[i] = ws.out_start[i];
    for (int e = 0; e < edge_count; ++e)
        ws.out_to[ws.depth[ws.edge_from[e]]++] = ws.edge_to[e];
    // Kahn's algorithm; the lowest ready member in discovery order goes next.
    // The ready members are the set bits of ready (bit i % 64 of word i / 64).
    const int words = (n + 63) / 64;
    for (int w = 0; w < words; ++w)
        ws.ready[w] = 0;
    for (int i = 0; i < n; ++i) {
        if (ws.pending[i] == 0) ws.ready[i / 64] |= uint64_t{1} << (i % 64);
    }
    int placed = 0;
    for (int step = 0; step < n; ++step) {
        int w = 0;
        while (w < words && ws.ready[w] == 0)
            ++w;
        if (w == words) return TREE_TOO_LARGE;
        const int next = 64 * w + std::countr_zero(ws.ready[w]);
        ws.ready[w] &= ws.ready[w] - 1;
        ws.order[placed] = next;
        ws.position[next] = placed++;
        for (int o = ws.out_start[next]; o < ws.out_start[next + 1]; ++o) {
            const int d = ws.out_to[o];
            if (--ws.pending[d] == 0) ws.ready[d / 64] |= uint64_t{1} << (d % 64);
        }
    }
    // Renumber members and branches by their place.
    int rows[TREE_MAX_MEMBERS];
    for (int i = 0; i < n; ++i)
        rows[i] = ws.member_row[ws.order[i]];
    for (int i = 0; i < n; ++i)
        ws.member_row[i] = rows[i];
    for (int e = 0; e < edge_count; ++e) {
        ws.edge_from[e] = ws.position[ws.edge_from[e]];
        ws.edge_to[e] = ws.position[ws.edge_to[e]];
    }
    // Branches into each member, in branch order (CSR by daughter).
    for (int i = 0; i <= n; ++i)
        ws.in_start[i] = 0;
    for (int e = 0; e < edge_count; ++e)
        ++ws.in_start[ws.edge_to[e] + 1];
    for (int i = 0; i < n; ++i)
        ws.in_start[i + 1] += ws.in_start[i];
    for (int i = 0; i < n; ++i)
        ws.pending[i] = ws.in_start[i];
    for (int e = 0; e < edge_count; ++e) {
        const int slot = ws.pending[ws.edge_to[e]]++;
        ws.in_from[slot] = ws.edge_from[e];
        ws.in_fraction[slot] = ws.edge_fraction[e];
    }
    ws.depth[0] = 1;
    for (int i = 1; i < n; ++i) {
        int depth = 0;
        for (int s = ws.in_start[i]; s < ws.in_start[i + 1]; ++s)
            depth = std::max(depth, ws.depth[ws.in_from[s]] + 1);
        if (depth > TREE_MAX_GENERATIONS) return TREE_TOO_LARGE;
        ws.depth[i] = depth;
    }
    return 0;
}

// Weights the branches as the chains through them are weighted: a chain
// carries the product of the fractions to its last member, so a member's
// amount is scaled by the completeness of what lies below it (the sum over
// its paths to stable members of their fraction products; 1 wherever
// branch percentages add up to 100). Relative to the branching member the
// branch then carries fraction * completeness(daughter) /
// completeness(branching member), and the parent starts at exactly 1.
void weight_branches(const data::NuclideTableView &table, TreeWorkspace &ws) {
    const int n = ws.member_count;
    for (int i = n - 1; i >= 0; --i) {
        ws.completeness[i] = is_stable(table.rows[ws.member_row[i]]) ? 1.0 : 0.0;
    }
    // Members after d are its descendants or unrelated: going backwards, a
    // member's completeness is final when it is passed on to those above it.
    for (int d = n - 1; d >= 1; --d) {
        for (int s = ws.in_start[d]; s < ws.in_start[d + 1]; ++s)
            ws.completeness[ws.in_from[s]] += ws.in_fraction[s] * ws.completeness[d];
    }
    for (int d = 1; d < n; ++d) {
        for (int s = ws.in_start[d]; s < ws.in_start[d + 1]; ++s) {
            const double from = ws.completeness[ws.in_from[s]];
            // Weights that sum to 0 or less (branch data with negative
            // percentages) cannot weigh anything: such branches keep their
            // own fractions.
            if (from > 0.0) ws.in_fraction[s] *= ws.completeness[d] / from;
        }
    }
}

// The distinct decay constants in ascending order, so that at any time the
// exponentials that have not underflowed are a prefix of them.
void assign_rates(const data::NuclideTableView &table, TreeWorkspace &ws) {
    ws.fission_member = -1;
    for (int i = 0; i < ws.member_count; ++i) {
        if (ws.member_row[i] == table.fission_sink_row) ws.fission_member = i;
        ws.rate[i] = decay_constant(table.rows[ws.member_row[i]]);
    }
    std::sort(ws.rate, ws.rate + ws.member_count);
    ws.rate_count = static_cast<int>(std::unique(ws.rate, ws.rate + ws.member_count) - ws.rate);
    for (int i = 0; i < ws.member_count; ++i) {
        const double lambda = decay_constant(table.rows[ws.member_row[i]]);
        ws.member_rate[i] =
            static_cast<int>(std::lower_bound(ws.rate, ws.rate + ws.rate_count, lambda) - ws.rate);
    }
}

using dd::load_aligned_pair;
using dd::load_pair;
using dd::Pair;
using dd::pair_abs;
using dd::pair_of;
using dd::PairBits;
using dd::PairDoubleDouble;
using dd::PairSplit;
using dd::store_pair;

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
                fill_offsets(ws.term_offset[c.member], c.rate, ws.rate_count + 1,
                             static_cast<uint16_t>(c.last - c.first));
            }
            if (next == ws.member_count) {
                c.member = -1;
                return false;
            }
            const int first = ws.term_start[next];
            c = {next, first, first, ws.term_start[next + 1], 0, dd::from(0.0), 0.0, 0.0};
            ++next;
            if (c.q < c.last) return true;
        }
    };
    // One term of chain c; false when c has ended and no member is left.
    const auto step = [&ws, &refill](TermChain &c) {
        if (c.q == c.last && !refill(c)) return false;
        const int q = c.q++;
        if (ws.term_power[q] == 0) {
            c.sum = dd::add(c.sum, ws.term_coefficient_dd[q]);
            c.magnitude += std::fabs(ws.term_coefficient[q]);
        }
        ws.term_signed_magnitude[2 * q] = ws.term_coefficient[q];
        ws.term_signed_magnitude[2 * q + 1] = std::fabs(ws.term_coefficient[q]);
        ws.term_prefix[q] = c.sum.hi;
        ws.term_prefix_error[q] = std::fabs(c.sum.lo) + DD_EPSILON * c.magnitude;
        c.error += ws.term_error[q];
        ws.term_error_prefix[q] = c.error;
        // Terms are in order of rate: the run up to this one's rate.
        const int rate = ws.term_rate[q] + 1;
        if (rate > c.rate) {
            fill_offsets(ws.term_offset[c.member], c.rate, rate,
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

// The entry of the member in hand for rate r and power k, made (with no
// value yet) where it has none: entries keep the order of their first touch.
int entry_of(TreeWorkspace &ws, int i, int r, int k) {
    if (ws.entry_stamp[r][k] == i) return ws.entry_index[r][k];
    const int e = ws.entry_count++;
    ws.entry_stamp[r][k] = i;
    ws.entry_index[r][k] = e;
    ws.entry_rate[e] = static_cast<int16_t>(r);
    ws.entry_power[e] = static_cast<int8_t>(k);
    ws.entry_filled[e] = false;
    ws.entry_value[e] = dd::from(0.0);
    ws.entry_error[e] = 0.0;
    return e;
}

void accumulate(TreeWorkspace &ws, int e, DoubleDouble value, double error) {
    if (ws.entry_filled[e]) {
        ws.entry_value[e] = dd::add(ws.entry_value[e], value);
        ws.entry_error[e] += error + DD_EPSILON * std::fabs(ws.entry_value[e].hi);
    } else {
        ws.entry_value[e] = value;
        ws.entry_error[e] = error;
        ws.entry_filled[e] = true;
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
    const DoubleDouble &c0 = ws.term_coefficient_dd[q];
    const DoubleDouble &c1 = ws.term_coefficient_dd[q + 1];
    const PairDoubleDouble a = {Pair{c0.hi, c1.hi}, Pair{c0.lo, c1.lo}};
    if (!dd::pair_splits(a.hi)) return false;
    source = dd::pair_mul(a, feed);
    source_error = Pair{ws.term_error[q], ws.term_error[q + 1]} * pair_of(feed_size) +
                   pair_of(DD_EPSILON) * pair_abs(source.hi);
    return true;
}

// Term q of a parent with a single daughter (see solve_single_branch): its
// source, the term times the feed f lambda_p, solved as source / (lambda -
// mu), with its error bound, into entry x.
void solve_one(TreeWorkspace &ws, int q, int x, double lambda, const dd::SplitDoubleDouble &feed,
               double feed_size) {
    const DoubleDouble source = dd::mul(ws.term_coefficient_dd[q], feed);
    const double source_error = ws.term_error[q] * feed_size + DD_EPSILON * std::fabs(source.hi);
    const DoubleDouble distance = dd::two_sum(lambda, -ws.rate[ws.term_rate[q]]);
    const DoubleDouble c = dd::quotient(source, distance);
    ws.entry_value[x] = c;
    ws.entry_error[x] = source_error / std::fabs(distance.hi) + DD_EPSILON * std::fabs(c.hi);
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
        pair_distance(lambda, Pair{ws.rate[ws.term_rate[q]], ws.rate[ws.term_rate[q + 1]]});
    if (!dd::pair_quotient(source, d, c)) return false;
    const Pair error = source_error / pair_abs(d.hi) + pair_of(DD_EPSILON) * pair_abs(c.hi);
    ws.entry_value[x] = {c.hi[0], c.lo[0]};
    ws.entry_value[x + 1] = {c.hi[1], c.lo[1]};
    ws.entry_error[x] = error[0];
    ws.entry_error[x + 1] = error[1];
    return true;
}

// An entry of the member in hand with a single power of its rate: its summed
// source divided by lambda - mu, and its error bound.
void solve_entry(TreeWorkspace &ws, int e, double lambda) {
    const DoubleDouble distance = dd::two_sum(lambda, -ws.rate[ws.entry_rate[e]]);
    const DoubleDouble c = dd::quotient(ws.entry_value[e], distance);
    ws.entry_value[e] = c;
    ws.entry_error[e] = ws.entry_error[e] / std::fabs(distance.hi) + DD_EPSILON * std::fabs(c.hi);
}

// solve_entry for entries e and f in the lanes of Pairs (the same operations
// per lane), or one after the other where a value is beyond
// dd::SPLIT_LIMIT.
void solve_entries(TreeWorkspace &ws, int e, int f, double lambda) {
    const DoubleDouble &a = ws.entry_value[e];
    const DoubleDouble &b = ws.entry_value[f];
    const PairDoubleDouble d =
        pair_distance(lambda, Pair{ws.rate[ws.entry_rate[e]], ws.rate[ws.entry_rate[f]]});
    PairDoubleDouble c;
    if (!FAST_PATHS || !dd::pair_quotient({Pair{a.hi, b.hi}, Pair{a.lo, b.lo}}, d, c)) {
        solve_entry(ws, e, lambda);
        solve_entry(ws, f, lambda);
        return;
    }
    const Pair error = Pair{ws.entry_error[e], ws.entry_error[f]} / pair_abs(d.hi) +
                       pair_of(DD_EPSILON) * pair_abs(c.hi);
    ws.entry_value[e] = {c.hi[0], c.lo[0]};
    ws.entry_value[f] = {c.hi[1], c.lo[1]};
    ws.entry_error[e] = error[0];
    ws.entry_error[f] = error[1];
}

// Member i with one branch in, whose parent's terms are all of power 0 and
// none of i's own decay constant (nearly every member): the parent's terms,
// in order of decay constant already, give the member's in the same order
// with its own constant at its place. The same operations in the same order
// as the general path below, without its bookkeeping. Returns 0,
// TREE_TOO_LARGE, or 1 where it does not apply (then nothing is written).
int solve_single_branch(TreeWorkspace &ws, int i, int &term) {
    if constexpr (!FAST_PATHS) return 1;
    const int s = ws.in_start[i];
    if (ws.in_start[i + 1] - s != 1) return 1;
    const int p = ws.in_from[s];
    const int own = ws.member_rate[i];
    const int first = ws.term_start[p];
    const int last = ws.term_start[p + 1];
    if (ws.member_power[p] != 0) return 1;
    // Without confluent terms the parent's rates rise strictly: the own one
    // goes after those below it, unless the parent has it too.
    const int own_place = static_cast<int>(
        std::lower_bound(ws.term_rate + first, ws.term_rate + last, own) - ws.term_rate);
    if (own_place < last && ws.term_rate[own_place] == own) return 1;
    const double lambda = ws.rate[own];
    const dd::SplitDoubleDouble feed =
        dd::split(dd::two_product(ws.in_fraction[s], ws.rate[ws.member_rate[p]]));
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
        const DoubleDouble even = ws.entry_value[x];
        const DoubleDouble odd = ws.entry_value[x + 1];
        sum = dd::pair_add(sum, {Pair{even.hi, odd.hi}, Pair{even.lo, odd.lo}});
        at_zero_error += ws.entry_error[x] + DD_EPSILON * std::fabs(even.hi);
        at_zero_error += ws.entry_error[x + 1] + DD_EPSILON * std::fabs(odd.hi);
    }
    PairedSum at_zero;
    at_zero.even = {sum.hi[0], sum.lo[0]};
    at_zero.odd = {sum.hi[1], sum.lo[1]};
    if (q < last) {
        const int x = q - first;
        solve_one(ws, q, x, lambda, feed, feed_size);
        const DoubleDouble even = ws.entry_value[x];
        at_zero.even = dd::add(at_zero.even, even);
        at_zero_error += ws.entry_error[x] + DD_EPSILON * std::fabs(even.hi);
    }
    const DoubleDouble own_value = dd::negate(at_zero.total());
    // Stores one coefficient unless it is negligible (as the general path
    // does: see there); false where the terms are full.
    const auto store = [&ws, &term](int rate, DoubleDouble c, double error) {
        if (std::fabs(c.hi) < NEGLIGIBLE_COEFFICIENT && error < NEGLIGIBLE_COEFFICIENT) return true;
        if (term == TREE_MAX_TERMS) return false;
        ws.term_rate[term] = static_cast<int16_t>(rate);
        ws.term_power[term] = 0;
        ws.term_coefficient[term] = c.hi;
        ws.term_coefficient_dd[term] = c;
        ws.term_error[term] = error;
        ++term;
        return true;
    };
    ws.term_start[i] = term;
    for (int q = first; q < own_place; ++q) {
        if (!store(ws.term_rate[q], ws.entry_value[q - first], ws.entry_error[q - first]))
            return TREE_TOO_LARGE;
    }
    if (!store(own, own_value, at_zero_error)) return TREE_TOO_LARGE;
    for (int q = own_place; q < last; ++q) {
        if (!store(ws.term_rate[q], ws.entry_value[q - first], ws.entry_error[q - first]))
            return TREE_TOO_LARGE;
    }
    ws.term_start[i + 1] = term;
    ws.member_power[i] = 0;
    return 0;
}

// Any member: the sources of each (mu, k) summed over the branches in
// entries, solved, put in order of decay constant and power, and stored.
int solve_general(TreeWorkspace &ws, int i, int &term) {
    const int own = ws.member_rate[i];
    const double lambda = ws.rate[own];
    ws.entry_count = 0;
    for (int s = ws.in_start[i]; s < ws.in_start[i + 1]; ++s) {
        const int p = ws.in_from[s];
        const dd::SplitDoubleDouble feed =
            dd::split(dd::two_product(ws.in_fraction[s], ws.rate[ws.member_rate[p]]));
        const double feed_size = std::fabs(feed.hi.value);
        for (int q = ws.term_start[p]; q < ws.term_start[p + 1]; ++q) {
            const int r = ws.term_rate[q];
            const int k = ws.term_power[q];
            const DoubleDouble source = dd::mul(ws.term_coefficient_dd[q], feed);
            const double source_error =
                ws.term_error[q] * feed_size + DD_EPSILON * std::fabs(source.hi);
            if (r == own) {
                // Equal decay constants: the power of t rises by one.
                if (k + 1 > TREE_MAX_POWER) return TREE_TOO_LARGE;
                const DoubleDouble c = dd::div(source, static_cast<double>(k + 1));
                accumulate(ws, entry_of(ws, i, r, k + 1), c,
                           source_error / (k + 1) + DD_EPSILON * std::fabs(c.hi));
                continue;
            }
            // The power k and every lower one get coefficients.
            const bool new_rate = ws.entry_stamp[r][0] != i;
            accumulate(ws, entry_of(ws, i, r, k), source, source_error);
            for (int m = k - 1; m >= 0; --m)
                entry_of(ws, i, r, m);
            if (new_rate || k > ws.rate_top[r]) ws.rate_top[r] = k;
        }
    }
    // The summed sources S_k t^k e^(-mu t) of one mu: c_k = S_k / (lambda -
    // mu) at the highest power, and each lower power m gets S_m / (lambda -
    // mu) less the next one's coefficient times (m + 1) / (lambda - mu).
    const int sourced = ws.entry_count;
    int waiting = -1; // a single power's entry not yet solved
    for (int e = 0; e < sourced; ++e) {
        const int r = ws.entry_rate[e];
        if (r == own || ws.entry_power[e] != 0) continue;
        const int top = ws.rate_top[r];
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
        const DoubleDouble distance = dd::two_sum(lambda, -ws.rate[r]);
        const DoubleDouble inverse = dd::reciprocal(distance);
        const double inverse_size = std::fabs(inverse.hi);
        DoubleDouble above = dd::from(0.0);
        double above_error = 0.0;
        for (int m = top; m >= 0; --m) {
            const int x = ws.entry_index[r][m];
            DoubleDouble c = dd::from(0.0);
            double error = 0.0;
            if (ws.entry_filled[x]) {
                c = dd::mul(ws.entry_value[x], inverse);
                error = ws.entry_error[x] * inverse_size + DD_EPSILON * std::fabs(c.hi);
            }
            if (m < top) {
                const DoubleDouble carried =
                    dd::mul(dd::mul(above, inverse), -static_cast<double>(m + 1));
                c = dd::add(c, carried);
                error += above_error * inverse_size * (m + 1) +
                         DD_EPSILON * (std::fabs(carried.hi) + std::fabs(c.hi));
            }
            ws.entry_value[x] = c;
            ws.entry_error[x] = error;
            ws.entry_filled[x] = true;
            above = c;
            above_error = error;
        }
    }
    if (waiting >= 0) solve_entry(ws, waiting, lambda);
    // The own exponential has no particular part (its sources raise the
    // power of t instead), so this is its first touch; its value follows.
    const int own_entry = entry_of(ws, i, own, 0);
    ws.entry_filled[own_entry] = true;
    // The entries by decay constant and power of t, the order of the stored
    // terms: insertion into place (each branch's terms come in that order
    // already, the own one last).
    for (int e = 0; e < ws.entry_count; ++e) {
        const int key = ws.entry_rate[e] * (TREE_MAX_POWER + 1) + ws.entry_power[e];
        int place = e;
        for (; place > 0 && ws.entry_key[place - 1] > key; --place) {
            ws.entry_key[place] = ws.entry_key[place - 1];
            ws.entry_order[place] = ws.entry_order[place - 1];
        }
        ws.entry_key[place] = key;
        ws.entry_order[place] = static_cast<int16_t>(e);
    }
    PairedSum at_zero;
    double at_zero_error = 0.0;
    for (int o = 0; o < ws.entry_count; ++o) {
        const int e = ws.entry_order[o];
        if (e == own_entry || ws.entry_power[e] != 0) continue;
        at_zero.add(ws.entry_value[e]);
        at_zero_error += ws.entry_error[e] + DD_EPSILON * std::fabs(ws.entry_value[e].hi);
    }
    ws.entry_value[own_entry] = dd::negate(at_zero.total());
    ws.entry_error[own_entry] = at_zero_error;

    ws.term_start[i] = term;
    int power = 0; // the highest among the stored terms
    for (int o = 0; o < ws.entry_count; ++o) {
        const int e = ws.entry_order[o];
        const DoubleDouble c = ws.entry_value[e];
        const int k = ws.entry_power[e];
        // A coefficient that came out as (nearly) 0 by cancellation is
        // kept when its error bound is not negligible: the forms that
        // rely on the coefficients' relations need to know it.
        if (std::fabs(c.hi) < NEGLIGIBLE_COEFFICIENT && ws.entry_error[e] < NEGLIGIBLE_COEFFICIENT)
            continue;
        if (term == TREE_MAX_TERMS) return TREE_TOO_LARGE;
        ws.term_rate[term] = ws.entry_rate[e];
        ws.term_power[term] = static_cast<int8_t>(k);
        ws.term_coefficient[term] = c.hi;
        ws.term_coefficient_dd[term] = c;
        ws.term_error[term] = ws.entry_error[e];
        power = std::max(power, k);
        ++term;
    }
    ws.term_start[i + 1] = term;
    ws.member_power[i] = static_cast<int8_t>(power);
    ws.max_power = std::max(ws.max_power, power);
    return 0;
}

// Coefficients of member i from those of the members that branch into it:
// each source term s t^k exp(-mu t) gives the particular solution of
// N' = -lambda N + s t^k exp(-mu t), and the own exponential takes what makes
// N(0) = 0. The sources of each (mu, k) are summed over the branches first,
// then solved once. Returns 0 or TREE_TOO_LARGE.
int solve_member(TreeWorkspace &ws, int i, int &term) {
    int status = solve_single_branch(ws, i, term);
    if (status == 1) status = solve_general(ws, i, term);
    if (status != 0) return status;
    int order = TREE_MAX_GENERATIONS;
    for (int s = ws.in_start[i]; s < ws.in_start[i + 1]; ++s)
        order = std::min(order, ws.vanishing_order[ws.in_from[s]] + 1);
    ws.vanishing_order[i] = order;
    return 0;
}

// Both ways of solving store each member's terms in order of decay constant
// and power of t, so that the terms whose exponential has underflowed form
// a suffix that the sums skip.
int solve_coefficients(TreeWorkspace &ws) {
    for (int r = 0; r < ws.rate_count; ++r) {
        for (int k = 0; k <= TREE_MAX_POWER; ++k)
            ws.entry_stamp[r][k] = -1;
    }
    ws.entry_count = 0;
    ws.max_power = 0;
    int term = 0;
    ws.term_start[0] = 0;
    ws.term_rate[0] = static_cast<int16_t>(ws.member_rate[0]);
    ws.term_power[0] = 0;
    ws.term_coefficient[0] = 1.0;
    ws.term_coefficient_dd[0] = dd::from(1.0);
    ws.term_error[0] = 0.0;
    ws.vanishing_order[0] = 0;
    ws.member_power[0] = 0;
    term = 1;
    ws.term_start[1] = term;
    for (int i = 1; i < ws.member_count; ++i) {
        const int status = solve_member(ws, i, term);
        if (status != 0) return status;
    }
    return 0;
}

// The Taylor coefficients of every member at t = 0, a_k = d^k N / dt^k, from
// the decay equations (a_k(i) = sum over branches f lambda_p a_(k-1)(p) -
// lambda_i a_(k-1)(i)), kept as a_k / (k! L_i^k) with L_i = 2^scale_i at
// least every decay constant above i, so that nothing overflows and the
// powers of two between members are exact.
void scale_series(TreeWorkspace &ws) {
    for (int i = 0; i < ws.member_count; ++i) {
        double fastest = ws.rate[ws.member_rate[i]];
        for (int s = ws.in_start[i]; s < ws.in_start[i + 1]; ++s)
            fastest = std::max(fastest, ws.fastest_rate[ws.in_from[s]]);
        ws.fastest_rate[i] = fastest;
        int exponent = 0;
        if (fastest > 0.0) exponent = exponent_of(fastest);
        ws.series_scale[i] = exponent;
        ws.series_ready[i] = false;
    }
}

// Forms the series of member i and of every member above it that lacks one:
// a member's series needs only its parents'. Members in order, each from its
// parents' series; per branch the factor 2^((scale_p - scale_i)(k - 1))
// grows step by step (powers of two: exact until it underflows). The terms
// are formed power by power across the members in hand, so that members
// that do not feed each other overlap; each member's terms are the same
// products in the same order as when formed alone.
void prepare_series(TreeWorkspace &ws, int member) {
    for (int j = 0; j <= member; ++j)
        ws.series_needed[j] = false;
    ws.series_needed[member] = true;
    int count = 0;
    for (int j = member; j >= 0; --j) {
        if (!ws.series_needed[j] || ws.series_ready[j]) continue;
        ws.series_pending[count++] = j;
        for (int s = ws.in_start[j]; s < ws.in_start[j + 1]; ++s)
            ws.series_needed[ws.in_from[s]] = true;
    }
    // Pending members were listed from the bottom: reverse to member order.
    std::reverse(ws.series_pending, ws.series_pending + count);
    for (int c = 0; c < count; ++c) {
        const int i = ws.series_pending[c];
        const int e = ws.series_scale[i];
        ws.series_own[i] = std::ldexp(ws.rate[ws.member_rate[i]], -e);
        for (int s = ws.in_start[i]; s < ws.in_start[i + 1]; ++s) {
            const int p = ws.in_from[s];
            ws.series_feed[s] =
                dd::two_product(ws.in_fraction[s], std::ldexp(ws.rate[ws.member_rate[p]], -e));
            ws.series_step[s] = std::ldexp(1.0, ws.series_scale[p] - e);
            ws.series_power[s] = 1.0;
        }
        ws.series[i][0] = dd::from(i == 0 ? 1.0 : 0.0);
    }
    const auto form_term = [&ws](int i, int k) {
        DoubleDouble sum = dd::negate(dd::mul(ws.series[i][k - 1], ws.series_own[i]));
        for (int s = ws.in_start[i]; s < ws.in_start[i + 1]; ++s) {
            const DoubleDouble &b = ws.series[ws.in_from[s]][k - 1];
            const double power = ws.series_power[s];
            sum = dd::add(sum, dd::mul({b.hi * power, b.lo * power}, ws.series_feed[s]));
            ws.series_power[s] = power * ws.series_step[s];
        }
        ws.series[i][k] = dd::div(sum, static_cast<double>(k));
    };
    if constexpr (FAST_PATHS) {
        for (int k = 1; k < TREE_SERIES_TERMS; ++k) {
            for (int c = 0; c < count; ++c)
                form_term(ws.series_pending[c], k);
        }
    } else {
        // Each member alone, after the members above it.
        for (int c = 0; c < count; ++c) {
            for (int k = 1; k < TREE_SERIES_TERMS; ++k)
                form_term(ws.series_pending[c], k);
        }
    }
    for (int c = 0; c < count; ++c)
        ws.series_ready[ws.series_pending[c]] = true;
}

// A candidate value of one cell and its estimated error.
struct Cell {
    double value;
    double error;
    // For the plain sum: the least error that the double-double sum could
    // reach (its rounding over the same terms and the coefficients' errors).
    double double_double_floor = 0.0;
};

bool good_enough(const Cell &c) {
    return c.error <= RELATIVE_TARGET * std::fabs(c.value) || c.error <= ABSOLUTE_FLOOR;
}

// What the coefficients' own errors do to a member's sum, up to its last
// term (past) that has not underflowed: where the member has no confluent
// terms (each exp(-mu t) is at most 1) at most the sum of those errors, a
// prefix sum formed in the preparation, which is taken where it is below a
// hundredth of what the cell may be off by; else the sum of each error
// times its factor.
double coefficient_error_of(const TreeWorkspace &ws, int i, int past, double tolerable) {
    const int first = ws.term_start[i];
    if (past == first) return 0.0;
    const double total = ws.term_error_prefix[past - 1];
    if (ws.member_power[i] == 0 && total <= 0.01 * std::max(tolerable, ABSOLUTE_FLOOR))
        return total;
    double error = 0.0;
    for (int q = first; q < past; ++q)
        error += ws.term_error[q] * ws.slot_factor[ws.term_slot[q]];
    return error;
}

// The plain sum, sum c t^k exp(-mu t). The factors come from the per-time
// slot tables, where a term whose exponential has underflowed has 0 (also
// where t^k or mu t overflow, and 0 * inf would make the sum NaN): no branch
// per term, and the terms of underflowed rates, which come last, are not
// visited.
Cell evaluate_plain(const TreeWorkspace &ws, int i) {
    double sum = 0.0, partial = 0.0, bound = 0.0, bound_x = 0.0;
    const int first = ws.term_start[i];
    const int last = ws.term_start[i + 1];
    const int live = ws.live_rate_count;
    int q = first;
    for (; q < last && ws.term_rate[q] < live; ++q) {
        const int slot = ws.term_slot[q];
        const double factor = ws.slot_factor[slot];
        const double c = ws.term_coefficient[q];
        const double v = c * factor;
        sum += v;
        partial += std::fabs(sum);
        bound += std::fabs(v);
        bound_x += std::fabs(c) * ws.slot_factor_x[slot];
    }
    const double coefficient_error =
        coefficient_error_of(ws, i, q, RELATIVE_TARGET * std::fabs(sum));
    // Each addition rounds by at most ulp/2 of the running sum it makes, and
    // each product, t^k and exp by up to three of its own term.
    const double rounding = partial + (3.0 + ws.max_power) * bound + bound_x;
    return {sum, EPSILON * rounding + coefficient_error, DD_EPSILON * rounding + coefficient_error};
}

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
    const int first = ws.term_start[i];
    const uint16_t *offset = ws.term_offset[i];
    const int slow_end = first + offset[ws.slow_rate_count];
    const int live_end = first + offset[ws.live_rate_count];
    // The slow and the other terms in one loop: the split slots hold each
    // slow rate's exp(-mu t) - 1 and every other rate's factor.
    // The sum and the weighted magnitudes in the two lanes of a Pair: c
    // times the factor and |c| times the weight, each added to its own.
    Pair sum_weighted = pair_of(0.0);
#pragma GCC unroll 2
    for (int q = first; q < live_end; ++q) {
        sum_weighted += load_aligned_pair(ws.term_signed_magnitude + 2 * q) *
                        load_aligned_pair(ws.slot_split + ws.term_split_index[q]);
        partial += std::fabs(sum_weighted[0]);
        if constexpr (CONFLUENT) factor_error += ws.term_error[q] * ws.slot_factor[ws.term_slot[q]];
    }
    const double sum = sum_weighted[0], weighted = sum_weighted[1];
    // The slow terms lead the member's terms: their constants' prefix sum.
    double prefix = 0.0, prefix_error = 0.0;
    if (slow_end > first) {
        prefix = ws.term_prefix[slow_end - 1];
        prefix_error = ws.term_prefix_error[slow_end - 1];
    }
    // Each addition rounds by at most ulp/2 of the running sum it makes (the
    // prefix is added last), each term by what its slot's weight says.
    const double value = sum + prefix;
    const double rounding = partial + std::fabs(value) + weighted + std::fabs(prefix);
    const double coefficient_error =
        CONFLUENT ? factor_error
                  : coefficient_error_of(ws, i, live_end, RELATIVE_TARGET * std::fabs(value));
    return {value, EPSILON * rounding + prefix_error + coefficient_error,
            DD_EPSILON * rounding + prefix_error + coefficient_error};
}

// exp(-x) less its first m Taylor terms, sum over l >= m of (-x)^l / l!, and
// a bound of the rounding error of the value.
struct Remainder {
    double value;
    double error;
};
// 1 / l for the Taylor terms, formed at compile time.
constexpr int RECIPROCAL_COUNT = TREE_MAX_GENERATIONS + 64;
struct Reciprocals {
    double of[RECIPROCAL_COUNT];
    constexpr Reciprocals() : of{} {
        for (int l = 1; l < RECIPROCAL_COUNT; ++l)
            of[l] = 1.0 / l;
    }
};
constexpr Reciprocals RECIPROCAL;

// The sum over l >= m of the Taylor terms T_l = (-x)^l / l! of exp(-x), from
// term = T_m on until they fall below 1e-18 of the sum (60 at most), and a
// bound of its rounding: each term is a product of up to l + 60 factors,
// each rounded twice.
Remainder taylor_tail(double term, double x, int m) {
    double sum = 0.0, magnitude = 0.0;
    int l = m;
    for (; l < m + 60 && term != 0.0; ++l) {
        sum += term;
        magnitude += std::fabs(term);
        if (std::fabs(term) < 1e-18 * std::fabs(sum)) break;
        term *= -x * RECIPROCAL.of[l + 1];
    }
    return {sum, (2.0 * l + 4.0) * EPSILON * magnitude};
}

// e = exp(-x) with x = rate r times t, already formed. Each Taylor term is a
// product of up to m + 60 factors, each rounded twice. The first m terms'
// product (and, from SERIES_BELOW on, their sum and magnitude) are carried on
// per rate from the last m asked for: members further down ask for larger m,
// and continuing the same products in the same order gives the same values.
Remainder taylor_remainder(TreeWorkspace &ws, int r, int m) {
    constexpr double SERIES_BELOW = 2.0;
    const double x = ws.rate_time[r];
    if (!FAST_PATHS || ws.taylor_stamp[r] != ws.evaluation || ws.taylor_steps[r] > m) {
        ws.taylor_stamp[r] = ws.evaluation;
        ws.taylor_steps[r] = 0;
        ws.taylor_term[r] = 1.0;
        ws.taylor_polynomial[r] = 0.0;
        ws.taylor_magnitude[r] = 0.0;
    }
    double term = ws.taylor_term[r];
    if (x < SERIES_BELOW) {
        for (int l = ws.taylor_steps[r] + 1; l <= m; ++l)
            term *= -x * RECIPROCAL.of[l];
        ws.taylor_steps[r] = m;
        ws.taylor_term[r] = term;
        return taylor_tail(term, x, m);
    }
    double polynomial = ws.taylor_polynomial[r], magnitude = ws.taylor_magnitude[r];
    for (int l = ws.taylor_steps[r]; l < m; ++l) {
        polynomial += term;
        magnitude += std::fabs(term);
        term *= -x * RECIPROCAL.of[l + 1];
    }
    ws.taylor_steps[r] = m;
    ws.taylor_term[r] = term;
    ws.taylor_polynomial[r] = polynomial;
    ws.taylor_magnitude[r] = magnitude;
    const double e = ws.exp_rate[r];
    return {e - polynomial, EPSILON * ((2.0 * m + 4.0) * magnitude + (x + 2.0) * e)};
}

// The split series: the slow terms (rates with mu t below
// SPLIT_SERIES_BELOW, t^0 only) are written as their Taylor series at t = 0,
// c exp(-x) = c (T_0 + .. + T_(K-1)) + c R_K(x) with T_l = (-x)^l / l! and
// K = SPLIT_SERIES_ORDER, and the first K powers are summed over the slow
// terms at once as moments S_l = sum c mu^l, formed in double-double: the
// slow terms' cancellation (up to their first K derivatives) is then exact,
// and what is left, sum c R_K, is small. The other terms are summed as in
// the plain sum. It settles the members whose slow ancestors cancel while
// faster ones have died away (a daughter deep below long-lived members).

// R_K(x) = T_K(x) g(x) with T_K = x^K / K! and g(x) = sum over j of a_j
// (-x)^j, a_j = K! / (K + j)!, by Horner's rule on as many a_j as x needs:
// for x below SPLIT_SERIES_BELOW the terms fall fast, and what is left out,
// at most twice the first term omitted, stays below 1e-18 of g (g(x) >=
// g(3) > 0.74 there).
static_assert(SPLIT_SERIES_ORDER == 8, "T_K is formed by three squarings");
constexpr int SERIES_REMAINDER_TERMS = 40;
constexpr int SERIES_REMAINDER_BINADES = 64;
constexpr int SERIES_REMAINDER_EIGHTHS = 32;
struct SeriesRemainderTable {
    double a[SERIES_REMAINDER_TERMS];
    // Each a_j twice, for both lanes of a pair at once.
    alignas(16) double a_pair[2 * SERIES_REMAINDER_TERMS];
    // The largest x for which the first n coefficients suffice.
    double x_max[SERIES_REMAINDER_TERMS];
    constexpr SeriesRemainderTable()
        : a{}, a_pair{}, x_max{}, terms_by_binade{}, terms_by_eighth{} {
        a[0] = 1.0;
        for (int j = 1; j < SERIES_REMAINDER_TERMS; ++j)
            a[j] = a[j - 1] / (SPLIT_SERIES_ORDER + j);
        for (int j = 0; j < SERIES_REMAINDER_TERMS; ++j)
            a_pair[2 * j] = a_pair[2 * j + 1] = a[j];
        for (int n = 1; n < SERIES_REMAINDER_TERMS; ++n) {
            // 2 a_n x^n <= 1e-18 * 0.74, by bisection (x^n grows with x);
            // 0.99 of it leaves room for the rounding of the bisection.
            double low = 0.0, high = 4.0;
            for (int step = 0; step < 100; ++step) {
                const double mid = 0.5 * (low + high);
                double power = 1.0;
                for (int j = 0; j < n; ++j)
                    power *= mid;
                if (2.0 * a[n] * power <= 0.74e-18) {
                    low = mid;
                } else {
                    high = mid;
                }
            }
            x_max[n] = 0.99 * low;
        }
        for (int b = 0; b < SERIES_REMAINDER_BINADES; ++b) {
            double upper = 1.0;
            for (int k = 0; k < b; ++k)
                upper *= 0.5;
            terms_by_binade[b] = terms_up_to(upper);
        }
        for (int k = 0; k < SERIES_REMAINDER_EIGHTHS; ++k)
            terms_by_eighth[k] = terms_up_to((k + 1) / 8.0);
    }
    // The least n whose x_max is at least x.
    constexpr int terms_up_to(double x) const {
        int n = 1;
        while (n < SERIES_REMAINDER_TERMS - 1 && x > x_max[n])
            ++n;
        return n;
    }
    // The n for every x of a bucket: x below 1/2 by its binade [2^-b-1,
    // 2^-b) (n = 1 far below), larger x by its eighth.
    int terms_by_binade[SERIES_REMAINDER_BINADES];
    int terms_by_eighth[SERIES_REMAINDER_EIGHTHS];
};
constexpr SeriesRemainderTable SERIES_REMAINDER;
static_assert(SERIES_REMAINDER.x_max[SERIES_REMAINDER_TERMS - 1] > SPLIT_SERIES_BELOW &&
              SPLIT_SERIES_BELOW * 8 < SERIES_REMAINDER_EIGHTHS);

// How many coefficients x > 0 below SPLIT_SERIES_BELOW needs.
int series_remainder_terms(double x) {
    if (x >= 0.5) return SERIES_REMAINDER.terms_by_eighth[static_cast<int>(x * 8.0)];
    // x in [2^(e-1), 2^e) with e <= -1.
    const int binade = -exponent_of(x);
    return binade < SERIES_REMAINDER_BINADES ? SERIES_REMAINDER.terms_by_binade[binade] : 1;
}
constexpr double INVERSE_FACTORIAL_K = 1.0 / 40320.0;

// R_K(x) for x = rate t, and a bound of its error (its rounding, and what
// the rounding of x does to it).
Remainder series_remainder(double x) {
    if (x == 0.0) return {0.0, 0.0};
    const int n = series_remainder_terms(x);
    // g(x) in the first lane and sum a_j x^j, which bounds the rounding, in
    // the second.
    const Pair y{-x, x};
    Pair sum = load_aligned_pair(SERIES_REMAINDER.a_pair + 2 * (n - 1));
    for (int j = n - 2; j >= 0; --j)
        sum = sum * y + load_aligned_pair(SERIES_REMAINDER.a_pair + 2 * j);
    const double x2 = x * x;
    const double x4 = x2 * x2;
    const double t_k = x4 * x4 * INVERSE_FACTORIAL_K;
    const double value = t_k * sum[0];
    // Horner's rule rounds by 2n, the coefficients by n, T_K (three
    // squarings and 1 / K!) and the last product by 10 roundings of the
    // magnitudes T_K sum a_j x^j; what is left out is below 0.01 of one.
    // And x |R_(K-1)(x)| <= K |T_K| + x |R_K|, with |T_K| <= 1.5 |R_K| for
    // x < K / 2 (SPLIT_SERIES_BELOW is below that), bounds what the
    // rounding of x does.
    return {value, (3.0 * n + 12.0) * EPSILON * (t_k * sum[1]) +
                       (1.5 * SPLIT_SERIES_ORDER + x + 1.0) * EPSILON * value};
}

// The split series' slots, once per evaluation: the remainder of every slow
// rate (those are live), every other rate's factor. A term's weight: its
// product and the factor round by up to three of it; a remainder's own
// error, or the argument's rounding, which moves exp(-x) by x exp(-x).
void form_series_slots(TreeWorkspace &ws) {
    const auto set = [&ws](int slot, double factor, double weight) {
        ws.slot_series[2 * slot] = factor;
        ws.slot_series[2 * slot + 1] = weight;
    };
    for (int r = 0; r < ws.live_rate_count; ++r) {
        if (r < ws.series_slow_count) {
            const Remainder remainder = series_remainder(ws.rate_time[r]);
            set(r, remainder.value, 3.0 * std::fabs(remainder.value) + remainder.error / EPSILON);
        } else {
            set(r, ws.slot_factor[r], 3.0 * ws.slot_factor[r] + ws.slot_factor_x[r]);
        }
    }
    for (int c = 0; c < ws.confluent_slot_count; ++c) {
        const int slot = ws.confluent_slot[c];
        if (slot % ws.rate_count >= ws.live_rate_count) continue;
        set(slot, ws.slot_factor[slot], 3.0 * ws.slot_factor[slot] + ws.slot_factor_x[slot]);
    }
    ws.series_evaluation = ws.evaluation;
}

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
    t.confluent = ws.term_power[q] != 0;
    t.in_range = true;
    const double rate = ws.rate[ws.term_rate[q]] * scale;
    double error = ws.term_error[q];
    // The rate's split once for all its products (a scaled rate is at most
    // 1).
    const dd::SplitDouble rate_split = dd::split(rate);
    DoubleDouble power = ws.term_coefficient_dd[q];
    // Exact zeros (a zero coefficient, or the powers of a stable member's
    // rate 0) are zeros in every scale.
    const bool zero = power.hi == 0.0 || ws.rate[ws.term_rate[q]] == 0.0;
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
        const Pair unscaled = {ws.rate[ws.term_rate[q0]], ws.rate[ws.term_rate[q1]]};
        error[j] = Pair{ws.term_error[q0], ws.term_error[q1]};
        power[j] = {Pair{ws.term_coefficient_dd[q0].hi, ws.term_coefficient_dd[q1].hi},
                    Pair{ws.term_coefficient_dd[q0].lo, ws.term_coefficient_dd[q1].lo}};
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
            pairs = pairs && std::fabs(ws.term_coefficient_dd[block[b]].hi) <= PAIR_LIMIT;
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
            if (!add_block_term(p, b / 2, b % 2, ws.term_power[q + b], checked, m)) return q + b;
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
    const int first = ws.term_start[i];
    const int count = end - first;
    const double scale = power_of_two(-ws.prefix_exponent[i]);
    if (ws.prefix_first[i] == -1) {
        const int terms = ws.term_start[i + 1] - first;
        if (FAST_PATHS && ws.prefixes_used + terms <= TREE_MOMENT_PREFIXES) {
            ws.prefix_first[i] = ws.prefixes_used;
            std::fill(ws.prefix_kept + ws.prefixes_used, ws.prefix_kept + ws.prefixes_used + terms,
                      false);
            ws.prefixes_used += terms;
        } else {
            ws.prefix_first[i] = -2;
        }
    }
    if (ws.prefix_first[i] == -2) {
        MomentPrefix &m = ws.prefix_scratch;
        clear_moments(m);
        return add_terms(ws, first, end, scale, true, m) == end ? &m : nullptr;
    }
    MomentPrefix *run = ws.prefixes + ws.prefix_first[i];
    bool *kept = ws.prefix_kept + ws.prefix_first[i];
    const int formed = ws.prefix_formed[i];
    if (count <= ws.prefix_valid[i] && kept[count - 1]) return run + (count - 1);
    // Past a place where the moments left the normal range, none is valid.
    if (count > ws.prefix_valid[i] && ws.prefix_valid[i] < formed) return nullptr;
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
            ws.prefix_formed[i] = stop - first + 1;
            ws.prefix_valid[i] = stop - first;
            return nullptr;
        }
        at = to;
        run[at - 1] = m;
        kept[at - 1] = true;
        if (at > ws.prefix_formed[i]) {
            ws.prefix_formed[i] = at;
            ws.prefix_valid[i] = at;
        }
    }
    return run + (count - 1);
}

// The member's moments over its slow terms, scaled by 2^-e with 2^e at
// least the fastest slow rate, kept until the slow rates change. They are
// read from the member's running moments, rescaled by powers of two (exact),
// or, where those left the normal range, summed in the slow rates' scale.
void split_series_moments(TreeWorkspace &ws, int i) {
    const int slow = ws.series_slow_count;
    if (ws.moments_slow_count[i] == slow) return;
    ws.moments_slow_count[i] = slow;
    const int first = ws.term_start[i];
    const int last = ws.term_start[i + 1];
    // Terms are in ascending order of rate: the slow ones lead, the last of
    // them is the fastest.
    const int end = first + ws.term_offset[i][slow];
    const double fastest = end > first ? ws.rate[ws.term_rate[end - 1]] : 0.0;
    // Without a radioactive slow rate the split series is the plain sum.
    if (fastest == 0.0) {
        ws.moments_exponent[i] = NO_MOMENTS;
        return;
    }
    const int exponent = exponent_of(fastest);
    ws.moments_exponent[i] = exponent;
    // Where every term is slow and none confluent, the first m moments (m
    // the fewest branches from the parent) are the member's vanishing
    // derivatives at t = 0: exactly 0, but for the coefficients' own error,
    // and are not taken.
    bool all_slow = end == last;
    for (int q = first; q < last && all_slow; ++q)
        all_slow = ws.term_power[q] == 0;
    const int vanishing = all_slow ? std::min(ws.vanishing_order[i], SPLIT_SERIES_ORDER) : 0;
    // From the member's scale to this one's: 2^(shift l) for order l.
    int shift = ws.prefix_exponent[i] - exponent;
    const MomentPrefix *m =
        shift * (SPLIT_SERIES_ORDER - 1) <= 1000 ? moments_before(ws, i, end) : nullptr;
    if (m == nullptr) {
        MomentPrefix &own = ws.prefix_scratch;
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
            ws.moments[i][l] = 0.0;
            ws.moments_error[i][l] = error;
        } else {
            ws.moments[i][l] = m->moment_hi[l] * factor;
            // The products' rounding (l of them) and the sums' (one per
            // term, each within 2^-104 of the magnitudes so far), the
            // coefficients' own error, and the rounding to a double.
            ws.moments_error[i][l] =
                DD_EPSILON * (l + 2.0 + m->added) * (m->magnitude[l] * factor) + error +
                std::fabs(m->moment_lo[l] * factor);
        }
        factor *= step;
    }
}

Cell evaluate_split_series(TreeWorkspace &ws, int i, double t_s) {
    const int slow = ws.series_slow_count;
    const int first = ws.term_start[i];
    if (slow == 0 || ws.term_start[i + 1] == first || ws.term_rate[first] >= slow)
        return {0.0, INFINITY};
    split_series_moments(ws, i);
    if (ws.moments_exponent[i] == NO_MOMENTS) return {0.0, INFINITY};
    if (!FAST_PATHS || ws.series_evaluation != ws.evaluation) form_series_slots(ws);
    // The slow rates' t^0 terms take their remainder, the others their
    // factor: c times it and |c| times the slot's weight in the two lanes of
    // a pair, each added to its own sum.
    double partial = 0.0, bound = 0.0, coefficient_error = 0.0;
    const int live_end = first + ws.term_offset[i][ws.live_rate_count];
    Pair sum_weighted = pair_of(0.0);
    for (int q = first; q < live_end; ++q) {
        const Pair factor = load_aligned_pair(ws.slot_series + ws.term_split_index[q]);
        sum_weighted += load_aligned_pair(ws.term_signed_magnitude + 2 * q) * factor;
        partial += std::fabs(sum_weighted[0]);
        coefficient_error += ws.term_error[q] * std::fabs(factor[0]);
    }
    double sum = sum_weighted[0];
    const double weighted = sum_weighted[1];
    // sum over l of (-y)^l / l! times the scaled moments, y = t 2^e (exact).
    const double y = times_power_of_two(t_s, ws.moments_exponent[i]);
    double power = 1.0;
    for (int l = 0; l < SPLIT_SERIES_ORDER; ++l) {
        const double v = power * ws.moments[i][l];
        sum += v;
        partial += std::fabs(sum);
        // y^l / l! is a product of 2l roundings.
        bound += (2.0 * l) * std::fabs(v);
        coefficient_error += std::fabs(power) * ws.moments_error[i][l];
        power *= -y * RECIPROCAL.of[l + 1];
    }
    // Each addition rounds by ulp/2 of the running sum, each product by up
    // to three of its term, each term's factor by what its weight says.
    return {sum, EPSILON * (partial + 3.0 * bound + weighted) + coefficient_error};
}

// A member m >= 2 branches below the parent, from the Taylor remainders of
// its exponentials: its amount starts as t^m, and the sum of remainders
// keeps that leading behaviour instead of cancelling towards it.
Cell evaluate_remainders(TreeWorkspace &ws, int i) {
    const int m = ws.vanishing_order[i];
    double sum = 0.0, partial = 0.0, bound = 0.0, rounding = 0.0, magnitude = 0.0;
    const int first = ws.term_start[i];
    const int last = ws.term_start[i + 1];
    for (int q = first; q < last; ++q) {
        // Confluent terms have remainders of their own; not taken here.
        if (ws.term_power[q] != 0) return {0.0, INFINITY};
        const double c = ws.term_coefficient[q];
        const int r = ws.term_rate[q];
        if (!FAST_PATHS || ws.remainder_stamp[r] != ws.evaluation || ws.remainder_order[r] != m) {
            const Remainder fresh = taylor_remainder(ws, r, m);
            ws.remainder_value[r] = fresh.value;
            ws.remainder_error[r] = fresh.error;
            ws.remainder_order[r] = m;
            ws.remainder_stamp[r] = ws.evaluation;
        }
        const Remainder rem{ws.remainder_value[r], ws.remainder_error[r]};
        const double v = c * rem.value;
        sum += v;
        partial += std::fabs(sum);
        bound += std::fabs(v);
        rounding += std::fabs(c) * rem.error;
        // The coefficients' own error leaves the moments sum c mu^l (l < m)
        // near, not at, 0: it counts with the size of the Taylor terms.
        magnitude += ws.term_error[q] * (std::fabs(rem.value) + rem.error / EPSILON);
    }
    // Each addition rounds by at most ulp/2 of the running sum, each product
    // by ulp/2 of itself (with as much again to spare).
    return {sum, EPSILON * (partial + 2.0 * bound) + rounding + magnitude};
}

// The early-time series in doubles, where its terms do not cancel much.
Cell evaluate_series_double(TreeWorkspace &ws, int i, double t_s) {
    const double u = std::ldexp(t_s, ws.series_scale[i]);
    if (!(u <= SERIES_U_LIMIT)) return {0.0, INFINITY};
    if (!ws.series_ready[i]) prepare_series(ws, i);
    double sum = 0.0;
    double bound = 0.0;
    for (int k = TREE_SERIES_TERMS - 1; k >= 0; --k) {
        sum = sum * u + ws.series[i][k].hi;
        bound = bound * u + std::fabs(ws.series[i][k].hi);
    }
    const double tail =
        std::fabs(ws.series[i][TREE_SERIES_TERMS - 1].hi) * std::pow(u, TREE_SERIES_TERMS);
    return {sum, 4.0 * EPSILON * TREE_SERIES_TERMS * bound + tail};
}

DoubleDouble exp_dd(TreeWorkspace &ws, int r, double t_s) {
    if (!FAST_PATHS || ws.exp_dd_stamp[r] != ws.evaluation) {
        ws.exp_rate_dd[r] =
            ws.rate[r] == 0.0 ? dd::from(1.0) : dd::exp_negative(dd::two_product(ws.rate[r], t_s));
        ws.exp_dd_stamp[r] = ws.evaluation;
    }
    return ws.exp_rate_dd[r];
}

// The sum in double-double arithmetic. Terms so small that their double
// value's rounding stays below `tolerable` keep that value, which spares the
// double-double exponential of decay constants whose terms have died away.
Cell evaluate_double_double(TreeWorkspace &ws, int i, double t_s, const DoubleDouble *power_of_t,
                            double tolerable) {
    double coefficient_error = 0.0;
    double cheap_error = 0.0;
    double cheap_sum = 0.0;
    DoubleDouble sum = dd::from(0.0);
    double bound = 0.0;
    double bound_x = 0.0;
    const int first = ws.term_start[i];
    const int last = ws.term_start[i + 1];
    const double cheap_below =
        tolerable / ((8.0 + 2.0 * (last - first)) * EPSILON * (last - first));
    for (int q = first; q < last; ++q) {
        const int r = ws.term_rate[q];
        const DoubleDouble factor = power_of_t[ws.term_power[q]];
        const double plain = ws.term_coefficient[q] * factor.hi * ws.exp_rate[r];
        coefficient_error += ws.term_error[q] * std::fabs(factor.hi * ws.exp_rate[r]);
        if (std::fabs(plain) <= cheap_below) {
            // Summed in doubles: n of them round by at most n eps each.
            cheap_sum += plain;
            cheap_error +=
                (4.0 + last - first) * EPSILON * std::fabs(plain) * (1.0 + ws.rate_time[r]);
            continue;
        }
        const DoubleDouble c = ws.term_power[q] == 0 ? ws.term_coefficient_dd[q]
                                                     : dd::mul(ws.term_coefficient_dd[q], factor);
        const DoubleDouble v = dd::mul(c, exp_dd(ws, r, t_s));
        bound += std::fabs(v.hi);
        bound_x += std::fabs(v.hi) * ws.rate_time[r];
        sum = dd::add(sum, v);
    }
    sum = dd::add(sum, dd::from(cheap_sum));
    const double terms = static_cast<double>(last - first + 8 + 4 * ws.max_power);
    return {sum.hi, DD_EPSILON * (terms * bound + bound_x) + coefficient_error + cheap_error};
}

Cell evaluate_series(TreeWorkspace &ws, int i, double t_s) {
    const double u = std::ldexp(t_s, ws.series_scale[i]);
    if (!(u <= SERIES_U_LIMIT)) return {0.0, INFINITY};
    if (!ws.series_ready[i]) prepare_series(ws, i);
    DoubleDouble sum = dd::from(0.0);
    double bound = 0.0;
    for (int k = TREE_SERIES_TERMS - 1; k >= 0; --k) {
        sum = dd::add(dd::mul(sum, u), ws.series[i][k]);
        bound = bound * u + std::fabs(ws.series[i][k].hi);
    }
    // The omitted tail is below the last term kept times u / (1 - u / K).
    const double tail =
        std::fabs(ws.series[i][TREE_SERIES_TERMS - 1].hi) * std::pow(u, TREE_SERIES_TERMS);
    return {sum.hi, DD_EPSILON * TREE_SERIES_TERMS * bound + tail};
}

// The slots of powers of t above 0 that some term has, in ascending order.
void list_confluent_slots(TreeWorkspace &ws) {
    ws.confluent_slot_count = 0;
    if (ws.max_power == 0) return;
    const int slots = (ws.max_power + 1) * ws.rate_count;
    std::fill(ws.slot_in_use, ws.slot_in_use + slots, false);
    for (int q = 0; q < ws.term_start[ws.member_count]; ++q)
        ws.slot_in_use[ws.term_slot[q]] = true;
    for (int slot = ws.rate_count; slot < slots; ++slot) {
        if (ws.slot_in_use[slot]) ws.confluent_slot[ws.confluent_slot_count++] = slot;
    }
}

} // namespace

int prepare_tree(const data::NuclideTableView &table, int parent_row, TreeWorkspace &ws) {
    ws.member_count = 0;
    int edge_count = 0;
    const int collected = collect_members(table, parent_row, ws, edge_count);
    if (collected != 0) {
        ws.member_count = 0;
        return collected;
    }
    const int ordered = order_members(ws, edge_count);
    if (ordered != 0) {
        ws.member_count = 0;
        return ordered;
    }
    weight_branches(table, ws);
    assign_rates(table, ws);
    const int solved = solve_coefficients(ws);
    if (solved != 0) {
        ws.member_count = 0;
        return solved;
    }
    summarise_terms(ws);
    for (int i = 0; i < ws.member_count; ++i) {
        ws.moments_slow_count[i] = -1;
        ws.prefix_first[i] = -1;
        ws.prefix_formed[i] = 0;
        ws.prefix_valid[i] = 0;
        // The member's fastest rate is its last term's.
        const int last = ws.term_start[i + 1];
        ws.prefix_exponent[i] = 0;
        if (last > ws.term_start[i])
            ws.prefix_exponent[i] = exponent_of(ws.rate[ws.term_rate[last - 1]]);
    }
    ws.prefixes_used = 0;
    for (int q = 0; q < ws.term_start[ws.member_count]; ++q) {
        ws.term_slot[q] = static_cast<int16_t>(ws.term_power[q] * ws.rate_count + ws.term_rate[q]);
        ws.term_split_index[q] = static_cast<int16_t>(2 * ws.term_slot[q]);
    }
    list_confluent_slots(ws);
    scale_series(ws);
    ws.evaluation = 0;
    for (int r = 0; r < ws.rate_count; ++r) {
        ws.exp_dd_stamp[r] = 0;
        ws.remainder_stamp[r] = 0;
        ws.taylor_stamp[r] = 0;
    }
    ws.series_evaluation = 0;
    return ws.member_count;
}

void evaluate_tree(TreeWorkspace &ws, double t_s, double *atoms_per_parent_atom) {
    const int n = ws.member_count;
    if (t_s == 0.0) {
        atoms_per_parent_atom[0] = 1.0;
        for (int i = 1; i < n; ++i)
            atoms_per_parent_atom[i] = 0.0;
        return;
    }
    // Stamps start at 1 after each prepare; 0 marks nothing cached.
    if (++ws.evaluation == 0) {
        for (int r = 0; r < ws.rate_count; ++r) {
            ws.exp_dd_stamp[r] = 0;
            ws.remainder_stamp[r] = 0;
            ws.taylor_stamp[r] = 0;
        }
        ws.series_evaluation = 0;
        ws.evaluation = 1;
    }
    // The rates rise: the slow ones (mu t below ln 2, where exp(-mu t) - 1
    // is formed directly) come first, those whose exponential has
    // underflowed last. Each rate costs one exp or one expm1.
    int slow = 0;
    int live = ws.rate_count;
    for (int r = 0; r < ws.rate_count; ++r) {
        const double x = ws.rate[r] * t_s;
        ws.rate_time[r] = x;
        if (x < EXPM1_FROM_EXP) {
            const double m = ws.rate[r] == 0.0 ? 0.0 : std::expm1(-x);
            ws.expm1_rate[r] = m;
            ws.exp_rate[r] = 1.0 + m;
            slow = r + 1;
        } else if (x > UNDERFLOW_ARGUMENT) {
            ws.exp_rate[r] = 0.0;
            ws.expm1_rate[r] = -1.0;
            if (live == ws.rate_count) live = r;
        } else {
            ws.exp_rate[r] = std::exp(-x);
            ws.expm1_rate[r] = ws.exp_rate[r] - 1.0;
        }
    }
    ws.slow_rate_count = slow;
    ws.live_rate_count = live;
    int series_slow = slow;
    while (series_slow < ws.rate_count && ws.rate_time[series_slow] < SPLIT_SERIES_BELOW)
        ++series_slow;
    ws.series_slow_count = series_slow;
    double power_of_t[TREE_MAX_POWER + 1];
    DoubleDouble power_of_t_dd[TREE_MAX_POWER + 1];
    power_of_t[0] = 1.0;
    power_of_t_dd[0] = dd::from(1.0);
    for (int k = 1; k <= ws.max_power; ++k) {
        power_of_t_dd[k] = dd::mul(power_of_t_dd[k - 1], t_s);
        power_of_t[k] = power_of_t_dd[k].hi;
    }
    // Slots of underflowed rates are never read, nor those of powers of t
    // that no term has. The split sum's slots are the factors but for the
    // slow rates' t^0. A term's weight bounds its own rounding: the
    // product, t^k and exp up to `rounds` of it, and the argument's
    // rounding, which moves exp(-x) by x exp(-x) (at most |exp(-x) - 1| for
    // slow rates).
    const double rounds = 3.0 + ws.max_power;
    const auto form_slot = [&ws, &power_of_t, rounds](int k, int r) {
        const int slot = k * ws.rate_count + r;
        const double factor = power_of_t[k] * ws.exp_rate[r];
        ws.slot_factor[slot] = factor;
        ws.slot_factor_x[slot] = factor * ws.rate_time[r];
        ws.slot_factor_weight[slot] = rounds * factor + ws.slot_factor_x[slot];
    };
    for (int r = 0; r < live; ++r)
        form_slot(0, r);
    for (int r = 0; r < live; ++r) {
        const bool split = r < slow;
        ws.slot_split[2 * r] = split ? ws.expm1_rate[r] : ws.slot_factor[r];
        ws.slot_split[2 * r + 1] =
            split ? -(rounds + 1.0) * ws.expm1_rate[r] : ws.slot_factor_weight[r];
    }
    for (int c = 0; c < ws.confluent_slot_count; ++c) {
        const int slot = ws.confluent_slot[c];
        const int k = slot / ws.rate_count, r = slot % ws.rate_count;
        if (r >= live) continue;
        form_slot(k, r);
        ws.slot_split[2 * slot] = ws.slot_factor[slot];
        ws.slot_split[2 * slot + 1] = ws.slot_factor_weight[slot];
    }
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
        if (FAST_PATHS && ws.term_offset[i][live] == 0) {
            atoms_per_parent_atom[i] = 0.0;
            continue;
        }
        const Cell split = FAST_PATHS && ws.member_power[i] != 0 ? evaluate_split<true>(ws, i)
                                                                 : evaluate_split<false>(ws, i);
        if (good_enough(split)) {
            atoms_per_parent_atom[i] = split.value > 0.0 ? split.value : 0.0;
        } else if (std::fabs(split.value) + split.error <= ABSOLUTE_FLOOR) {
            atoms_per_parent_atom[i] = 0.0;
        } else {
            ws.split_value[unsettled] = split.value;
            ws.split_error[unsettled] = split.error;
            ws.split_double_double_floor[unsettled] = split.double_double_floor;
            ws.unsettled[unsettled++] = i;
        }
    }
    for (int u = 0; u < unsettled; ++u) {
        const int i = ws.unsettled[u];
        const Cell split{ws.split_value[u], ws.split_error[u], ws.split_double_double_floor[u]};
        Cell best = split;
        double upper = std::fabs(split.value) + split.error;
        const auto consider = [&best, &upper](const Cell &c) {
            if (c.error < best.error) best = c;
            upper = std::min(upper, std::fabs(c.value) + c.error);
        };
        const auto settled = [&best, &upper] {
            return good_enough(best) || upper <= ABSOLUTE_FLOOR;
        };
        // The split series before the plain sum: where the split sum is not
        // good enough, the plain sum hardly ever is.
        if (!settled() && i > 0) consider(evaluate_split_series(ws, i, t_s));
        if (!settled() && ws.slow_rate_count > 0) consider(evaluate_plain(ws, i));
        if (!settled() && ws.vanishing_order[i] >= 2) consider(evaluate_remainders(ws, i));
        if (!settled()) consider(evaluate_series_double(ws, i, t_s));
        // The double-double sum only where it could do better than the
        // best so far.
        const bool could = split.double_double_floor < 0.5 * best.error;
        if (!settled() && could) {
            // What the cell may be off by: the floor, or the target share of
            // the least it can hold.
            const double least = std::max(0.0, std::fabs(best.value) - best.error);
            const double tolerable = 0.01 * std::max(ABSOLUTE_FLOOR, RELATIVE_TARGET * least);
            consider(evaluate_double_double(ws, i, t_s, power_of_t_dd, tolerable));
        }
        if (!settled()) consider(evaluate_series(ws, i, t_s));
        if (!good_enough(best) && upper <= ABSOLUTE_FLOOR) best = {0.0, upper};
        atoms_per_parent_atom[i] = best.value > 0.0 ? best.value : 0.0;
    }
}

} // namespace rpcalc::decay
