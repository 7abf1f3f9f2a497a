"""Ingestion dose coefficients (ICRP 68, workers) joined to the nuclides of the table.

The ICRP names follow ICRP 38 (m, n for isomers), which do not always match the
state numbers of the decay data. An entry is joined on element and mass number to
the state whose half-life in the decay data is nearest the published half-life."""

from __future__ import annotations

import csv
import math
import dataclasses
import pathlib
import re

from .output import DataError

CSV_NAME = "ingestion_icrp68_workers.csv"
MATCH_TOLERANCE = 0.10  # relative half-life difference allowed for a join
LOOSE_MATCH = 0.01      # joins further off than this are listed in the report
REVISED_FACTOR = 20.0   # second pass: half-lives within this factor of each other

SECONDS_PER_UNIT = {
    "s": 1.0,
    "m": 60.0,
    "h": 3600.0,
    "d": 86400.0,
    "y": 365.25 * 86400.0,
}
_NAME = re.compile(r"^([A-Z][a-z]?)-(\d+)([mn]?)$")
_HALF_LIFE = re.compile(r"^\s*([0-9.]+(?:[eE][+-]?\d+)?)\s*([smhdy])\s*$")


def parse_half_life(text: str) -> float:
    """Seconds of a published half-life such as "12.35 y", "26.32 h", "1.6E6 y"."""
    match = _HALF_LIFE.match(text)
    if not match:
        raise ValueError(f"half-life {text!r}")
    return float(match.group(1)) * SECONDS_PER_UNIT[match.group(2)]


@dataclasses.dataclass(frozen=True)
class Entry:
    name: str
    symbol: str
    A: int
    half_life_text: str
    half_life_s: float
    f1: str
    coefficient_sv_per_bq: float
    qa: str
    line: int


@dataclasses.dataclass(frozen=True)
class Join:
    entry: Entry
    key: tuple[int, int, int] | None   # None: no state matched
    relative_difference: float | None  # |T_endf - T_icrp| / T_icrp of the chosen state
    note: str


@dataclasses.dataclass
class IngestionTable:
    rows: list[dict[str, str]]  # every row of the CSV
    defaults: list[Entry]       # the is_default = 1 row of each nuclide


def read_table(path: pathlib.Path) -> IngestionTable:
    with open(path, encoding="utf-8", newline="") as f:
        rows = list(csv.DictReader(f))
    defaults: list[Entry] = []
    seen: set[str] = set()
    for line, row in enumerate(rows, start=2):
        if row.get("is_default") != "1":
            continue
        name = row["nuclide"].strip()
        match = _NAME.match(name)
        if not match:
            raise DataError(f"{path.name} line {line}: nuclide name {name!r}")
        if name in seen:
            raise DataError(f"{path.name} line {line}: second default row of {name}")
        seen.add(name)
        try:
            half_life = parse_half_life(row["half_life_as_published"])
            value = float(row["e50_Sv_per_Bq"])
        except ValueError as err:
            raise DataError(f"{path.name} line {line}: {err}") from None
        defaults.append(Entry(name, match.group(1), int(match.group(2)),
                              row["half_life_as_published"], half_life, row["f1"], value,
                              row.get("qa", ""), line))
    return IngestionTable(rows, defaults)


def _log_distance(t: float, published: float) -> float:
    return abs(math.log(t / published))


def join(entries: list[Entry], states: dict[tuple[int, int], list[tuple[int, float]]],
         z_of_symbol: dict[str, int]) -> list[Join]:
    """Joins each entry to a state (Z, A, state) of the table.

    states: (Z, A) -> [(state, half-life in s from the decay data)], radioactive
    states with a half-life only. "Nearest" compares half-lives by their ratio.

    First pass: the nearest state within MATCH_TOLERANCE. Where two entries choose
    one state, the nearer keeps it. Second pass, for the entries left: the nearest
    state that no entry holds, within a factor REVISED_FACTOR; such a join (a
    half-life revised since the coefficients were published, or isomers named the
    other way round) is marked "revised" for the report."""
    chosen: dict[tuple[int, int, int], Entry] = {}
    distance: dict[str, float] = {}
    joined: dict[str, tuple[tuple[int, int, int], float, str]] = {}
    notes: dict[str, str] = {}
    candidates: dict[str, list[tuple[float, float, int]]] = {}
    for e in entries:
        Z = z_of_symbol.get(e.symbol)
        if Z is None:
            notes[e.name] = f"element {e.symbol} not in the decay data"
            continue
        found = sorted((_log_distance(t, e.half_life_s), abs(t - e.half_life_s) / e.half_life_s,
                        state) for state, t in states.get((Z, e.A), []) if t > 0)
        if not found:
            notes[e.name] = "no state of this nuclide with a half-life in the decay data"
            continue
        candidates[e.name] = found
        _, rel, state = found[0]
        if rel > MATCH_TOLERANCE:
            continue
        key = (Z, e.A, state)
        if key in chosen and distance[chosen[key].name] <= found[0][0]:
            continue
        if key in chosen:
            del joined[chosen[key].name]
        chosen[key] = e
        distance[e.name] = found[0][0]
        joined[e.name] = (key, rel, "")
    for e in entries:
        if e.name in joined or e.name not in candidates:
            continue
        Z = z_of_symbol[e.symbol]
        free = [c for c in candidates[e.name] if (Z, e.A, c[2]) not in chosen]
        if free and free[0][0] <= math.log(REVISED_FACTOR):
            key = (Z, e.A, free[0][2])
            chosen[key] = e
            joined[e.name] = (key, free[0][1], "revised")
            continue
        _, rel, state = candidates[e.name][0]
        if (Z, e.A, state) in chosen and chosen[(Z, e.A, state)] is not e:
            notes[e.name] = (f"nearest state {state} ({100 * rel:.3g} % off) holds "
                             f"{chosen[(Z, e.A, state)].name}")
        else:
            notes[e.name] = f"nearest state {state} is {100 * rel:.3g} % off"
    result: list[Join] = []
    for e in entries:
        if e.name in joined:
            key, rel, note = joined[e.name]
            result.append(Join(e, key, rel, note))
        else:
            rel = candidates[e.name][0][1] if e.name in candidates else None
            result.append(Join(e, None, rel, notes[e.name]))
    return result


def icrp_state(entry: Entry) -> int:
    """The state an ICRP 38 name suggests: none 0, m 1, n 2."""
    return {"": 0, "m": 1, "n": 2}[_NAME.match(entry.name).group(3)]


def missing_f1_rows(table: IngestionTable) -> list[tuple[str, str]]:
    """(nuclide, f1) pairs that every other nuclide of the element lists but this one
    lacks, such as a gut-transfer factor row left out of the transcription."""
    by_element: dict[str, dict[str, set[str]]] = {}
    for row in table.rows:
        match = _NAME.match(row["nuclide"].strip())
        if not match:
            continue
        by_element.setdefault(match.group(1), {}).setdefault(
            row["nuclide"].strip(), set()).add(row["f1"])
    missing: list[tuple[str, str]] = []
    for element in sorted(by_element):
        nuclides = by_element[element]
        if len(nuclides) < 3:
            continue
        every_f1 = set().union(*nuclides.values())
        for f1 in sorted(every_f1):
            lacking = [n for n, f1s in nuclides.items() if f1 not in f1s]
            if len(lacking) == 1:
                missing.append((lacking[0], f1))
    return missing
