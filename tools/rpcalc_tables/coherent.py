"""Builder of the attenuation coefficient without coherent scattering.

For every grid point of the attenuation table: ln(mu/rho - coherent/rho), with mu/rho
from the NIST tables and the coherent (Rayleigh) mass scattering coefficient from
tools/data/coherent_scattering.txt (written by tools/coherent/write_coherent_table.py
with xraylib; see there for the compositions). The pool is parallel to the attenuation
pools, so the same row ranges and energies address it. The buildup factors are
defined for this mean free path.
"""

from __future__ import annotations

import decimal
import hashlib
import math
import pathlib

from . import photon
from .emit_cpp import banner, cpp_double
from .output import BuildOutput, DataError

COHERENT_FILE = pathlib.Path(__file__).resolve().parent.parent / "data" / "coherent_scattering.txt"
TABLES_FILE = "coherent_tables.cpp"
# The coherent share of mu/rho stays below this everywhere on the grids (about 0.13
# at most, at low energies in heavy elements); more would point at a wrong row.
MAX_COHERENT_SHARE = 0.5


def read_coherent(text: str, source: str) -> dict[int, list[tuple[decimal.Decimal, float]]]:
    out: dict[int, list[tuple[decimal.Decimal, float]]] = {}
    for number, line in enumerate(text.splitlines(), start=1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split()
        try:
            row, energy, value = int(fields[0]), decimal.Decimal(fields[1]), float(fields[2])
        except (IndexError, ValueError, decimal.InvalidOperation):
            raise DataError(f"{source}:{number}: expected 'row energy_MeV coherent'") from None
        if not (math.isfinite(value) and value >= 0):
            raise DataError(f"{source}:{number}: coherent coefficient must be finite and not negative")
        out.setdefault(row, []).append((energy, value))
    return out


def without_coherent(rows, coherent) -> dict[int, list[float]]:
    """ln(mu/rho - coherent) per row, point by point; the grids must match exactly."""
    out = {}
    for r in rows:
        points = coherent.get(r.row, [])
        if [e for e, _ in points] != [p.energy_mev for p in r.table.points]:
            raise DataError(f"{COHERENT_FILE.name}: the grid of row {r.row} differs from {r.table.source}")
        values = []
        for p, (_, coh) in zip(r.table.points, points):
            if coh > MAX_COHERENT_SHARE * p.mu:
                raise DataError(f"{COHERENT_FILE.name}: row {r.row} at {p.energy_mev} MeV: coherent {coh}"
                                f" is more than {MAX_COHERENT_SHARE} of mu/rho {p.mu}")
            values.append(math.log(p.mu - coh))
        out[r.row] = values
    return out


def build(data_dir: pathlib.Path) -> BuildOutput:
    rows = photon.read_rows(pathlib.Path(data_dir))
    text = COHERENT_FILE.read_text(encoding="utf-8")
    digest = hashlib.sha256(text.encode("utf-8")).hexdigest()
    values = without_coherent(rows, read_coherent(text, COHERENT_FILE.name))
    sources = ["NIST SRD 126 mu/rho, nist-xcom/ (as the photon interaction tables)",
               f"coherent scattering, tools/data/{COHERENT_FILE.name} (SHA-256 {digest})"]
    body = ["// clang-format off", '#include "data/coherent_data.h"', "", "namespace rpcalc::data {", "",
            "// ln(mu/rho - coherent/rho in cm^2/g), parallel to ATTENUATION_LN_MU.",
            "const double ATTENUATION_LN_MU_NO_COHERENT[ATTENUATION_POINT_COUNT] = {"]
    shares = []
    for r in rows:
        body.append(f"    // row {r.row}: {r.table.name}")
        v = values[r.row]
        for i in range(0, len(v), 4):
            body.append("    " + " ".join(cpp_double(x) + "," for x in v[i:i + 4]))
        shares.append((max(1 - math.exp(x) / p.mu for x, p in zip(v, r.table.points)), r.row))
    body += ["};", "", "} // namespace rpcalc::data", "// clang-format on", ""]
    worst, worst_row = max(shares)
    report = "\n".join([
        "## Attenuation without coherent scattering",
        "",
        f"File: `{TABLES_FILE}`. mu/rho minus the coherent (Rayleigh) mass scattering coefficient at every grid"
        f" point of the attenuation table, stored as a logarithm parallel to ln mu/rho. The coherent values come"
        f" from `tools/data/{COHERENT_FILE.name}` (sha256 {digest[:12]}), computed with xraylib by"
        " `tools/coherent/write_coherent_table.py` (compositions of compounds from xraylib's NIST list, a"
        " stated stand-in where it lacks the material; above 800 keV continued as E^-2).",
        "",
        f"- Checks: the grid of every row equals the NIST row point for point; the coherent share stays below"
        f" {MAX_COHERENT_SHARE} (largest: {worst:.3f}, row {worst_row}).",
    ]) + "\n"
    return BuildOutput(files={TABLES_FILE: banner(sources) + "\n".join(body)}, report_section=report)
