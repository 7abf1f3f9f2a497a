/*
 * Turns a key into a head row through the dense index, then uses the row to reach its record and
 * its runs in the pooled arrays. Row 0 stands for no nuclide, so a failed find_row still gives
 * record a row to read. Rows out of range yield the zero record, empty spans or 0.
 */
#include "data/nuclide_lookup.h"

namespace rpcalc::data {

namespace {
constexpr bool in_table_range(int Z, int A, int state) {
    return Z >= 0 && Z <= Z_MAX && A >= 0 && A <= A_MAX && state >= 0 && state <= STATE_MAX;
}

constexpr bool valid_row(int row) {
    return row >= 0 && row < ROW_TABLE_SIZE;
}

LineSpan lines_of(const Run *runs, const double *energy, const double *intensity, int row) {
    // A count of 1 is the header entry alone; a count of 4 means three lines, with start already
    // past the header.
    if (!valid_row(row) || runs[row].count <= 1) return {energy, intensity, 0};
    const Run run = runs[row];
    return {energy + run.start, intensity + run.start, run.count - 1};
}
} // namespace

int index_entry(int Z, int A, int state) {
    if (!in_table_range(Z, A, state)) return -1;
    return generated::NUCLIDE_INDEX[index_position(Z, A, state)];
}

int find_row(int Z, int A, int state) {
    // A missing key's -1 divides to 0, since integer division truncates toward zero; entry 1203
    // gives row 120.
    const int row = head_row_of(index_entry(Z, A, state));
    return row >= 1 ? row : 0;
}

const NuclideRecord &record(int row) {
    return generated::NUCLIDE_ROWS[valid_row(row) ? row : 0];
}

int zas_code(int row) {
    const NuclideRecord &r = record(row);
    return r.Z * 10000 + r.state * 1000 + r.A;
}

NuclideKey decode_zas(int code) {
    // For 271060, code / 1000 is 271, so Z is 27, state 1 and A 60.
    const int Z = code / 10000;
    const int state = code / 1000 - 10 * Z;
    const int A = code - 1000 * (code / 1000);
    return {Z, A, state};
}

std::span<const DecayModeEntry> decay_modes(int row) {
    if (!valid_row(row) || generated::DECAY_MODE_RUNS[row].count <= 0) return {};
    const Run run = generated::DECAY_MODE_RUNS[row];
    return {generated::DECAY_MODES + run.start, static_cast<size_t>(run.count)};
}

double decay_energy(int row, int selector) {
    if (!valid_row(row) || selector < 0 || selector > 3) return 0.0;
    const int start = generated::DECAY_ENERGY_START[row];
    return start > 0 ? generated::DECAY_ENERGY[start + selector] : 0.0;
}

LineSpan gamma_lines(int row) {
    return lines_of(generated::GAMMA_RUNS, generated::GAMMA_ENERGY, generated::GAMMA_INTENSITY,
                    row);
}

LineSpan xray_lines(int row) {
    return lines_of(generated::XRAY_RUNS, generated::XRAY_ENERGY, generated::XRAY_INTENSITY, row);
}

const NuclideTableView &builtin_table() {
    static constexpr NuclideTableView view{generated::NUCLIDE_INDEX, generated::NUCLIDE_ROWS,
                                           FISSION_SINK_ROW};
    return view;
}

} // namespace rpcalc::data
