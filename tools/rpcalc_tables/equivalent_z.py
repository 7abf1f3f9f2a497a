"""Builder of the tables behind the equivalent-atomic-number buildup of mixtures.

The buildup factor of a mixture is taken at its equivalent atomic number: at each
energy of the G-P grid, the ratio R of its incoherent (Compton) attenuation to its
attenuation without coherent scattering is matched between the two G-P elements that
bracket it, and their coefficients are interpolated in ln Z. This builder writes, at the
grid energies (the energies of the elements without edge rows, 0.015..15 MeV):

- per material row, the incoherent mass coefficient (tools/data/incoherent_scattering.txt,
  written with xraylib by tools/incoherent/write_incoherent_table.py) and mu/rho without
  coherent scattering, both at the grid point of that energy. Up to 800 keV the latter is
  photoelectric + incoherent of the same library (tools/data/photoelectric_absorption.txt)
  wherever those with the coherent part reproduce the NIST total within PARTIALS_MATCH;
  else (above 800 keV, where the pair term enters and xraylib ends, and at rows whose
  composition is a stand-in) NIST mu/rho minus tools/data/coherent_scattering.txt, whose
  four-digit rounding is too coarse for the ratio of light matter between 0.15 and 2 MeV;
- per row and energy whether photoelectric + incoherent were used;
- the G-P elements in ascending Z, each with its coefficient row at every grid energy
  (its first row where its table starts above the energy: lead and uranium at 15 and
  20 keV).
The compounds of the G-P data (air, water, concrete) are no brackets.
"""

from __future__ import annotations

import hashlib
import math
import pathlib

from . import coherent, gp_buildup, photon
from .emit_cpp import banner, cpp_double
from .output import BuildOutput, DataError

INCOHERENT_FILE = pathlib.Path(__file__).resolve().parent.parent / "data" / "incoherent_scattering.txt"
PHOTOELECTRIC_FILE = pathlib.Path(__file__).resolve().parent.parent / "data" / "photoelectric_absorption.txt"
PARTIALS_LAST_MEV = 0.8  # xraylib's last energy
# photoelectric + incoherent + coherent against the NIST total: the elements agree within
# 0.08 % (the four-digit rounding and the libraries' interpolation) but for molybdenum at
# its K edge (20 keV, on the other side in xraylib); stand-in compositions differ by more.
PARTIALS_MATCH = 0.002
TABLES_FILE = "equivalent_z_tables.cpp"
SIZES_FILE = "equivalent_z_sizes.h"
MAX_INCOHERENT_SHARE = 1.03
GRID_MEDIUM = "water"  # its energies are the grid; every element must hold them or start above


def grid_values(rows, values: dict[int, list], grid: list[float], what: str) -> dict[int, list[float]]:
    """Per row, the value at the grid point of each grid energy (rows' grids must match)."""
    out = {}
    for r in rows:
        points = values.get(r.row, [])
        if [e for e, _ in points] != [p.energy_mev for p in r.table.points]:
            raise DataError(f"{what}: the grid of row {r.row} differs from {r.table.source}")
        at = {}
        wanted = set(grid)
        for p, (_, v) in zip(r.table.points, points):
            e = float(p.energy_mev)
            if e not in wanted:
                continue
            if e in at:
                raise DataError(f"{r.table.source}: an edge at the grid energy {e} MeV")
            at[e] = (p.mu, v)
        missing = [e for e in grid if e not in at]
        if missing:
            raise DataError(f"{r.table.source}: no point at {missing[0]} MeV")
        out[r.row] = [at[e] for e in grid]
    return out


def partial_values(rows, values: dict[int, list], grid: list[float]) -> dict[int, dict[float, float]]:
    """Per row, {grid energy: value} for the grid energies up to PARTIALS_LAST_MEV from a
    file that holds every point of the row up to there except the edges."""
    out = {}
    for r in rows:
        counts: dict = {}
        for p in r.table.points:
            counts[p.energy_mev] = counts.get(p.energy_mev, 0) + 1
        wanted = [p.energy_mev for p in r.table.points
                  if counts[p.energy_mev] == 1 and float(p.energy_mev) <= PARTIALS_LAST_MEV]
        points = values.get(r.row, [])
        if [e for e, _ in points] != wanted:
            raise DataError(f"{PHOTOELECTRIC_FILE.name}: the grid of row {r.row} differs from {r.table.source}"
                            f" (its points up to {PARTIALS_LAST_MEV:g} MeV without the edges)")
        at = {float(e): v for e, v in points}
        out[r.row] = {e: at[e] for e in grid if e <= PARTIALS_LAST_MEV}
    return out


def ratio_parts(coh: dict[int, list], inc: dict[int, list], photo: dict[int, dict[float, float]],
                grid: list[float]):
    """({row: mu/rho without coherent}, {row: incoherent}, {row: from partial cross sections}) at the
    grid energies, from the (mu/rho, coherent) and (mu/rho, incoherent) pairs of
    grid_values and the photoelectric values of partial_values."""
    no_coherent, incoherent, partials = {}, {}, {}
    for row in coh:
        incoherent[row] = [v for _, v in inc[row]]
        no_coherent[row], partials[row] = [], []
        for e, (mu, c), ic in zip(grid, coh[row], incoherent[row]):
            pe = photo.get(row, {}).get(e)
            exact = pe is not None and abs(pe + ic + c - mu) <= PARTIALS_MATCH * mu
            no_coherent[row].append(pe + ic if exact else mu - c)
            partials[row].append(exact)
        for e, nc, ic in zip(grid, no_coherent[row], incoherent[row]):
            # The incoherent part may exceed the rest by the data's precision where it is
            # nearly all of it, or by the difference of a stand-in composition; more
            # points at a wrong row.
            if not (nc > 0 and 0 < ic < MAX_INCOHERENT_SHARE * nc):
                raise DataError(f"{INCOHERENT_FILE.name}: row {row} at {e} MeV: incoherent {ic}"
                                f" against {nc} without coherent scattering")
    return no_coherent, incoherent, partials


def element_rows(media, grid: list[float]):
    """(medium index, Z, [(GP row index, below its table)] per grid energy) in ascending Z."""
    first = 0
    out = []
    for index, m in enumerate(media):
        if m.z:
            by_energy = {r.energy_mev: first + i for i, r in enumerate(m.rows)}
            slots = []
            for e in grid:
                if e in by_energy:
                    slots.append((by_energy[e], False))
                elif e < m.rows[0].energy_mev:
                    slots.append((first, True))
                else:
                    raise DataError(f"{gp_buildup.SOURCE}: {m.name} has no row at {e} MeV")
            out.append((index, m.z, slots))
        first += len(m.rows)
    return sorted(out, key=lambda t: t[1])


def build(data_dir: pathlib.Path) -> BuildOutput:
    data_dir = pathlib.Path(data_dir)
    rows = photon.read_rows(data_dir)
    media = gp_buildup.parse((data_dir / gp_buildup.SOURCE).read_text(encoding="utf-8"))
    grid_medium = [m for m in media if m.name == GRID_MEDIUM]
    if not grid_medium:
        raise DataError(f"{gp_buildup.SOURCE}: no {GRID_MEDIUM} rows for the grid energies")
    grid = [r.energy_mev for r in grid_medium[0].rows]
    coh_text = coherent.COHERENT_FILE.read_text(encoding="utf-8")
    inc_text = INCOHERENT_FILE.read_text(encoding="utf-8")
    coh = grid_values(rows, coherent.read_coherent(coh_text, coherent.COHERENT_FILE.name), grid,
                      coherent.COHERENT_FILE.name)
    inc = grid_values(rows, coherent.read_coherent(inc_text, INCOHERENT_FILE.name), grid, INCOHERENT_FILE.name)
    pe_text = PHOTOELECTRIC_FILE.read_text(encoding="utf-8")
    photo = partial_values(rows, coherent.read_coherent(pe_text, PHOTOELECTRIC_FILE.name), grid)
    no_coherent, incoherent, partials = ratio_parts(coh, inc, photo, grid)
    elements = element_rows(media, grid)
    inc_digest = hashlib.sha256(inc_text.encode("utf-8")).hexdigest()
    coh_digest = hashlib.sha256(coh_text.encode("utf-8")).hexdigest()
    pe_digest = hashlib.sha256(pe_text.encode("utf-8")).hexdigest()
    sources = ["NIST SRD 126 mu/rho, nist-xcom/ (as the photon interaction tables)",
               f"coherent scattering, tools/data/{coherent.COHERENT_FILE.name} (SHA-256 {coh_digest})",
               f"incoherent scattering, tools/data/{INCOHERENT_FILE.name} (SHA-256 {inc_digest})",
               f"photoelectric absorption, tools/data/{PHOTOELECTRIC_FILE.name} (SHA-256 {pe_digest})",
               f"G-P media and energies, {gp_buildup.SOURCE}"]
    sizes = banner(sources) + "\n".join([
        "#pragma once", "", "namespace rpcalc::data {", "",
        f"inline constexpr int EQZ_ENERGY_COUNT = {len(grid)};",
        f"inline constexpr int EQZ_ELEMENT_COUNT = {len(elements)};",
        "", "} // namespace rpcalc::data", ""])
    body = ["// clang-format off", '#include "data/equivalent_z_data.h"', "", "namespace rpcalc::data {", "",
            "// ln(E / 1 MeV) of the grid energies",
            "const double EQZ_LN_E[EQZ_ENERGY_COUNT] = {"]
    body += [f"    {cpp_double(math.log(e))}, // {e:g} MeV" for e in grid]
    body += ["};", "", "// G-P medium, Z, the element's row at each grid energy (true: below its table)",
             "const EqzElement EQZ_ELEMENTS[EQZ_ELEMENT_COUNT] = {"]
    for index, z, slots in elements:
        text = ", ".join(f"{{{i}, {'true' if b else 'false'}}}" for i, b in slots)
        body.append(f"    {{{index}, {z}, {{{text}}}}}, // {media[index].name}")
    body += ["};", ""]
    for name, values, what in (("EQZ_INCOHERENT", incoherent, "incoherent"),
                               ("EQZ_NO_COHERENT", no_coherent, "mu/rho without coherent scattering")):
        body += [f"// {what} (cm^2/g) per material row at the grid energies; 0 for rows without data",
                 f"const double {name}[MATERIAL_ROW_MAX + 1][EQZ_ENERGY_COUNT] = {{"]
        for row in range(photon.MATERIAL_ROW_MAX + 1):
            v = values.get(row)
            if v is None:
                body.append("    {},")
                continue
            body.append(f"    {{ // row {row}")
            for i in range(0, len(v), 5):
                body.append("        " + " ".join(cpp_double(x) + "," for x in v[i:i + 5]))
            body.append("    },")
        body += ["};", ""]
    body += ["// per material row at the grid energies: mu/rho without coherent scattering is",
             "// photoelectric + incoherent (true) or the NIST total minus coherent (false)",
             "const bool EQZ_FROM_PARTIALS[MATERIAL_ROW_MAX + 1][EQZ_ENERGY_COUNT] = {"]
    for row in range(photon.MATERIAL_ROW_MAX + 1):
        v = partials.get(row)
        body.append("    {" + (", ".join("true" if b else "false" for b in v) if v else "") + "},")
    body += ["};", ""]
    fallback = sorted((row, e) for row, flags in partials.items() for e, b in zip(grid, flags)
                      if not b and e <= PARTIALS_LAST_MEV)
    fallback_elements = [f"row {row} at {e:g} MeV" for row, e in fallback if row <= 92]
    fallback_compounds = sorted({row for row, _ in fallback if row > 92})
    body += ["} // namespace rpcalc::data", "// clang-format on", ""]
    report = "\n".join([
        "## Equivalent atomic number of mixtures",
        "",
        f"Files: `{TABLES_FILE}`, `{SIZES_FILE}`. At the {len(grid)} energies of the G-P grid"
        f" ({grid[0]:g}..{grid[-1]:g} MeV): per material row the incoherent mass coefficient"
        f" (`tools/data/{INCOHERENT_FILE.name}`, sha256 {inc_digest[:12]}, computed with xraylib by"
        " `tools/incoherent/write_incoherent_table.py`; above 800 keV continued with the Klein-Nishina energy"
        " dependence) and mu/rho without coherent scattering, and the"
        f" {len(elements)} G-P elements in ascending Z with their coefficient row at each grid energy (air,"
        " water and concrete are no brackets).",
        "",
        f"- mu/rho without coherent scattering, up to {PARTIALS_LAST_MEV:g} MeV: photoelectric"
        f" (`tools/data/{PHOTOELECTRIC_FILE.name}`, sha256 {pe_digest[:12]}, xraylib, by"
        " `tools/photoelectric/write_photoelectric_table.py`) plus incoherent, the ratio's two parts from one"
        " library, where photoelectric + incoherent + coherent reproduce the NIST total within"
        f" {PARTIALS_MATCH * 100:g} %. Elsewhere (above {PARTIALS_LAST_MEV:g} MeV, where xraylib ends and the pair"
        f" term enters, and where they do not) NIST mu/rho minus `tools/data/{coherent.COHERENT_FILE.name}`."
        " Rule: the NIST total minus coherent instead of partial cross sections for the elements at "
        + (", ".join(fallback_elements) or "no energy")
        + " and, at some or all of those energies, for the compound rows "
        + (", ".join(str(r) for r in fallback_compounds) or "none")
        + " (stand-in compositions in the coherent table, or an edge on another side in xraylib).",
        "",
        "- Checks: the grids of the incoherent and coherent files equal the NIST rows point for point, the"
        f" photoelectric file's the NIST points up to {PARTIALS_LAST_MEV:g} MeV without edges;"
        " every row has a point (no edge)"
        f" at each grid energy; the incoherent part is positive and at most {MAX_INCOHERENT_SHARE} times mu/rho without coherent"
        " scattering; every element has a row at each grid energy or starts above it (lead and uranium take"
        " their 30 keV row at 15 and 20 keV).",
    ]) + "\n"
    return BuildOutput(files={TABLES_FILE: banner(sources) + "\n".join(body), SIZES_FILE: sizes},
                       report_section=report)
