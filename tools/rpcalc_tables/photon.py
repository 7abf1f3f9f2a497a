"""Builder of the photon interaction tables.

Writes, from the NIST SRD 126 tables under <data>/nist-xcom and the typed table of
material row 134 in tools/data/material_134.txt:

- the attenuation table: per material row 1..154 (1..92 the elements by Z, 93..119
  empty, 120..154 compounds and mixtures) its points in ascending energy, an edge as
  two points of equal energy, stored as ln(E / 1 MeV), ln mu/rho, ln mu_en/rho;
- the soft-tissue and dry-air absorption tables (rows 153 and 122): ln(E / 1 MeV) and
  ln mu_en/rho, both rounded to nine decimals, the last energy rounded up so that
  exactly 20 MeV lies inside.

Doubles are written with repr, the shortest text that reads back as the same double,
so the C++ arrays hold exactly the values computed here.
"""

from __future__ import annotations

import dataclasses
import decimal
import hashlib
import math
import pathlib

from .output import BuildOutput, DataError
from .photon_reader import PhotonTable, read_index, read_table

GENERATOR = "tools/generate_tables.py"
TABLES_FILE = "photon_tables.cpp"
SIZES_FILE = "photon_sizes.h"

MATERIAL_ROW_MAX = 154
ELEMENT_ROWS = range(1, 93)
EMPTY_ROWS = range(93, 120)
COMPOUND_ROWS = range(120, 155)
TYPED_ROW = 134  # not among the NIST files; typed into tools/data
TYPED_ROW_FILE = pathlib.Path(__file__).resolve().parent.parent / "data" / "material_134.txt"
TISSUE_ROW = 153  # soft tissue (ICRU-44)
AIR_ROW = 122  # air, dry (near sea level)
TISSUE_ROW_COUNT = 49
AIR_ROW_COUNT = 38
# The one row whose grid does not start at 1 keV: its published table has no 1 keV point.
LATE_START_ROW = 132
LATE_START_MEV = decimal.Decimal("1.03542E-3")
FIRST_MEV = decimal.Decimal("1E-3")
TOP_EV = 20e6

# The 36 energies every grid carries (MeV).
STANDARD_MEV = tuple(decimal.Decimal(s) for s in (
    "1E-3", "1.5E-3", "2E-3", "3E-3", "4E-3", "5E-3", "6E-3", "8E-3",
    "1E-2", "1.5E-2", "2E-2", "3E-2", "4E-2", "5E-2", "6E-2", "8E-2",
    "1E-1", "1.5E-1", "2E-1", "3E-1", "4E-1", "5E-1", "6E-1", "8E-1",
    "1", "1.25", "1.5", "2", "3", "4", "5", "6", "8", "10", "15", "20"))

_NINE_DECIMALS = decimal.Decimal("1E-9")
_PER_LINE = 4


@dataclasses.dataclass(frozen=True)
class LogPoint:
    ln_e: float
    ln_mu: float
    ln_mu_en: float


@dataclasses.dataclass(frozen=True)
class AttenuationRow:
    row: int
    table: PhotonTable
    points: tuple[LogPoint, ...]


@dataclasses.dataclass(frozen=True)
class AbsorptionRow:
    ln_e: float
    ln_mu_en: float


def ln_energy(energy_ev: float) -> float:
    """ln(E / 1 MeV) computed as the lookup computes it from an energy in eV, so that
    a caller passing a tabulated energy meets the stored value exactly."""
    return math.log(energy_ev / 1e6)


def log_points(table: PhotonTable) -> tuple[LogPoint, ...]:
    return tuple(LogPoint(ln_energy(p.energy_ev), math.log(p.mu), math.log(p.mu_en)) for p in table.points)


def round9(x: float, rounding: str = decimal.ROUND_HALF_EVEN) -> float:
    return float(decimal.Decimal(x).quantize(_NINE_DECIMALS, rounding=rounding))


def absorption_rows(table: PhotonTable) -> tuple[AbsorptionRow, ...]:
    """mu_en/rho of one material in logarithms rounded to nine decimals; the last energy
    is rounded up so that the lookup of exactly 20 MeV is inside the table."""
    rows = []
    last = len(table.points) - 1
    for i, p in enumerate(table.points):
        rounding = decimal.ROUND_CEILING if i == last else decimal.ROUND_HALF_EVEN
        rows.append(AbsorptionRow(round9(ln_energy(p.energy_ev), rounding), round9(math.log(p.mu_en))))
    for i in range(1, len(rows)):
        same_energy = table.points[i].energy_mev == table.points[i - 1].energy_mev
        if same_energy != (rows[i].ln_e == rows[i - 1].ln_e) or rows[i].ln_e < rows[i - 1].ln_e:
            raise DataError(f"{table.source}: rounding to nine decimals changes the order of point {i + 1}")
    if rows[-1].ln_e < ln_energy(TOP_EV):
        raise DataError(f"{table.source}: the rounded last energy lies below 20 MeV")
    return tuple(rows)


def check_row(row: int, table: PhotonTable, index: dict[int, tuple[int, int]]) -> None:
    first = table.points[0].energy_mev
    want_first = LATE_START_MEV if row == LATE_START_ROW else FIRST_MEV
    if first != want_first:
        raise DataError(f"{table.source}: row {row} starts at {first} MeV, expected {want_first} MeV")
    if row in index and index[row] != (len(table.points), table.edge_count):
        raise DataError(f"{table.source}: {len(table.points)} points and {table.edge_count} edges,"
                        f" the index lists {index[row][0]} and {index[row][1]}")


def check_typed_row(table: PhotonTable) -> None:
    energies = tuple(p.energy_mev for p in table.points)
    if energies != STANDARD_MEV:
        raise DataError(f"{table.source}: row {TYPED_ROW} must hold exactly the 36 standard energies")


def read_rows(data_dir: pathlib.Path) -> list[AttenuationRow]:
    xcom = data_dir / "nist-xcom"
    index = read_index(xcom / "index.txt")
    rows = []
    for row in list(ELEMENT_ROWS) + list(COMPOUND_ROWS):
        if row == TYPED_ROW:
            table = read_table(TYPED_ROW_FILE)
            check_typed_row(table)
        else:
            table = read_table(xcom / (f"z{row:02d}.txt" if row in ELEMENT_ROWS else f"m{row}.txt"))
        check_row(row, table, index)
        rows.append(AttenuationRow(row, table, log_points(table)))
    return rows


# ---------------------------------------------------------------------------- emitters

def _inputs_digest(rows: list[AttenuationRow]) -> str:
    listing = "".join(f"{r.table.source} {r.table.sha256}\n" for r in rows)
    return hashlib.sha256(listing.encode("utf-8")).hexdigest()


def _banner(rows: list[AttenuationRow], comment: str) -> str:
    typed = next(r for r in rows if r.row == TYPED_ROW)
    nist = [r for r in rows if r.row != TYPED_ROW]
    return (
        f"{comment} Generated by {GENERATOR} from:\n"
        f"{comment}   NIST SRD 126 X-ray mass attenuation and energy-absorption coefficients, nist-xcom/"
        f" ({len(nist)} files z01..z92, m120..m154; SHA-256 of their 'file sha256' listing"
        f" {_inputs_digest(nist)})\n"
        f"{comment}   material row {TYPED_ROW}, tools/data/{TYPED_ROW_FILE.name} (SHA-256 {typed.table.sha256})\n"
        f"{comment} Do not edit: regenerate with `python3 {GENERATOR}`.\n"
    )


def _values(values: list[float], indent: str = "    ") -> list[str]:
    lines = []
    for i in range(0, len(values), _PER_LINE):
        lines.append(indent + " ".join(repr(v) + "," for v in values[i:i + _PER_LINE]))
    return lines


def _pool(name: str, column: str, rows: list[AttenuationRow]) -> list[str]:
    lines = [f"const double {name}[ATTENUATION_POINT_COUNT] = {{"]
    for r in rows:
        lines.append(f"    // row {r.row}: {r.table.name}")
        lines.extend(_values([getattr(p, column) for p in r.points]))
    lines.append("};")
    return lines


def _absorption(name: str, size: str, table: PhotonTable, rows: tuple[AbsorptionRow, ...]) -> list[str]:
    lines = [f"// {table.name}, from {table.source}: ln(E / 1 MeV), ln(mu_en/rho in cm^2/g)."]
    lines.append(f"const double {name}_LN_E[{size}] = {{")
    lines.extend(_values([r.ln_e for r in rows]))
    lines.append("};")
    lines.append(f"const double {name}_LN_MU_EN[{size}] = {{")
    lines.extend(_values([r.ln_mu_en for r in rows]))
    lines.append("};")
    return lines


def emit_sizes(rows: list[AttenuationRow], tissue: tuple, air: tuple) -> str:
    total = sum(len(r.points) for r in rows)
    return _banner(rows, "//") + "\n".join([
        "#pragma once",
        "",
        "namespace rpcalc::data {",
        "",
        f"inline constexpr int MATERIAL_ROW_MAX = {MATERIAL_ROW_MAX};",
        f"inline constexpr int ATTENUATION_POINT_COUNT = {total};",
        f"inline constexpr int TISSUE_ABSORPTION_ROW_COUNT = {len(tissue)};",
        f"inline constexpr int AIR_ABSORPTION_ROW_COUNT = {len(air)};",
        "",
        "} // namespace rpcalc::data",
        "",
    ])


def emit_tables(rows: list[AttenuationRow], tissue: tuple, air: tuple) -> str:
    by_row = {r.row: r for r in rows}
    lines = ["// clang-format off", '#include "data/attenuation_data.h"', "", "namespace rpcalc::data {", ""]
    lines.append("// Per material row 0..154: first point in the pools, number of points (0: no points).")
    lines.append("const AttenuationRowRange ATTENUATION_ROWS[MATERIAL_ROW_MAX + 1] = {")
    lines.append("    {0, 0}, // row 0: not a material row")
    first = 0
    for row in range(1, MATERIAL_ROW_MAX + 1):
        if row in by_row:
            r = by_row[row]
            lines.append(f"    {{{first}, {len(r.points)}}}, // row {row}: {r.table.name}")
            first += len(r.points)
        else:
            lines.append(f"    {{{first}, 0}}, // row {row}: no points")
    lines.append("};")
    lines.append("")
    lines.extend(_pool("ATTENUATION_LN_E", "ln_e", rows))
    lines.append("")
    lines.extend(_pool("ATTENUATION_LN_MU", "ln_mu", rows))
    lines.append("")
    lines.extend(_pool("ATTENUATION_LN_MU_EN", "ln_mu_en", rows))
    lines.append("")
    lines.extend(_absorption("TISSUE_ABSORPTION", "TISSUE_ABSORPTION_ROW_COUNT", by_row[TISSUE_ROW].table, tissue))
    lines.append("")
    lines.extend(_absorption("AIR_ABSORPTION", "AIR_ABSORPTION_ROW_COUNT", by_row[AIR_ROW].table, air))
    lines.extend(["", "} // namespace rpcalc::data", "// clang-format on", ""])
    return _banner(rows, "//") + "\n".join(lines)


def _kev(energy_mev: decimal.Decimal) -> str:
    return format((energy_mev * 1000).normalize(), "f")


def emit_report(rows: list[AttenuationRow], tissue: tuple, air: tuple) -> str:
    total = sum(len(r.points) for r in rows)
    edges = sum(r.table.edge_count for r in rows)
    out = [
        "## Photon interaction tables",
        "",
        f"Files: `{TABLES_FILE}`, `{SIZES_FILE}`. Source: NIST SRD 126 (Hubbell and Seltzer, X-ray mass"
        " attenuation and mass energy-absorption coefficients, 1 keV to 20 MeV), the tables under"
        f" `nist-xcom/`; material row {TYPED_ROW} from `tools/data/{TYPED_ROW_FILE.name}`, typed from"
        " the reference table of that row because the NIST copy does not hold it.",
        "",
        f"- Attenuation table: {len(rows)} rows with points ({len(ELEMENT_ROWS)} elements, rows 1..92;"
        f" {len(COMPOUND_ROWS)} compounds and mixtures, rows 120..154), {total} points, {edges} edges"
        f" (two points of equal energy each); rows {EMPTY_ROWS.start}..{EMPTY_ROWS.stop - 1} hold no points.",
        "- Stored as ln(E / 1 MeV), ln mu/rho and ln mu_en/rho (cm^2/g). ln E is computed from the"
        " published energy in eV divided by 1e6, as the lookup does, so a tabulated energy meets its"
        " point exactly.",
        f"- Row {LATE_START_ROW} starts at {_kev(LATE_START_MEV)} keV: its published table has no 1 keV point."
        " Every other row starts at 1 keV; every row ends at 20 MeV.",
        f"- Soft-tissue absorption table: row {TISSUE_ROW}, {len(tissue)} rows; dry-air absorption table:"
        f" row {AIR_ROW}, {len(air)} rows. mu_en/rho only, both logarithms rounded to nine decimals;"
        f" the last ln E rounded up to {tissue[-1].ln_e!r} so that exactly 20 MeV lies inside.",
        "- Checks: energies ascending, an edge exactly two points and never a grid end, every grid"
        f" ending at 20 MeV, point and edge counts equal to `nist-xcom/index.txt`, row {TYPED_ROW} on the 36"
        " standard energies, rounding that keeps the order of the absorption tables.",
        "- Repair: a source header that doubles an element name in capitals (`SiliconSILICON`) is read"
        " as the name written once; names only label comments and this table.",
        "",
        "| Row | Material | Points | Edges | First energy (keV) | Source | sha256 (first 12) |",
        "|---|---|---|---|---|---|---|",
    ]
    for r in rows:
        out.append(f"| {r.row} | {r.table.name} | {len(r.points)} | {r.table.edge_count} |"
                   f" {_kev(r.table.points[0].energy_mev)} | {r.table.source} | {r.table.sha256[:12]} |")
    return "\n".join(out) + "\n"


def build(data_dir: pathlib.Path) -> BuildOutput:
    rows = read_rows(pathlib.Path(data_dir))
    by_row = {r.row: r for r in rows}
    tissue = absorption_rows(by_row[TISSUE_ROW].table)
    air = absorption_rows(by_row[AIR_ROW].table)
    if len(tissue) != TISSUE_ROW_COUNT or len(air) != AIR_ROW_COUNT:
        raise DataError(f"absorption tables of {len(tissue)} and {len(air)} rows,"
                        f" expected {TISSUE_ROW_COUNT} and {AIR_ROW_COUNT}")
    return BuildOutput(
        files={
            TABLES_FILE: emit_tables(rows, tissue, air),
            SIZES_FILE: emit_sizes(rows, tissue, air),
        },
        report_section=emit_report(rows, tissue, air),
    )
