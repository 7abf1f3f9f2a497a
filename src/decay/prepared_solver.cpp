/*
 * Solves the Bateman equations of a set of decay chains in two stages. prepare_chains stores, per
 * chain member, the logarithms and signs that do not depend on time; solve_prepared then combines
 * them with one time and adds up the amounts per nuclide row. Members shared with an earlier chain
 * reuse that chain's terms and sums, so chains must be handled in ascending order. When the terms
 * do not fit, the usable flag sends each solve to SOLVE_CHAINS.
 */
#include "decay/prepared_solver.h"

#include <algorithm>
#include <cmath>

namespace rpcalc::decay {

namespace {

// A stored length of 0 counts as 1: the chain then consists of its parent alone.
int length_of(const ChainSet &chains, int k) {
    return chains.chain_length[k] == 0 ? 1 : chains.chain_length[k];
}

double decay_constant(const data::NuclideTableView &table, const ChainSet &chains, int g, int k) {
    return table.rows[chains.chain_member[g][k]].decay_constant_per_s;
}

// Adds the row of member m of chain k, extending the row of member m - 1 as
// the chain solver extends its pair sums. Returns false on equal decay
// constants; sets prepared.usable to false when the row does not fit.
bool add_row(const data::NuclideTableView &table, const ChainSet &chains, int k, int m,
             int term_capacity, PreparedChains &p) {
    // A row for member m takes m terms. Lack of room returns true with usable cleared, because
    // false is reserved for equal decay constants.
    if (p.rows_used == PREPARED_ROW_CAPACITY || p.terms_used + m > term_capacity) {
        p.usable = false;
        return true;
    }
    const int row = p.rows_used++;
    const int start = p.terms_used;
    p.terms_used += m;
    p.row_start[row] = start;
    p.row_of[k][m] = row;

    const double lambda_m = decay_constant(table, chains, m, k);
    const double lambda_before = decay_constant(table, chains, m - 1, k);
    double *sums = p.log_distance_sum + start;
    int8_t *signs = p.sign + start;
    if (m == 2) {
        p.log_lambda_sum[row] = 0.0 + std::log(lambda_before);
        sums[0] = 0.0;
        signs[0] = 1;
    } else {
        const int previous = p.row_of[k][m - 1];
        p.log_lambda_sum[row] = p.log_lambda_sum[previous] + std::log(lambda_before);
        // Member 3, for example, copies the two entries of member 2; the loop below adds
        // ln|lambda_1 - lambda_3| to the first, ln|lambda_2 - lambda_3| to the second and both to
        // the new third.
        std::copy_n(p.log_distance_sum + p.row_start[previous], m - 1, sums);
        std::copy_n(p.sign + p.row_start[previous], m - 1, signs);
    }
    sums[m - 1] = 0.0;
    signs[m - 1] = 1;
    for (int i = 1; i < m; ++i) {
        const double lambda_i = decay_constant(table, chains, i, k);
        // Equal constants would give ln 0 here and a zero denominator in the Bateman term.
        if (lambda_i == lambda_m) return false;
        const double log_distance = std::log(std::fabs(lambda_i - lambda_m));
        sums[i - 1] += log_distance;
        // For one pair the two differences have opposite signs, so exactly one of the two entries
        // flips: with lambda_i = 3 and lambda_m = 1 it is entry i.
        if (lambda_m - lambda_i < 0.0) signs[i - 1] = static_cast<int8_t>(-signs[i - 1]);
        sums[m - 1] += log_distance;
        if (lambda_i - lambda_m < 0.0) signs[m - 1] = static_cast<int8_t>(-signs[m - 1]);
    }
    return true;
}

// Lists the tree's distinct rows in ascending order.
void collect_tree_rows(const ChainSet &chains, PreparedChains &p) {
    for (int k = 1; k <= chains.chain_count; ++k) {
        for (int g = 1; g <= length_of(chains, k); ++g) {
            p.in_tree[chains.chain_member[g][k]] = true;
        }
    }
    p.tree_row_count = 0;
    for (int row = 0; row < data::ROW_TABLE_SIZE; ++row) {
        if (!p.in_tree[row]) continue;
        p.tree_rows[p.tree_row_count++] = row;
        // Resetting each flag leaves in_tree all false, which the next call needs: it sets flags
        // without clearing old ones first.
        p.in_tree[row] = false;
    }
}

} // namespace

int prepare_chains(const data::NuclideTableView &table, const ChainSet &chains,
                   PreparedChains &prepared, int term_capacity) {
    prepared.usable = true;
    prepared.rows_used = 0;
    prepared.terms_used = 0;
    term_capacity = std::min(term_capacity, PREPARED_TERM_CAPACITY);
    collect_tree_rows(chains, prepared);
    for (int k = 1; k <= chains.chain_count; ++k) {
        const int origin = chains.chain_origin[k];
        const int shared = chains.chain_shared[k];
        for (int m = 2; m <= length_of(chains, k); ++m) {
            if (m <= shared) {
                // The origin's rows must exist by now. The copied index also lets the first
                // unshared member extend the origin's last shared row.
                prepared.row_of[k][m] = prepared.row_of[origin][m];
                continue;
            }
            if (!add_row(table, chains, k, m, term_capacity, prepared)) {
                return SOLVE_EQUAL_DECAY_CONSTANTS;
            }
            // Still SOLVE_OK: solve_prepared sees the cleared flag and takes the fallback.
            if (!prepared.usable) return SOLVE_OK;
        }
    }
    return SOLVE_OK;
}

int solve_prepared(const data::NuclideTableView &table, ChainSet &chains, PreparedChains &prepared,
                   double t_s, double amount, double store_time_max_s, RowAmounts &amounts) {
    if (!prepared.usable) {
        return SOLVE_CHAINS(table, chains, t_s, amount, store_time_max_s, amounts);
    }
    for (int i = 0; i < prepared.tree_row_count; ++i) {
        amounts.amount[prepared.tree_rows[i]] = 0.0;
    }
    for (int k = 1; k <= chains.chain_count; ++k) {
        // This changes the caller's ChainSet, and the capped fraction stays for later solves.
        if (chains.chain_fraction[k] > 1.0) chains.chain_fraction[k] = 1.0;
    }
    const bool store_daughters = store_time_max_s > 0.0;
    double lambda[MAX_GENERATIONS + 1];
    for (int k = 1; k <= chains.chain_count; ++k) {
        const int length = length_of(chains, k);
        const double f = chains.chain_fraction[k];
        for (int g = 1; g <= length; ++g)
            lambda[g] = decay_constant(table, chains, g, k);
        const double x = lambda[1] * t_s;
        const double parent_factor = x > EXPONENT_CUT_OFF ? 0.0 : std::exp(-x);
        // Each chain adds its fraction of the parent, so chains starting from the same row
        // together give the sum of their fractions.
        amounts.amount[chains.chain_member[1][k]] += amount * parent_factor * f;

        const int origin = chains.chain_origin[k];
        const int shared = chains.chain_shared[k];
        for (int m = 2; m <= length; ++m) {
            double bateman_sum = 0.0;
            if (m <= shared) {
                // Already computed in this call, at this time, when the origin chain was solved.
                bateman_sum = prepared.bateman[origin][m];
            } else {
                const int row = prepared.row_of[k][m];
                const double *sums = prepared.log_distance_sum + prepared.row_start[row];
                const int8_t *signs = prepared.sign + prepared.row_start[row];
                const double log_lambda_sum = prepared.log_lambda_sum[row];
                for (int j = 1; j <= m; ++j) {
                    // exp(-exponent) is the product of the earlier lambdas over the product of the
                    // distances, times exp(-lambda_j * t). With lambda 2 and 1, the terms for
                    // member 2 are -2 exp(-2t) and +2 exp(-t), which cancel at t = 0.
                    const double exponent = lambda[j] * t_s + sums[j - 1] - log_lambda_sum;
                    if (exponent < EXPONENT_CUT_OFF) {
                        bateman_sum += static_cast<double>(signs[j - 1]) * std::exp(-exponent);
                    }
                }
            }
            // Kept without the amount and fraction, which differ between chains, so that a later
            // chain can reuse it.
            prepared.bateman[k][m] = bateman_sum;
            if (store_daughters) {
                amounts.amount[chains.chain_member[m][k]] += bateman_sum * amount * f;
            }
        }
    }
    return SOLVE_OK;
}

} // namespace rpcalc::decay
