#include "decay/chain_solver.h"

#include <cmath>

namespace rpcalc::decay {

namespace {

// Per-chain terms of the Bateman sum that do not depend on the time: for each
// member position j, the sum of ln|lambda_m - lambda_j| over the members m
// before the current one (other than j) and the product of the signs of
// (lambda_m - lambda_j). Each logarithm is formed once per chain; the sums grow
// in ascending order of m as members are added.
struct ChainTerms {
    double lambda[MAX_GENERATIONS + 1];
    double log_distance_sum[MAX_GENERATIONS + 1];
    double sign[MAX_GENERATIONS + 1];
};

double sign_of(double difference) {
    return difference < 0.0 ? -1.0 : 1.0;
}

// Adds member n to the pair sums. Returns false when its decay constant equals
// that of an earlier member.
bool add_member(ChainTerms &terms, int n) {
    const double lambda_n = terms.lambda[n];
    terms.log_distance_sum[n] = 0.0;
    terms.sign[n] = 1.0;
    for (int m = 1; m < n; ++m) {
        const double lambda_m = terms.lambda[m];
        if (lambda_m == lambda_n) return false;
        const double log_distance = std::log(std::fabs(lambda_m - lambda_n));
        terms.log_distance_sum[m] += log_distance;
        terms.sign[m] *= sign_of(lambda_n - lambda_m);
        terms.log_distance_sum[n] += log_distance;
        terms.sign[n] *= sign_of(lambda_m - lambda_n);
    }
    return true;
}

// Solves one chain of length members (1 or more) and adds its contributions.
int solve_chain(const data::NuclideTableView &table, const ChainSet &chains, int k, int length,
                double t_s, double amount, bool store_daughters, RowAmounts &amounts) {
    ChainTerms terms;
    for (int i = 1; i <= length; ++i) {
        terms.lambda[i] = table.rows[chains.chain_member[i][k]].decay_constant_per_s;
    }
    const double f = chains.chain_fraction[k];
    const double x = terms.lambda[1] * t_s;
    const double parent_factor = x > EXPONENT_CUT_OFF ? 0.0 : std::exp(-x);
    amounts.amount[chains.chain_member[1][k]] += amount * parent_factor * f;

    terms.log_distance_sum[1] = 0.0;
    terms.sign[1] = 1.0;
    double log_lambda_sum = 0.0; // ln lambda_1 + ... + ln lambda_(n-1)
    for (int n = 2; n <= length; ++n) {
        log_lambda_sum += std::log(terms.lambda[n - 1]);
        if (!add_member(terms, n)) return SOLVE_EQUAL_DECAY_CONSTANTS;
        double bateman_sum = 0.0;
        for (int j = 1; j <= n; ++j) {
            const double exponent =
                terms.lambda[j] * t_s + terms.log_distance_sum[j] - log_lambda_sum;
            if (exponent < EXPONENT_CUT_OFF) bateman_sum += terms.sign[j] * std::exp(-exponent);
        }
        if (store_daughters) {
            amounts.amount[chains.chain_member[n][k]] += bateman_sum * amount * f;
        }
    }
    return SOLVE_OK;
}

} // namespace

int SOLVE_CHAINS(const data::NuclideTableView &table, ChainSet &chains, double t_s, double amount,
                 double store_time_max_s, RowAmounts &amounts) {
    for (double &a : amounts.amount)
        a = 0.0;
    for (int k = 1; k <= chains.chain_count; ++k) {
        if (chains.chain_fraction[k] > 1.0) chains.chain_fraction[k] = 1.0;
    }
    const bool store_daughters = store_time_max_s > 0.0;
    for (int k = 1; k <= chains.chain_count; ++k) {
        const int length = chains.chain_length[k] == 0 ? 1 : chains.chain_length[k];
        const int status =
            solve_chain(table, chains, k, length, t_s, amount, store_daughters, amounts);
        if (status != SOLVE_OK) return status;
    }
    return SOLVE_OK;
}

} // namespace rpcalc::decay
