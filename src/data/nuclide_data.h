// Layout of the built-in nuclide tables. The tables themselves are written by
// the generator (tools/generate_tables.py) into src/data/generated/; this
// header declares them and the types their rows use.
#pragma once

#include <cstdint>

#include "data/generated/nuclide_sizes.h"

namespace rpcalc::data {

// Key space of the index: Z 0..110, A 0..270, state 0..2.
inline constexpr int Z_MAX = 110;
inline constexpr int A_MAX = 270;
inline constexpr int STATE_MAX = 2;
inline constexpr int INDEX_SIZE = (A_MAX + 1) * (Z_MAX + 1) * (STATE_MAX + 1);

// Key of the fission sink, the one daughter of every fission branch.
inline constexpr int FISSION_SINK_Z = 110;
inline constexpr int FISSION_SINK_A = 270;

// A branch whose Z + dZ reaches this marks fission.
inline constexpr int FISSION_DZ = 1000;

constexpr int index_position(int Z, int A, int state) {
    return A * 333 + Z * 3 + state;
}

// One row of the nuclide table: the nuclide's own values (repeated on every
// row it occupies) and one decay branch.
struct NuclideRecord {
    int32_t A;
    int32_t Z;
    int32_t state;
    double atomic_mass_u;
    double mean_life_s;          // 0: treated as not decaying
    double decay_constant_per_s; // 1 / mean life, stored; 0 when mean life is 0
    double ingestion_sv_per_bq;  // ICRP 68 workers; 0 where none is given
    int32_t dA;
    int32_t dZ; // FISSION_DZ or more marks fission
    int32_t dstate;
    double branch_percent;
};

// Start position and count of a row's run in a pooled array; count 0: none.
struct Run {
    int32_t start;
    int32_t count;
};

struct DecayModeEntry {
    int32_t code;
    double percent;
};

namespace generated {
// Index [A][Z][state]: -1, or 10 * head row + number of rows.
extern const int32_t NUCLIDE_INDEX[INDEX_SIZE];
// Rows 0..FISSION_SINK_ROW; row 0 is all zero, the last row the fission sink.
extern const NuclideRecord NUCLIDE_ROWS[ROW_TABLE_SIZE];
// Decay modes: run per row into DECAY_MODES (position 0 unused).
extern const Run DECAY_MODE_RUNS[ROW_TABLE_SIZE];
extern const DecayModeEntry DECAY_MODES[DECAY_MODE_POOL_SIZE];
// Decay energies: start per row (0: none) of a block of four in DECAY_ENERGY
// (electrons, photons, heavy particles, total); position 0 holds 0.
extern const int32_t DECAY_ENERGY_START[ROW_TABLE_SIZE];
extern const double DECAY_ENERGY[DECAY_ENERGY_POOL_SIZE];
// Photon lines. Per row: start = index of the first line (one past the block's
// header entry), count = lines + 1 (0: no block). The header entry holds the
// block's mean energy per decay in the energy pool and 0 as intensity.
extern const Run GAMMA_RUNS[ROW_TABLE_SIZE];
extern const double GAMMA_ENERGY[GAMMA_POOL_SIZE];
extern const double GAMMA_INTENSITY[GAMMA_POOL_SIZE];
extern const Run XRAY_RUNS[ROW_TABLE_SIZE];
extern const double XRAY_ENERGY[XRAY_POOL_SIZE];
extern const double XRAY_INTENSITY[XRAY_POOL_SIZE];
} // namespace generated

} // namespace rpcalc::data
