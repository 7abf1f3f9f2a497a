"""Builder of the point-isotropic exposure buildup tables (G-P coefficients).

Reads <data>/ans-6.4.3-gp/gp_exposure.csv (ANSI/ANS-6.4.3-1991 geometric-progression
coefficients b, c, a, Xk, d per medium and energy) and writes them as one row pool with
a range per medium, energies ascending. Rows that look like copies are kept and listed
as suspect in the data report and flagged in the table, by two rules:

- a row whose five coefficients equal those of another row (another medium or energy);
- two media at the same energy that share at least four of the five coefficients.
"""

from __future__ import annotations

import csv
import dataclasses
import hashlib
import io
import math
import pathlib

from .emit_cpp import banner, cpp_double
from .output import BuildOutput, DataError

SOURCE = "ans-6.4.3-gp/gp_exposure.csv"
TABLES_FILE = "buildup_tables.cpp"
SIZES_FILE = "buildup_sizes.h"
COLUMNS = ("material", "Z", "energy_MeV", "b", "c", "a", "Xk", "d")
COEFFICIENTS = ("b", "c", "a", "Xk", "d")
LOWEST_MEV = 0.015
HIGHEST_MEV = 15.0
FIT_DEPTH_MFP = 40.0


@dataclasses.dataclass(frozen=True)
class GpRow:
    medium: str
    energy_mev: float
    b: float
    c: float
    a: float
    xk: float
    d: float

    @property
    def coefficients(self) -> tuple[float, ...]:
        return (self.b, self.c, self.a, self.xk, self.d)


@dataclasses.dataclass(frozen=True)
class GpMedium:
    name: str
    z: int  # 0 for a compound
    rows: tuple[GpRow, ...]


def gp_factor(row: GpRow, mfp: float) -> float:
    """The G-P form of the buildup factor at depth mfp (mean free paths)."""
    if mfp == 0:
        return 1.0
    k = row.c * mfp ** row.a + row.d * (math.tanh(mfp / row.xk - 2) - math.tanh(-2)) / (1 - math.tanh(-2))
    if k == 1:
        return 1 + (row.b - 1) * mfp
    return 1 + (row.b - 1) * (k ** mfp - 1) / (k - 1)


def parse(text: str, source: str = SOURCE) -> list[GpMedium]:
    reader = csv.reader(io.StringIO(text))
    header = next(reader, None)
    if header is None or tuple(h.strip() for h in header) != COLUMNS:
        raise DataError(f"{source}: header must be {','.join(COLUMNS)}")
    media: dict[str, list[GpRow]] = {}
    zs: dict[str, int] = {}
    for number, fields in enumerate(reader, start=2):
        if not fields or not "".join(fields).strip():
            continue
        if len(fields) != len(COLUMNS):
            raise DataError(f"{source}:{number}: expected {len(COLUMNS)} fields, found {len(fields)}")
        name = fields[0].strip()
        try:
            z = int(fields[1]) if fields[1].strip() else 0
            values = [float(f) for f in fields[2:]]
        except ValueError as err:
            raise DataError(f"{source}:{number}: {err}") from None
        if not all(math.isfinite(v) for v in values):
            raise DataError(f"{source}:{number}: a value is not finite")
        row = GpRow(name, *values)
        if not LOWEST_MEV <= row.energy_mev <= HIGHEST_MEV:
            raise DataError(f"{source}:{number}: energy {row.energy_mev} MeV outside 0.015..15 MeV")
        if row.b < 1 or row.xk <= 0:
            raise DataError(f"{source}:{number}: b below 1 or Xk not positive")
        if name in media and (media[name][-1].energy_mev >= row.energy_mev or zs[name] != z):
            raise DataError(f"{source}:{number}: energies of {name} must ascend, Z must not change")
        if name not in media and name in zs:
            raise DataError(f"{source}:{number}: rows of {name} are not contiguous")
        media.setdefault(name, []).append(row)
        zs[name] = z
    if not media:
        raise DataError(f"{source}: no rows")
    out = []
    for name, rows in media.items():
        if len(rows) < 2:
            raise DataError(f"{source}: {name} has fewer than two energies")
        out.append(GpMedium(name, zs[name], tuple(rows)))
    return out


def suspect_rows(media: list[GpMedium]) -> dict[tuple[str, float], str]:
    """(medium, energy) -> why the row looks like a copy."""
    rows = [r for m in media for r in m.rows]
    why: dict[tuple[str, float], str] = {}
    for i, r in enumerate(rows):
        for s in rows[i + 1:]:
            if r.coefficients == s.coefficients:
                why[(r.medium, r.energy_mev)] = f"all five coefficients equal {s.medium} at {s.energy_mev:g} MeV"
                why[(s.medium, s.energy_mev)] = f"all five coefficients equal {r.medium} at {r.energy_mev:g} MeV"
            elif r.energy_mev == s.energy_mev and r.medium != s.medium:
                shared = [n for n, x, y in zip(COEFFICIENTS, r.coefficients, s.coefficients) if x == y]
                if len(shared) >= 4:
                    text = f"shares {', '.join(shared)} with {{}} at the same energy"
                    why.setdefault((r.medium, r.energy_mev), text.format(s.medium))
                    why.setdefault((s.medium, s.energy_mev), text.format(r.medium))
    return why


def emit_sizes(sources: list[str], media: list[GpMedium]) -> str:
    total = sum(len(m.rows) for m in media)
    return banner(sources) + "\n".join([
        "#pragma once",
        "",
        "namespace rpcalc::data {",
        "",
        f"inline constexpr int GP_MEDIUM_COUNT = {len(media)};",
        f"inline constexpr int GP_ROW_COUNT = {total};",
        f"inline constexpr double GP_FIT_DEPTH_MFP = {cpp_double(FIT_DEPTH_MFP)};",
        "",
        "} // namespace rpcalc::data",
        "",
    ])


def emit_tables(sources: list[str], media: list[GpMedium], suspect) -> str:
    lines = ["// clang-format off", '#include "data/buildup_data.h"', "", "namespace rpcalc::data {", ""]
    lines.append("// name, Z (0 for a compound), first row, number of rows")
    lines.append("const GpMedium GP_MEDIA[GP_MEDIUM_COUNT] = {")
    first = 0
    for m in media:
        lines.append(f'    {{"{m.name}", {m.z}, {first}, {len(m.rows)}}},')
        first += len(m.rows)
    lines.append("};")
    lines.append("")
    lines.append("// energy (MeV), ln(E / 1 MeV), b, c, a, Xk, d, suspect")
    lines.append("const GpRow GP_ROWS[GP_ROW_COUNT] = {")
    for m in media:
        lines.append(f"    // {m.name}")
        for r in m.rows:
            values = ", ".join(cpp_double(v) for v in (r.energy_mev, math.log(r.energy_mev)) + r.coefficients)
            flag = "true" if (m.name, r.energy_mev) in suspect else "false"
            lines.append(f"    {{{values}, {flag}}},")
    lines.append("};")
    lines.extend(["", "} // namespace rpcalc::data", "// clang-format on", ""])
    return banner(sources) + "\n".join(lines)


def emit_report(media: list[GpMedium], suspect, digest: str) -> str:
    total = sum(len(m.rows) for m in media)
    out = [
        "## Buildup factors (G-P coefficients)",
        "",
        f"Files: `{TABLES_FILE}`, `{SIZES_FILE}`. Source: `{SOURCE}` (ANSI/ANS-6.4.3-1991 exposure buildup"
        f" of a point isotropic source in an infinite medium, 0 to 40 mfp; sha256 {digest[:12]}).",
        "",
        f"- {len(media)} media, {total} rows, energies ascending per medium; stored as given, plus ln(E / 1 MeV).",
        "- Checks: the header, five finite coefficients per row, energies within 0.015..15 MeV and ascending,"
        " b at least 1, Xk positive, contiguous rows per medium.",
        "- Suspect rows (kept unchanged, flagged in the table): a row whose five coefficients equal another"
        " row's, and two media at one energy that share four or five coefficients.",
        "",
        "| Medium | Z | Energies | First (MeV) | Last (MeV) |",
        "|---|---|---|---|---|",
    ]
    for m in media:
        out.append(f"| {m.name} | {m.z or '-'} | {len(m.rows)} | {m.rows[0].energy_mev:g} | {m.rows[-1].energy_mev:g} |")
    out += ["", "| Suspect row | Energy (MeV) | Why |", "|---|---|---|"]
    for (name, energy), why in sorted(suspect.items()):
        out.append(f"| {name} | {energy:g} | {why} |")
    return "\n".join(out) + "\n"


def build(data_dir: pathlib.Path) -> BuildOutput:
    path = pathlib.Path(data_dir) / SOURCE
    if not path.is_file():
        raise DataError(f"{path}: missing")
    text = path.read_text(encoding="utf-8")
    digest = hashlib.sha256(text.encode("utf-8")).hexdigest()
    media = parse(text)
    suspect = suspect_rows(media)
    sources = [f"ANSI/ANS-6.4.3-1991 G-P coefficients, {SOURCE} (SHA-256 {digest})"]
    return BuildOutput(
        files={TABLES_FILE: emit_tables(sources, media, suspect), SIZES_FILE: emit_sizes(sources, media)},
        report_section=emit_report(media, suspect, digest),
    )
