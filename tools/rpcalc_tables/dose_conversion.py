"""Builder of the photon dose-conversion tables.

- ICRP Publication 74, Table A.21 (<data>/icrp74-photon/table_a21.csv): ambient dose
  equivalent per air kerma free-in-air, H*(10)/Ka in Sv/Gy, 0.010 to 10 MeV;
- ICRP Publication 116 (<data>/icrp116-photon/effective_dose_per_fluence.csv): effective
  dose per photon fluence in the AP and ISO geometries, pSv cm^2, 0.010 to 20 MeV.

Both are stored as ln(E / 1 MeV) and the logarithm of the coefficient, for log-log
interpolation as ICRP recommends.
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

ICRP74 = "icrp74-photon/table_a21.csv"
ICRP116 = "icrp116-photon/effective_dose_per_fluence.csv"
TABLES_FILE = "conversion_tables.cpp"
SIZES_FILE = "conversion_sizes.h"
HSTAR_COLUMN = "Hstar10_per_Ka_Sv_per_Gy"
AP_COLUMN = "E_AP_pSv_cm2"
ISO_COLUMN = "E_ISO_pSv_cm2"


@dataclasses.dataclass(frozen=True)
class Curve:
    name: str
    source: str
    column: str
    energies_mev: tuple[float, ...]
    values: tuple[float, ...]


def read_curve(text: str, source: str, column: str, name: str) -> Curve:
    rows = list(csv.DictReader(io.StringIO(text)))
    if not rows or "energy_MeV" not in rows[0] or column not in rows[0]:
        raise DataError(f"{source}: needs the columns energy_MeV and {column}")
    energies, values = [], []
    for number, row in enumerate(rows, start=2):
        try:
            e, v = float(row["energy_MeV"]), float(row[column])
        except (TypeError, ValueError):
            raise DataError(f"{source}:{number}: not a number") from None
        if not (math.isfinite(e) and math.isfinite(v) and e > 0 and v > 0):
            raise DataError(f"{source}:{number}: energy and {column} must be finite and positive")
        if energies and e <= energies[-1]:
            raise DataError(f"{source}:{number}: energies must ascend")
        energies.append(e)
        values.append(v)
    if len(energies) < 2:
        raise DataError(f"{source}: fewer than two energies")
    return Curve(name, source, column, tuple(energies), tuple(values))


def _curve_arrays(c: Curve) -> list[str]:
    size = f"{c.name}_COUNT"
    lines = [f"// {c.source}, column {c.column}: ln(E / 1 MeV), ln(value)"]
    lines.append(f"const double {c.name}_LN_E[{size}] = {{")
    lines += [f"    {cpp_double(math.log(e))}, // {e:g} MeV" for e in c.energies_mev]
    lines.append("};")
    lines.append(f"const double {c.name}_LN_VALUE[{size}] = {{")
    lines += [f"    {cpp_double(math.log(v))}, // {v:g}" for v in c.values]
    lines.append("};")
    return lines


def build(data_dir: pathlib.Path) -> BuildOutput:
    curves, sources = [], []
    for source, column, name in ((ICRP74, HSTAR_COLUMN, "HSTAR10_PER_KERMA"),
                                 (ICRP116, AP_COLUMN, "EFFECTIVE_AP_PER_FLUENCE"),
                                 (ICRP116, ISO_COLUMN, "EFFECTIVE_ISO_PER_FLUENCE")):
        path = pathlib.Path(data_dir) / source
        if not path.is_file():
            raise DataError(f"{path}: missing")
        text = path.read_text(encoding="utf-8")
        curves.append(read_curve(text, source, column, name))
        entry = f"{source} (SHA-256 {hashlib.sha256(text.encode('utf-8')).hexdigest()})"
        if entry not in sources:
            sources.append(entry)
    head = banner(sources)
    sizes = head + "\n".join(
        ["#pragma once", "", "namespace rpcalc::data {", ""]
        + [f"inline constexpr int {c.name}_COUNT = {len(c.energies_mev)};" for c in curves]
        + ["", "} // namespace rpcalc::data", ""])
    body = ["// clang-format off", '#include "data/conversion_data.h"', "", "namespace rpcalc::data {", ""]
    for c in curves:
        body += _curve_arrays(c) + [""]
    body += ["} // namespace rpcalc::data", "// clang-format on", ""]
    report = [
        "## Dose-conversion coefficients",
        "",
        f"Files: `{TABLES_FILE}`, `{SIZES_FILE}`. Stored as ln(E / 1 MeV) and ln(value) for log-log"
        " interpolation; values unchanged.",
        "",
        "| Table | Source | Column | Energies | Range (MeV) | Unit |",
        "|---|---|---|---|---|---|",
    ]
    units = {HSTAR_COLUMN: "Sv/Gy (per air kerma free-in-air)", AP_COLUMN: "pSv cm^2", ISO_COLUMN: "pSv cm^2"}
    for c in curves:
        report.append(f"| {c.name} | `{c.source}` | {c.column} | {len(c.energies_mev)} |"
                      f" {c.energies_mev[0]:g}..{c.energies_mev[-1]:g} | {units[c.column]} |")
    return BuildOutput(files={TABLES_FILE: head + "\n".join(body), SIZES_FILE: sizes},
                       report_section="\n".join(report) + "\n")
