"""Selection of the nuclides that enter the tables and the named repair rules that
make every decay branch lead to a nuclide of the table (or to fission).

Every rule that changes or leaves out something records it, so that the data report
lists each repair and each left-out nuclide with its reason."""

from __future__ import annotations

import collections
import dataclasses

from . import decay_rules
from .decay_model import (MEAN_LIFE_PER_HALF_LIFE, NEUTRON_MASS_U, Nuclide, TableNuclide,
                          STYP_GAMMA, STYP_XRAY, energy_block, line_block, nuclide_name)
from .output import DataError

Z_MAX, A_MAX, STATE_MAX = 110, 270, 2
FISSION_SINK_KEY = (110, 270, 0)

# Names of the rules, as the report shows them.
OUTSIDE_KEY_SPACE = "outside-key-space"
FISSION_SINK_COLLISION = "fission-sink-key"
DECAYS_INTO_LEFT_OUT = "decays-into-left-out"
NO_DECAY_MODE = "radioactive-without-decay-mode"
NO_HALF_LIFE = "radioactive-without-half-life"
ISOMER_TO_GROUND = "absent-isomer-to-ground-state"
ADD_ABSENT_DAUGHTER = "absent-daughter-added"
MERGE_SPECTRA = "spectra-of-one-type-merged"


@dataclasses.dataclass(frozen=True)
class Repair:
    rule: str
    subject: str
    detail: str


@dataclasses.dataclass(frozen=True)
class LeftOut:
    name: str
    file_name: str
    rule: str
    reason: str


@dataclasses.dataclass
class Selection:
    nuclides: list[TableNuclide]  # in table order: ascending A, then Z, then state
    left_out: list[LeftOut]
    repairs: list[Repair]
    # (RTYP, code) -> number of decay-mode entries: how the source's modes map
    # onto the codes, multiplicities folded into the code of their kind.
    mode_codes_by_rtyp: dict[tuple[str, int], int]


def in_key_space(key: tuple[int, int, int]) -> bool:
    Z, A, state = key
    return 0 <= Z <= Z_MAX and 0 <= A <= A_MAX and 0 <= state <= STATE_MAX


def _daughter(n: Nuclide, b: decay_rules.Branch) -> tuple[int, int, int]:
    return (n.Z + b.dZ, n.A + b.dA, n.liso + b.dstate)


def _branches(n: Nuclide) -> list[decay_rules.Branch]:
    try:
        return [decay_rules.branch_of(m.rtyp, m.rfs, n.liso, m.branching) for m in n.modes]
    except ValueError as err:
        raise DataError(f"{n.file_name}: {err}") from None


def _symbols(nuclides: list[Nuclide]) -> dict[int, str]:
    return {n.Z: n.symbol for n in nuclides}


def select(nuclides: list[Nuclide]) -> Selection:
    repairs: list[Repair] = []
    left_out: list[LeftOut] = []
    kept: dict[tuple[int, int, int], Nuclide] = {}
    for n in nuclides:
        if n.key in kept:
            raise DataError(f"{n.file_name}: key {n.key} also in {kept[n.key].file_name}")
        if not in_key_space(n.key):
            left_out.append(LeftOut(n.name, n.file_name, OUTSIDE_KEY_SPACE,
                                    f"key (Z {n.Z}, A {n.A}, state {n.liso}) outside "
                                    f"Z 0..{Z_MAX}, A 0..{A_MAX}, state 0..{STATE_MAX}"))
        elif n.key == FISSION_SINK_KEY:
            left_out.append(LeftOut(n.name, n.file_name, FISSION_SINK_COLLISION,
                                    "its key (110, 270, 0) is the fission sink's"))
        else:
            kept[n.key] = n
    branches = {key: _branches(n) for key, n in kept.items()}
    left_keys = {(n.Z, n.A, n.liso): n.name for n in nuclides if n.key not in kept}

    # A nuclide that decays into a left-out nuclide would leave a chain without its
    # daughter: it is left out too, until no such nuclide remains.
    changed = True
    while changed:
        changed = False
        for key in sorted(kept):
            n = kept[key]
            into = [_daughter(n, b) for b in branches[key]
                    if not b.is_fission and _daughter(n, b) in left_keys]
            if into:
                names = ", ".join(left_keys[d] for d in into)
                left_out.append(LeftOut(n.name, n.file_name, DECAYS_INTO_LEFT_OUT,
                                        f"decays into the left-out {names}"))
                left_keys[key] = n.name
                del kept[key]
                del branches[key]
                changed = True

    symbols = _symbols(nuclides)
    added: dict[tuple[int, int, int], TableNuclide] = {}
    table: list[TableNuclide] = []
    mode_rows: dict[tuple[int, int, int], list[tuple[int, float]]] = {}
    by_rtyp: collections.Counter[tuple[str, int]] = collections.Counter()
    for key in sorted(kept):
        n = kept[key]
        mean_life = 0.0 if n.stable else n.half_life_s * MEAN_LIFE_PER_HALF_LIFE
        rows = branches[key]
        if not n.stable and not n.modes:
            repairs.append(Repair(NO_DECAY_MODE, n.name,
                                  "radioactive in the source but without a decay mode: "
                                  "treated as not decaying (mean life 0, one zero branch)"))
            mean_life = 0.0
        if not n.stable and n.modes and n.half_life_s <= 0:
            repairs.append(Repair(NO_HALF_LIFE, n.name,
                                  "radioactive without a half-life in the source: mean life 0 "
                                  "(not followed by the chain builder); its branches are kept"))
            mean_life = 0.0
        fixed: list[decay_rules.Branch] = []
        for b in rows:
            if b.is_fission:
                fixed.append(b)
                continue
            d = _daughter(n, b)
            if d in kept:
                fixed.append(b)
                continue
            if not in_key_space(d) or d == FISSION_SINK_KEY:
                raise DataError(f"{n.file_name}: branch to {d}, outside the table, has no rule")
            ground = (d[0], d[1], 0)
            dname = nuclide_name(symbols.get(d[0], f"Z{d[0]}"), d[1], d[2])
            if d[2] > 0 and ground in kept:
                fixed.append(decay_rules.Branch(b.dA, b.dZ, -n.liso, b.percent))
                repairs.append(Repair(ISOMER_TO_GROUND, n.name,
                                      f"branch of {b.percent!r} % to the absent {dname} "
                                      f"leads to its ground state {kept[ground].name}"))
                continue
            if d not in added:
                added[d] = TableNuclide(
                    name=dname, Z=d[0], A=d[1], state=d[2], source_file=None,
                    atomic_mass_u=float(d[1]), mean_life_s=0.0,
                    branches=[decay_rules.ZERO_BRANCH], modes=[], energies_ev=None,
                    gamma=None, xray=None)
            fixed.append(b)
            repairs.append(Repair(ADD_ABSENT_DAUGHTER, n.name,
                                  f"branch of {b.percent!r} % to {dname}, which has no file: "
                                  f"{dname} added as a nuclide that does not decay "
                                  f"(mass {d[1]} u, no energies, no lines)"))
        if mean_life == 0.0 and not n.modes:
            fixed = [decay_rules.ZERO_BRANCH]
        mode_rows[key] = []
        for m in n.modes:
            try:
                code = decay_rules.mode_code(m.rtyp, m.rfs, n.liso)
            except ValueError as err:
                raise DataError(f"{n.file_name}: {err}") from None
            mode_rows[key].append((code, 100.0 * m.branching))
            by_rtyp[(m.rtyp, code)] += 1
        gamma = line_block(n.spectra, STYP_GAMMA)
        xray = line_block(n.spectra, STYP_XRAY)
        for kind, block in (("gamma", gamma), ("x-ray", xray)):
            if block is not None and block.spectra > 1:
                repairs.append(Repair(MERGE_SPECTRA, n.name,
                                      f"{block.spectra} {kind} spectra merged into one block "
                                      "(mean energies added, lines sorted together)"))
        table.append(TableNuclide(
            name=n.name, Z=n.Z, A=n.A, state=n.liso, source_file=n.file_name,
            atomic_mass_u=n.awr * NEUTRON_MASS_U, mean_life_s=mean_life, branches=fixed,
            modes=[], energies_ev=energy_block(n), gamma=gamma, xray=xray,
            half_life_s=n.half_life_s))
    for t in table:
        t.modes = mode_rows[t.key]
    for key, t in added.items():
        if key in kept:
            raise DataError(f"added {t.name} collides with a nuclide of the source")
    table.extend(added.values())
    table.sort(key=lambda t: (t.A, t.Z, t.state))
    return Selection(table, left_out, repairs, dict(sorted(by_rtyp.items())))
