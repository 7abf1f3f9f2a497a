"""Interpretation of one ENDF-6 decay file: the nuclide, its decay modes, mean
energies and radiation spectra (only what the tables use is kept)."""

from __future__ import annotations

import dataclasses
import pathlib
import re

from . import endf
from .output import DataError

STYP_GAMMA = 0
STYP_XRAY = 9  # x-rays and annihilation radiation

# dec-ZZZ_Sy_AAA[mN].endf
FILE_NAME = re.compile(r"^dec-(\d{3})_([A-Z][a-z]?)_(\d{3})(?:m(\d))?\.endf$")

# Text of the description (MF=1) of the files evaluated with a statistical model.
STATISTICAL_MODEL_MARK = "Conv. from CGM"


@dataclasses.dataclass(frozen=True)
class DecayMode:
    rtyp: str        # the digits of RTYP as written, e.g. "1", "1.5", "7.7"
    rfs: int         # isomeric state of the daughter
    q_ev: float
    branching: float  # BR, fraction of decays


@dataclasses.dataclass(frozen=True)
class Line:
    energy_ev: float
    intensity: float  # photons per decay: RI * FD


@dataclasses.dataclass
class Spectrum:
    styp: int
    lcon: int
    fd: float
    erav_ev: float   # mean energy of this radiation per decay
    lines: list[Line]


@dataclasses.dataclass
class Nuclide:
    file_name: str
    symbol: str
    Z: int
    A: int
    liso: int         # isomeric state number (the key's state)
    awr: float        # atomic mass / neutron mass
    stable: bool      # NST = 1
    half_life_s: float
    e_lp_ev: float    # light particles (electrons)
    e_em_ev: float    # electromagnetic radiation
    e_hp_ev: float    # heavy particles
    modes: list[DecayMode]
    spectra: list[Spectrum]
    statistical_model: bool
    misaligned_lines: int

    @property
    def key(self) -> tuple[int, int, int]:
        return (self.Z, self.A, self.liso)

    @property
    def name(self) -> str:
        return nuclide_name(self.symbol, self.A, self.liso)


def nuclide_name(symbol: str, A: int, state: int) -> str:
    suffix = "" if state == 0 else ("m" if state == 1 else f"m{state}")
    return f"{symbol}-{A}{suffix}"


def rtyp_digits(value: float) -> str:
    """RTYP as its decimal digits ("1.55"); each digit is one step of the decay."""
    text = f"{value:.6f}".rstrip("0").rstrip(".")
    if not re.fullmatch(r"\d(\.\d+)?", text) or abs(float(text) - value) > 1e-9:
        raise ValueError(f"RTYP {value!r}")
    return text


def _integer(value: float, what: str, reader: endf.RecordReader, line: int) -> int:
    if value != int(value):
        raise reader.error(f"{what} = {value!r} is not an integer", line)
    return int(value)


def _read_spectrum(reader: endf.RecordReader) -> Spectrum:
    head = reader.list_record("a spectrum")
    styp = _integer(head.head.c2, "STYP", reader, head.head.line)
    lcon = head.head.l1
    ner = head.head.n2
    if len(head.values) != 6:
        raise reader.error(f"spectrum header holds {len(head.values)} values, not 6",
                           head.head.line)
    fd, _, erav = head.values[0], head.values[1], head.values[2]
    if lcon not in (0, 1, 2):
        raise reader.error(f"LCON = {lcon}", head.head.line)
    lines: list[Line] = []
    if lcon != 1:
        for _ in range(ner):
            rec = reader.list_record("a discrete line")
            if len(rec.values) < 3:
                raise reader.error("discrete line with fewer than 3 values", rec.head.line)
            lines.append(Line(rec.head.c1, rec.values[2] * fd))
    if lcon != 0:
        tab = reader.tab1("a continuous spectrum")
        if tab.head.l1 != 0:  # LCOV: a covariance list follows
            reader.list_record("the covariance of a continuous spectrum")
    return Spectrum(styp, lcon, fd, erav, lines)


def read_nuclide(path: pathlib.Path) -> Nuclide:
    """Reads one decay file; raises DataError naming the file and line on any fault."""
    match = FILE_NAME.match(path.name)
    if not match:
        raise DataError(f"{path.name}: file name is not dec-ZZZ_Sy_AAA[mN].endf")
    z_name, symbol, a_name = int(match.group(1)), match.group(2), int(match.group(3))
    with open(path, encoding="ascii") as f:
        statistical = STATISTICAL_MODEL_MARK in f.read()
    reader = endf.RecordReader(path, endf.read_decay_lines(path))
    head = reader.cont("the HEAD record")
    za = int(round(head.c1))
    if za != 1000 * z_name + a_name or head.c1 != za:
        raise reader.error(f"ZA {head.c1!r} does not match the file name", head.line)
    liso, nst, nsp = head.l2, head.n1, head.n2
    if match.group(4) is not None and int(match.group(4)) != liso:
        raise reader.error(f"LISO {liso} does not match the file name", head.line)
    if nst not in (0, 1):
        raise reader.error(f"NST = {nst}", head.line)
    life = reader.list_record("the half-life and mean energies")
    if len(life.values) < 6:
        raise reader.error("fewer than three mean energies", life.head.line)
    half_life = life.head.c1
    e_lp, e_em, e_hp = life.values[0], life.values[2], life.values[4]
    modes_rec = reader.list_record("the decay modes")
    ndk = modes_rec.head.n2
    if len(modes_rec.values) != 6 * max(ndk, 1):
        raise reader.error(f"{len(modes_rec.values)} values for NDK = {ndk}",
                           modes_rec.head.line)
    modes: list[DecayMode] = []
    for k in range(ndk):
        v = modes_rec.values[6 * k:6 * k + 6]
        try:
            digits = rtyp_digits(v[0])
        except ValueError:
            raise reader.error(f"decay mode {k + 1}: RTYP {v[0]!r} is not a digit sequence",
                               modes_rec.head.line) from None
        rfs = _integer(v[1], "RFS", reader, modes_rec.head.line)
        modes.append(DecayMode(digits, rfs, v[2], v[4]))
    spectra = [_read_spectrum(reader) for _ in range(nsp)]
    if not reader.at_end():
        raise reader.error("data left after the last spectrum")
    return Nuclide(
        file_name=path.name, symbol=symbol, Z=z_name, A=a_name, liso=liso, awr=head.c2,
        stable=nst == 1, half_life_s=half_life, e_lp_ev=e_lp, e_em_ev=e_em, e_hp_ev=e_hp,
        modes=modes, spectra=spectra, statistical_model=statistical,
        misaligned_lines=reader.misaligned_lines)


def decay_files(directory: pathlib.Path) -> list[pathlib.Path]:
    files = sorted(p for p in directory.iterdir() if p.name.endswith(".endf"))
    if not files:
        raise DataError(f"{directory}: no .endf files")
    return files


# ---------------------------------------------------------------------------
# The nuclide as the tables hold it.

NEUTRON_MASS_U = 1.00866491595  # atomic mass = AWR * neutron mass
MEAN_LIFE_PER_HALF_LIFE = 1.442695041  # 1 / ln 2


@dataclasses.dataclass
class LineBlock:
    mean_energy_ev: float  # ERAV of the spectrum (sum over merged spectra)
    lines: list[Line]      # ascending energy; equal energies in file order
    spectra: int = 1       # number of source spectra merged into this block


def line_block(spectra: list[Spectrum], styp: int) -> LineBlock | None:
    """The line block of one radiation type: None when the file has no such spectrum.
    Several spectra of one type are merged: their mean energies add (each is per
    decay) and their lines are taken together."""
    chosen = [s for s in spectra if s.styp == styp]
    if not chosen:
        return None
    lines = [line for s in chosen for line in s.lines]
    lines.sort(key=lambda line: line.energy_ev)  # stable: equal energies keep file order
    return LineBlock(sum(s.erav_ev for s in chosen), lines, len(chosen))


@dataclasses.dataclass
class TableNuclide:
    name: str
    Z: int
    A: int
    state: int
    source_file: str | None      # None: added for a daughter the source lacks
    atomic_mass_u: float
    mean_life_s: float           # 0: treated as not decaying
    branches: list               # decay_rules.Branch, one table row each
    modes: list[tuple[int, float]]  # (decay-mode code, percent), file order
    energies_ev: tuple[float, float, float, float] | None  # E_LP, E_EM, E_HP, total
    gamma: LineBlock | None
    xray: LineBlock | None
    ingestion_sv_per_bq: float = 0.0
    half_life_s: float = 0.0     # as in the source (for the ingestion join)

    @property
    def key(self) -> tuple[int, int, int]:
        return (self.Z, self.A, self.state)

    @property
    def decay_constant_per_s(self) -> float:
        return 1.0 / self.mean_life_s if self.mean_life_s > 0 else 0.0


def energy_block(n: Nuclide) -> tuple[float, float, float, float]:
    return (n.e_lp_ev, n.e_em_ev, n.e_hp_ev, n.e_lp_ev + n.e_em_ev + n.e_hp_ev)
