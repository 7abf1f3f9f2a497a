// Search and log-log interpolation in a coefficient table stored as
// logarithms: ln(E / 1 MeV) ascending, an absorption edge as two points of
// equal energy (below-edge value first).
#pragma once

#include <cmath>

namespace rpcalc::shielding {

// ln(E / 1 MeV) of an energy in eV; the tables were generated with the same
// expression, so a tabulated energy meets its point exactly. Below about
// 5e-318 eV the quotient underflows to 0; the difference of logarithms keeps
// the result finite there.
inline double ln_energy_mev(double energy_ev) {
    const double mev = energy_ev / 1e6;
    return mev > 0 ? std::log(mev) : std::log(energy_ev) - std::log(1e6);
}

struct LogTable {
    const double *ln_e;     // count points, ascending
    const double *ln_value; // logarithm of the coefficient at each point
    int count;              // at least 1
};

// Where the energy falls, not a failure (so no core::Status): each caller
// gives below and above the table its own meaning (a fit, the first point,
// 0, or a refusal).
enum class LogLookupStatus { INSIDE, BELOW_TABLE, ABOVE_TABLE };

struct LogLookup {
    LogLookupStatus status;
    double value; // the coefficient when INSIDE, else 0
};

// The coefficient at ln_e: the first point's value at exactly its energy;
// otherwise interpolated between point k - 1 and the first point k >= 1 with
// ln_e <= ln_e[k]. An energy exactly at an edge takes the below-edge value,
// and the two points of an edge never bound one interval.
LogLookup interpolate_log_table(const LogTable &table, double ln_e);

} // namespace rpcalc::shielding
