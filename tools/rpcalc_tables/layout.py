"""Lays the nuclides out as the C++ tables: rows, index, pooled runs.

Checks every invariant of the layout before anything is emitted."""

from __future__ import annotations

import dataclasses
import math

from .decay_model import LineBlock, TableNuclide
from .output import DataError

Z_MAX, A_MAX, STATE_MAX = 110, 270, 2
INDEX_SIZE = (A_MAX + 1) * (Z_MAX + 1) * (STATE_MAX + 1)
FISSION_SINK_KEY = (110, 270, 0)
MAX_ROWS_PER_NUCLIDE = 9


def index_position(Z: int, A: int, state: int) -> int:
    return A * 333 + Z * 3 + state


# One row: A, Z, state, atomic mass (u), mean life (s), decay constant (1/s),
# ingestion coefficient (Sv/Bq), dA, dZ, dstate, branch percent.
Row = tuple[int, int, int, float, float, float, float, int, int, int, float]
ZERO_ROW: Row = (0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0, 0, 0, 0.0)


@dataclasses.dataclass
class LinePool:
    runs: list[tuple[int, int]]  # per row: (start, count) ; count = lines + 1, 0 = none
    energy: list[float]
    intensity: list[float]
    blocks: int = 0
    lines: int = 0


@dataclasses.dataclass
class Tables:
    index: list[int]
    rows: list[Row]
    head_rows: dict[tuple[int, int, int], int]
    mode_runs: list[tuple[int, int]]
    modes: list[tuple[int, float]]       # position 0 unused
    energy_start: list[int]
    energy: list[float]                  # position 0 holds 0
    gamma: LinePool
    xray: LinePool

    @property
    def fission_sink_row(self) -> int:
        return len(self.rows) - 1

    @property
    def row_table_size(self) -> int:
        return len(self.rows)


def _line_pool(nuclides: list[TableNuclide], head: dict, size: int, kind: str) -> LinePool:
    pool = LinePool([(0, 0)] * size, [], [])
    for t in nuclides:
        block: LineBlock | None = t.gamma if kind == "gamma" else t.xray
        if block is None:
            continue
        pool.energy.append(block.mean_energy_ev)  # header entry
        pool.intensity.append(0.0)
        start = len(pool.energy)
        for line in block.lines:
            pool.energy.append(line.energy_ev)
            pool.intensity.append(line.intensity)
        pool.runs[head[t.key]] = (start, len(block.lines) + 1)
        pool.blocks += 1
        pool.lines += len(block.lines)
    return pool


def lay_out(nuclides: list[TableNuclide]) -> Tables:
    """nuclides: in table order (ascending A, then Z, then state)."""
    order = [(t.A, t.Z, t.state) for t in nuclides]
    if order != sorted(order) or len(set(order)) != len(order):
        raise DataError("nuclides are not in ascending, distinct (A, Z, state) order")
    rows: list[Row] = [ZERO_ROW]
    head: dict[tuple[int, int, int], int] = {}
    index = [-1] * INDEX_SIZE
    for t in nuclides:
        if t.key == FISSION_SINK_KEY:
            raise DataError(f"{t.name} takes the fission sink's key")
        n = len(t.branches)
        if not 1 <= n <= MAX_ROWS_PER_NUCLIDE:
            raise DataError(f"{t.name} needs {n} rows; the index holds 1..9")
        head[t.key] = len(rows)
        index[index_position(*t.key)] = 10 * len(rows) + n
        for b in t.branches:
            rows.append((t.A, t.Z, t.state, t.atomic_mass_u, t.mean_life_s,
                         t.decay_constant_per_s, t.ingestion_sv_per_bq,
                         b.dA, b.dZ, b.dstate, b.percent))
    sink_row = len(rows)
    rows.append((FISSION_SINK_KEY[1], FISSION_SINK_KEY[0], 0) + ZERO_ROW[3:])
    index[index_position(*FISSION_SINK_KEY)] = 10 * sink_row + 1
    size = len(rows)

    mode_runs = [(0, 0)] * size
    modes: list[tuple[int, float]] = [(0, 0.0)]
    energy_start = [0] * size
    energy: list[float] = [0.0]
    for t in nuclides:
        r = head[t.key]
        if t.modes:
            mode_runs[r] = (len(modes), len(t.modes))
            modes.extend(t.modes)
        if t.energies_ev is not None:
            energy_start[r] = len(energy)
            energy.extend(t.energies_ev)
    tables = Tables(index, rows, head, mode_runs, modes, energy_start, energy,
                    _line_pool(nuclides, head, size, "gamma"),
                    _line_pool(nuclides, head, size, "xray"))
    verify(tables)
    return tables


def _finite(values, what: str) -> None:
    for v in values:
        if isinstance(v, float) and not math.isfinite(v):
            raise DataError(f"{what} holds a value that is not finite")


def daughter_entry(tables: Tables, row: Row) -> int:
    A, Z, state, *_ = row
    dA, dZ, ds = row[7], row[8], row[9]
    if Z + dZ >= 1000:
        return tables.index[index_position(*FISSION_SINK_KEY)]
    key = (Z + dZ, A + dA, state + ds)
    if not (0 <= key[0] <= Z_MAX and 0 <= key[1] <= A_MAX and 0 <= key[2] <= STATE_MAX):
        return -1
    return tables.index[index_position(*key)]


def verify(t: Tables) -> None:
    """Stops generation when an invariant of the tables is broken."""
    if t.rows[0] != ZERO_ROW:
        raise DataError("row 0 is not all zero")
    sink = t.fission_sink_row
    if t.rows[sink] != (270, 110, 0) + ZERO_ROW[3:]:
        raise DataError("the last row is not the fission sink")
    if t.index[index_position(*FISSION_SINK_KEY)] != 10 * sink + 1:
        raise DataError("the fission sink's index entry is wrong")
    for r, row in enumerate(t.rows[1:-1], start=1):
        mean_life = row[4]
        if mean_life > 0 and daughter_entry(t, row) <= 0:
            raise DataError(f"row {r} (Z {row[1]}, A {row[0]}, state {row[2]}): "
                            "its branch leads to no nuclide of the table")
    for position, entry in enumerate(t.index):
        if entry == -1:
            continue
        r, n = entry // 10, entry % 10
        A, rest = divmod(position, 333)
        Z, state = divmod(rest, 3)
        if not (r >= 1 and 1 <= n <= MAX_ROWS_PER_NUCLIDE and r + n <= len(t.rows)):
            raise DataError(f"index entry {entry} at (Z {Z}, A {A}, state {state})")
        for k in range(r, r + n):
            if t.rows[k][:3] != (A, Z, state):
                raise DataError(f"row {k} does not belong to (Z {Z}, A {A}, state {state})")
    for pool, name in ((t.gamma, "gamma"), (t.xray, "x-ray")):
        for start, count in pool.runs:
            if count:
                energies = pool.energy[start:start + count - 1]
                if energies != sorted(energies):
                    raise DataError(f"a {name} block is not in ascending energy")
        _finite(pool.energy + pool.intensity, f"the {name} pool")
    for s in range(1, len(t.energy), 4):
        block = t.energy[s:s + 4]
        if block[3] != block[0] + block[1] + block[2]:
            raise DataError(f"energy block at {s}: total is not the sum")
    _finite([v for row in t.rows for v in row], "the nuclide rows")
    _finite(t.energy, "the energy pool")
