// Lookups on the built-in nuclide tables. Every lookup is constant time: one
// read of the dense index, then direct reads by row or position.
#pragma once

#include <span>

#include "data/nuclide_data.h"

namespace rpcalc::data {

struct NuclideKey {
    int Z;
    int A;
    int state;
};

// The range every nuclide-addressed export accepts: Z 1..110, A 1..270,
// state 0..2 (the neutron at Z 0 is reachable only as a daughter).
constexpr bool key_in_export_range(int Z, int A, int state) {
    return Z >= 1 && Z <= Z_MAX && A >= 1 && A <= A_MAX && state >= 0 && state <= STATE_MAX;
}

// Index entry of a key: 10 * head row + row count, or -1. Any key outside the
// table's own ranges (Z 0..110, A 0..270, state 0..2) gives -1.
int index_entry(int Z, int A, int state);

constexpr int head_row_of(int entry) {
    return entry / 10;
}
constexpr int row_count_of(int entry) {
    return entry - 10 * (entry / 10);
}

// Head row of a key, or 0 when the key names no nuclide.
int find_row(int Z, int A, int state);

inline constexpr int FISSION_SINK = FISSION_SINK_ROW;

// Row 0..FISSION_SINK_ROW; row 0 is all zero.
const NuclideRecord &record(int row);

// ZAS code Z * 10000 + state * 1000 + A of a row, and the key of a code.
int zas_code(int row);
NuclideKey decode_zas(int code);

// Decay modes of a head row, in the order of the data (empty when none).
std::span<const DecayModeEntry> decay_modes(int row);

// Mean energy per decay (eV) of a head row; selector 0..3 (electrons,
// photons, heavy particles, total). 0 when the nuclide has no energy block.
// The caller checks the selector.
double decay_energy(int row, int selector);

// The discrete lines of one kind of a row, ascending in energy.
struct LineSpan {
    const double *energy_ev;
    const double *intensity;
    int count;
};
LineSpan gamma_lines(int row);
LineSpan xray_lines(int row);

// The nuclide tables as a view, so that the chain builder can run on a small
// hand-made table in its tests as well as on the built-in one.
struct NuclideTableView {
    const int32_t *index; // INDEX_SIZE entries
    const NuclideRecord *rows;
    int fission_sink_row;
};
const NuclideTableView &builtin_table();

} // namespace rpcalc::data
