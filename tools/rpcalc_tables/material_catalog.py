"""Builder of the material catalog for shield layers.

One entry per element of the attenuation table (rows 1..92), per compound or mixture
(rows 120..154) and per named mixture (the steels), each with:

- its default density, from the NIST tables (<data>/nist-xcom/densities.txt; row 134,
  typed from its reference table, has none, so a layer of it needs a density);
- its parts (table row, mass fraction): the row itself, or the mixture's elements;
- the buildup medium of the G-P tables used for it, by the rule in medium_for().

The steels are nominal grade compositions given by the shielding issue (carbon steel,
stainless 304, stainless 316); the NBS 04 ordinary concrete, the composition the G-P
concrete coefficients and other point-kernel codes use, is given by issue 22 (as
compiled in PNNL-15870 Rev. 1). None of them is in the evaluated data: they are
mixtures of the element rows, each element's coefficients (its coherent scattering
too) those of its row.
"""

from __future__ import annotations

import dataclasses
import decimal
import hashlib
import pathlib
import re

from . import gp_buildup
from .emit_cpp import banner, cpp_double
from .output import BuildOutput, DataError
from .photon_reader import read_table

DENSITIES = "nist-xcom/densities.txt"
TABLES_FILE = "material_catalog.cpp"
SIZES_FILE = "material_catalog_sizes.h"
TYPED_ROW = 134
FIRST_MIXTURE_ID = 201

# Named mixtures by mass fraction; source: the shielding issue of the project
# (nominal grade compositions). Their buildup medium is iron.
STEELS = (
    (201, "carbon-steel", "Steel, Carbon", "7.82", (("Fe", "0.995"), ("C", "0.005")), ("steel",)),
    (202, "stainless-304", "Steel, Stainless 304", "8.00",
     (("Fe", "0.695"), ("Cr", "0.19"), ("Ni", "0.095"), ("Mn", "0.02")), ("ss304", "304")),
    (203, "stainless-316", "Steel, Stainless 316", "8.00",
     (("Fe", "0.665"), ("Cr", "0.17"), ("Ni", "0.12"), ("Mo", "0.025"), ("Mn", "0.02")), ("ss316", "316")),
)

# The NBS 04 ordinary concrete by mass fraction, 2.35 g/cm^3; source: issue 22 of the
# project (the composition compiled in PNNL-15870 Rev. 1). Its fractions, rounded to
# six decimals, sum to 0.999999; they are used as given. Buildup medium concrete:
# the G-P concrete coefficients were fitted for this composition. The name
# "concrete" is this entry's; NIST's ordinary concrete (row 132) is "nist-concrete".
NBS04_CONCRETE = (
    204, "concrete", "Concrete, Ordinary (NBS 04)", "2.35",
    (("H", "0.005558"), ("O", "0.498076"), ("Na", "0.017101"), ("Mg", "0.002565"), ("Al", "0.045746"),
     ("Si", "0.315092"), ("S", "0.001283"), ("K", "0.019239"), ("Ca", "0.082941"), ("Fe", "0.012398")),
    ("ordinary-concrete", "nbs04-concrete", "concrete-nbs04", "nbs-04"),
)
# How far the sum of a named mixture's fractions may lie from 1 (fractions rounded
# to six decimals by their source).
FRACTION_SUM_TOLERANCE = decimal.Decimal("0.000002")

# Short names of the compounds and mixtures (the first is the entry's key).
ALIASES = {
    120: ("a150",), 121: ("adipose",), 122: ("air",), 123: ("alanine",), 124: ("bakelite",),
    125: ("blood",), 126: ("b100",), 127: ("bone",), 128: ("brain",), 129: ("breast",),
    130: ("c552",), 131: ("barite-concrete", "concrete-barite", "barite"),
    132: ("nist-concrete", "concrete-nist"), 133: ("eye-lens", "lens"), 134: ("organic",),
    135: ("pyrex", "borosilicate"), 136: ("lead-glass",), 137: ("lung",), 138: ("muscle",),
    139: ("ovary",), 140: ("kodak-aa", "emulsion-aa"), 141: ("nuclear-emulsion", "emulsion"),
    142: ("vinyltoluene", "scintillator"), 143: ("mylar", "pet"), 144: ("polyethylene", "pe"),
    145: ("pmma", "perspex", "acrylic"), 146: ("polystyrene",), 147: ("ptfe", "teflon"),
    148: ("pvc",), 149: ("nylon-film", "dye-film"), 150: ("te-gas-methane", "methane-te-gas"),
    151: ("te-gas-propane", "propane-te-gas"), 152: ("tissue4", "soft-tissue-4"),
    153: ("tissue", "soft-tissue"), 154: ("water",),
}

# Buildup medium of each compound or mixture row, with the reason. Where no G-P
# medium has the row's composition, the choice leans to the lower-Z medium, whose
# buildup is the larger at the energies of radionuclide photons.
COMPOUND_MEDIA = {
    120: ("water", "hydrogenous tissue-equivalent plastic"),
    121: ("water", "soft tissue"),
    122: ("air", "same medium"),
    123: ("water", "hydrogenous organic compound"),
    124: ("water", "hydrogenous organic resin"),
    125: ("water", "soft tissue"),
    126: ("water", "hydrogenous plastic; water's buildup exceeds concrete's"),
    127: ("concrete", "calcium and phosphorus in a light matrix, effective Z near concrete's"),
    128: ("water", "soft tissue"),
    129: ("water", "soft tissue"),
    130: ("air", "air-equivalent plastic"),
    131: ("concrete", "concrete matrix; barium lowers the buildup, so ordinary concrete's is an upper value"),
    132: ("concrete", "same medium"),
    133: ("water", "soft tissue"),
    134: ("water", "edge-free organic material"),
    135: ("concrete", "silicate glass of light elements, like concrete"),
    136: ("tin", "lead-bearing glass: a medium of lower Z than lead, whose buildup is the larger"),
    137: ("water", "soft tissue"),
    138: ("water", "soft tissue"),
    139: ("water", "soft tissue"),
    140: ("water", "gelatine with some silver halide: the lowest-Z choice"),
    141: ("copper", "silver and bromine in gelatine: a medium of lower Z than silver"),
    142: ("water", "hydrocarbon plastic"),
    143: ("water", "hydrogenous plastic"),
    144: ("water", "hydrocarbon plastic"),
    145: ("water", "hydrogenous plastic"),
    146: ("water", "hydrocarbon plastic"),
    147: ("water", "carbon and fluorine, effective Z near water's"),
    148: ("aluminum", "chlorine-bearing plastic, effective Z between water and aluminum"),
    149: ("water", "hydrogenous plastic"),
    150: ("water", "tissue-equivalent gas (buildup per mfp does not depend on density)"),
    151: ("water", "tissue-equivalent gas (buildup per mfp does not depend on density)"),
    152: ("water", "soft tissue"),
    153: ("water", "soft tissue"),
    154: ("water", "same medium"),
}

_NAME_RE = re.compile(r"^([A-Za-z ,]+?)\s+\(([A-Z][a-z]?)\)$")


@dataclasses.dataclass(frozen=True)
class Entry:
    id: int
    key: str
    name: str
    symbol: str  # "" for a compound or mixture
    density: float  # g/cm^3; 0: none
    parts: tuple[tuple[int, float], ...]
    medium: str
    reason: str
    aliases: tuple[str, ...]


def read_densities(text: str) -> dict[str, float]:
    out = {}
    for number, line in enumerate(text.splitlines(), start=1):
        if not line.strip() or line.startswith("#"):
            continue
        fields = line.split()
        try:
            value = float(fields[1])
        except (IndexError, ValueError):
            raise DataError(f"{DENSITIES}:{number}: no density") from None
        if not value > 0:
            raise DataError(f"{DENSITIES}:{number}: density not positive")
        out[fields[0]] = value
    return out


def element_medium(z: int, gp_elements: dict[int, str]) -> tuple[str, str]:
    """The rule for elements: their own G-P medium; hydrogen takes water (the hydrogenous
    medium); any other element the G-P element of the nearest Z at or below its own,
    or the lightest one (beryllium) when none lies below."""
    if z in gp_elements:
        return gp_elements[z], "same medium"
    if z == 1:
        return "water", "hydrogen: the hydrogenous medium"
    below = [e for e in gp_elements if e < z]
    chosen = max(below) if below else min(gp_elements)
    return gp_elements[chosen], f"nearest G-P element at or below Z {z}" if below else "lightest G-P element"


def entries(data_dir: pathlib.Path, media_names: list[str], gp_elements: dict[int, str]) -> list[Entry]:
    xcom = pathlib.Path(data_dir) / "nist-xcom"
    dens = read_densities((pathlib.Path(data_dir) / DENSITIES).read_text(encoding="utf-8"))
    out, symbols = [], {}
    for z in range(1, 93):
        table = read_table(xcom / f"z{z:02d}.txt")
        match = _NAME_RE.match(table.name)
        if not match:
            raise DataError(f"{table.source}: header does not name the element: {table.name!r}")
        name, symbol = match.group(1).strip(), match.group(2)
        symbols[symbol] = z
        medium, reason = element_medium(z, gp_elements)
        out.append(Entry(z, name.split(",")[0].lower(), f"{name} ({symbol})", symbol, dens[f"z{z:02d}"],
                         ((z, 1.0),), medium, reason, ()))
    for row in range(120, 155):
        if row == TYPED_ROW:
            name, density = "Organic material, edge-free", 0.0
        else:
            name = read_table(xcom / f"m{row}.txt").name
            density = dens[f"m{row}"]
        medium, reason = COMPOUND_MEDIA[row]
        out.append(Entry(row, ALIASES[row][0], name, "", density, ((row, 1.0),), medium, reason, ALIASES[row][1:]))
    named = [(mixture, "iron", "steel: iron-based alloy") for mixture in STEELS]
    named.append((NBS04_CONCRETE, "concrete", "the composition the G-P concrete coefficients were fitted for"))
    for (sid, key, name, density, parts, aliases), medium, reason in named:
        total = sum(decimal.Decimal(w) for _, w in parts)
        if abs(total - 1) > FRACTION_SUM_TOLERANCE:
            raise DataError(f"{key}: mass fractions sum to {total}, not 1")
        out.append(Entry(sid, key, name, "", float(density), tuple((symbols[s], float(w)) for s, w in parts),
                         medium, reason, aliases))
    for e in out:
        if e.medium not in media_names:
            raise DataError(f"{e.key}: buildup medium {e.medium} is not in the G-P tables")
    names = [n for e in out for n in (e.key,) + e.aliases]
    if len(set(names)) != len(names):
        raise DataError("two catalog entries share a name")
    return out


def _quote(text: str) -> str:
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def build(data_dir: pathlib.Path) -> BuildOutput:
    gp_path = pathlib.Path(data_dir) / gp_buildup.SOURCE
    if not gp_path.is_file():
        raise DataError(f"{gp_path}: missing")
    media = gp_buildup.parse(gp_path.read_text(encoding="utf-8"))
    media_index = {m.name: i for i, m in enumerate(media)}
    gp_elements = {m.z: m.name for m in media if m.z}
    dens_text = (pathlib.Path(data_dir) / DENSITIES).read_text(encoding="utf-8")
    items = entries(data_dir, list(media_index), gp_elements)
    sources = [f"{DENSITIES} (SHA-256 {hashlib.sha256(dens_text.encode('utf-8')).hexdigest()}),"
               " element names from nist-xcom/zNN.txt, G-P media from " + gp_buildup.SOURCE,
               "steel compositions: nominal grades given by the shielding issue, typed in"
               " tools/rpcalc_tables/material_catalog.py",
               "NBS 04 ordinary concrete: mass fractions given by issue 22 (as compiled in PNNL-15870"
               " Rev. 1), typed in tools/rpcalc_tables/material_catalog.py"]
    parts = [p for e in items for p in e.parts]
    aliases = [(a, i) for i, e in enumerate(items) for a in e.aliases]
    sizes = banner(sources) + "\n".join([
        "#pragma once", "", "namespace rpcalc::data {", "",
        f"inline constexpr int CATALOG_SIZE = {len(items)};",
        f"inline constexpr int CATALOG_PART_COUNT = {len(parts)};",
        f"inline constexpr int CATALOG_ALIAS_COUNT = {len(aliases)};",
        f"inline constexpr int CATALOG_FIRST_MIXTURE_ID = {FIRST_MIXTURE_ID};",
        "", "} // namespace rpcalc::data", ""])
    body = ["// clang-format off", '#include "data/material_catalog_data.h"', "", "namespace rpcalc::data {", "",
            "// id, key, name, symbol, default density (g/cm^3; 0: none), G-P medium, first part, parts",
            "const CatalogEntry CATALOG[CATALOG_SIZE] = {"]
    first = 0
    for e in items:
        body.append(f"    {{{e.id}, {_quote(e.key)}, {_quote(e.name)}, {_quote(e.symbol)}, {cpp_double(e.density)},"
                    f" {media_index[e.medium]}, {first}, {len(e.parts)}}}, // buildup: {e.medium}, {e.reason}")
        first += len(e.parts)
    body += ["};", "", "// material row, mass fraction", "const CatalogPart CATALOG_PARTS[CATALOG_PART_COUNT] = {"]
    body += [f"    {{{r}, {cpp_double(w)}}}," for r, w in parts]
    body += ["};", "", "// further names of an entry (index into CATALOG)",
             "const CatalogAlias CATALOG_ALIASES[CATALOG_ALIAS_COUNT] = {"]
    body += [f"    {{{_quote(a)}, {i}}}," for a, i in aliases]
    body += ["};", "", "} // namespace rpcalc::data", "// clang-format on", ""]
    report = [
        "## Material catalog",
        "",
        f"Files: `{TABLES_FILE}`, `{SIZES_FILE}`. {len(items)} entries: elements 1..92 and compounds 120..154"
        f" of the attenuation table, and the named mixtures (ids {FIRST_MIXTURE_ID}..): the steels and the"
        " NBS 04 ordinary concrete.",
        "",
        f"- Default densities: NIST tables (`{DENSITIES}`); row {TYPED_ROW} has none (a layer of it needs a density).",
        "- Steels: nominal grade compositions by mass fraction, given by the shielding issue; buildup medium iron.",
        "- Concrete (id 204, the name `concrete`): the NBS 04 ordinary concrete, mass fractions given by issue 22"
        " (as compiled in PNNL-15870 Rev. 1), 2.35 g/cm^3, buildup medium concrete (the composition its G-P"
        " coefficients were fitted for); the fractions, rounded to six decimals, sum to 0.999999 and are used"
        " as given. Its coefficients, coherent scattering included, are the mixture of its element rows."
        " NIST's ordinary concrete keeps row 132 under the name `nist-concrete`.",
        "- Buildup medium: an element with G-P data uses its own; hydrogen uses water; any other element the G-P"
        " element of the nearest Z at or below its own (the lighter medium has the larger buildup), the"
        " lightest one where none lies below; compounds by the per-row choice below.",
        "",
        "| Id | Key | Name | Density (g/cm^3) | Parts | Buildup medium | Why |",
        "|---|---|---|---|---|---|---|",
    ]
    for e in items:
        part_text = " ".join(f"{r}:{w:g}" for r, w in e.parts)
        report.append(f"| {e.id} | {e.key} | {e.name} | {e.density:g} | {part_text} | {e.medium} | {e.reason} |")
    return BuildOutput(files={TABLES_FILE: "".join([banner(sources), "\n".join(body)]), SIZES_FILE: sizes},
                       report_section="\n".join(report) + "\n")
