"""Markdown section of the data report for the nuclide tables."""

from __future__ import annotations

import collections
import dataclasses

from . import ingestion, repairs
from .decay_model import Nuclide
from .layout import Tables

MODE_MEANINGS = {
    1: "spontaneous fission",
    2: "alpha decay",
    3: "electron capture / beta+",
    4: "isomeric transition",
    5: "two-proton emission",
    6: "beta+-delayed proton emission (one or more protons)",
    7: "beta- decay",
    8: "beta- decay to an isomeric state",
    9: "beta--delayed neutron emission (one or more neutrons)",
    10: "proton emission",
    11: "beta+-delayed alpha emission",
    12: "beta--delayed alpha emission",
    13: "electron capture / beta+ to an isomeric state",
    14: "neutron emission (one or two)",
    15: "double beta- decay",
    16: "isomeric transition of a second isomeric state",
    17: "electron capture / beta+ to a second isomeric state",
    18: "beta- decay to a second isomeric state",
    19: "alpha decay to an isomeric state",
    20: "electron-capture-delayed fission",
}


@dataclasses.dataclass
class ReportInput:
    source_lines: list[str]       # sources with digests
    files_read: int
    nuclides_read: list[Nuclide]
    selection: repairs.Selection
    tables: Tables
    joins: list[ingestion.Join]
    ingestion_table: ingestion.IngestionTable
    missing_f1: list[tuple[str, str]]


def _table(header: list[str], rows: list[list[object]]) -> str:
    out = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    out += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(out) + "\n"


def _g(value: float) -> str:
    return f"{value:.6g}"


def section(r: ReportInput) -> str:
    sel, t = r.selection, r.tables
    nuclides = sel.nuclides
    from_files = [n for n in nuclides if n.source_file is not None]
    added = [n for n in nuclides if n.source_file is None]
    radioactive = [n for n in nuclides if n.mean_life_s > 0]
    out: list[str] = ["## Nuclide tables: decay data and ingestion coefficients\n"]

    out.append("### Sources\n")
    out += [f"- {s}\n" for s in r.source_lines]
    out.append("\nFiles written: `nuclide_sizes.h`, `nuclide_tables.cpp`, `line_tables.cpp`.\n")

    out.append("\n### Conventions\n")
    out.append(
        "- Atomic mass = AWR × 1.00866491595 u. Mean life = T½ × 1.442695041 s; decay "
        "constant stored as 1 / mean life. Mean life 0 (not decaying) for stable nuclides "
        "(NST = 1), for radioactive ones without a half-life, and for added daughters.\n"
        "- One table row per decay mode, in the file's order; RTYP digits add their steps "
        "left to right (β− ΔZ +1; EC/β+ ΔZ −1; IT none; α ΔA −4, ΔZ −2; n ΔA −1; "
        "p ΔA −1, ΔZ −1); any fission step gives ΔZ +1000, ΔA 0, Δstate 0; "
        "Δstate = RFS − LISO; percent = 100 × BR. Branch percentages are never normalised.\n"
        "- Energy block: E_LP, E_EM, E_HP and their sum (eV per decay).\n"
        "- Gamma lines: spectra with STYP 0; x-ray lines: STYP 9 (x-rays and annihilation). "
        "Header entry = the spectrum's ERAV; line intensity = RI × FD; lines in ascending "
        "energy (equal energies in file order).\n")

    out.append("\n### Counts\n")
    rows_per = collections.Counter(len(n.branches) for n in nuclides)
    counts = [
        ["source files read", r.files_read],
        ["nuclides in the table (with the neutron, without the fission sink)", len(nuclides)],
        ["  from source files", len(from_files)],
        ["  added as daughters without a file", len(added)],
        ["source files left out", len(sel.left_out)],
        ["radioactive (mean life > 0)", len(radioactive)],
        ["not decaying (mean life 0)", len(nuclides) - len(radioactive)],
        ["  stable in the source (NST = 1)",
         sum(1 for n in r.nuclides_read if n.stable and n.key in t.head_rows)],
        ["table rows (row 0 and fission sink included)", t.row_table_size],
        ["fission sink row", t.fission_sink_row],
        ["decay branches (rows of radioactive nuclides)", sum(len(n.branches) for n in radioactive)],
        ["fission branches", sum(1 for n in nuclides for b in n.branches if b.is_fission)],
        ["decay-mode entries", len(t.modes) - 1],
        ["nuclides with decay modes", sum(1 for n in nuclides if n.modes)],
        ["energy blocks", (len(t.energy) - 1) // 4],
        ["gamma blocks / lines", f"{t.gamma.blocks} / {t.gamma.lines}"],
        ["  gamma blocks without discrete lines (continuous spectrum only)",
         sum(1 for n in nuclides if n.gamma is not None and not n.gamma.lines)],
        ["x-ray blocks / lines", f"{t.xray.blocks} / {t.xray.lines}"],
        ["  x-ray blocks without discrete lines",
         sum(1 for n in nuclides if n.xray is not None and not n.xray.lines)],
        ["line blocks merged from several spectra of one type",
         sum(1 for n in nuclides for b in (n.gamma, n.xray) if b is not None and b.spectra > 1)],
        ["files marked \"Conv. from CGM\" (statistical model)",
         sum(1 for n in r.nuclides_read if n.statistical_model)],
        ["files read with misaligned columns",
         ", ".join(f"{n.file_name} ({n.misaligned_lines} lines)"
                   for n in r.nuclides_read if n.misaligned_lines) or "none"],
    ]
    out.append(_table(["quantity", "value"], counts))

    def most(kind: str) -> tuple[int, list[str]]:
        sizes = {n.name: len(getattr(n, kind).lines) for n in nuclides
                 if getattr(n, kind) is not None}
        top = max(sizes.values(), default=0)
        return top, sorted(k for k, v in sizes.items() if v == top)

    g_top, g_names = most("gamma")
    x_top, x_names = most("xray")
    total = {n.name: (len(n.gamma.lines) if n.gamma else 0) + (len(n.xray.lines) if n.xray else 0)
             for n in nuclides}
    t_top = max(total.values())
    t_names = sorted(k for k, v in total.items() if v == t_top)
    out.append("\n" + _table(["largest", "lines", "nuclide"], [
        ["gamma block", g_top, ", ".join(g_names)],
        ["x-ray block", x_top, ", ".join(x_names)],
        ["gamma + x-ray lines of one nuclide", t_top, ", ".join(t_names)],
    ]))

    sums = {n.name: sum(b.percent for b in n.branches) for n in radioactive}
    off = sorted((k, v) for k, v in sums.items() if not 99.0 <= v <= 101.0)
    out.append("\n### Branch percentages\n")
    out.append(f"Sums of the branch percentages of the radioactive nuclides lie between "
               f"{min(sums.values(), default=0.0):.10g} and {max(sums.values(), default=0.0):.10g} "
               "(never normalised). Sums outside 99..101: ")
    out.append(", ".join(f"{k} ({_g(v)})" for k, v in off) + ".\n" if off else "none.\n")

    out.append("\n### Rows per nuclide\n")
    out.append(_table(["rows", "nuclides"], [[k, rows_per[k]] for k in sorted(rows_per)]))

    out.append("\n### Decay modes by code\n")
    by_code = collections.Counter(code for n in nuclides for code, _ in n.modes)
    out.append(_table(["code", "mode", "entries"],
                      [[c, MODE_MEANINGS[c], by_code[c]] for c in sorted(MODE_MEANINGS)]))
    modes_per = collections.Counter(len(n.modes) for n in nuclides)
    out.append("\n" + _table(["modes per nuclide", "nuclides"],
                             [[k, modes_per[k]] for k in sorted(modes_per)]))
    out.append("\nSource modes (RTYP) by code. A multiple emission folds into the code of its "
               "kind (two neutrons into 14, several delayed neutrons into 9, several "
               "beta+-delayed protons into 6); its branch keeps the daughter of the evaluated "
               "data, so no daughter follows from a code.\n\n")
    out.append(_table(["RTYP", "code", "entries"],
                      [[r, c, k] for (r, c), k in sel.mode_codes_by_rtyp.items()]))

    out.append("\n### Repairs\n")
    out.append("Every change made to the source data, by named rule.\n\n")
    rule_counts = collections.Counter(rp.rule for rp in sel.repairs)
    out.append(_table(["rule", "times"], [[f"`{k}`", rule_counts[k]] for k in sorted(rule_counts)]))
    out.append("\n" + _table(["rule", "nuclide", "what was done"],
                             [[f"`{rp.rule}`", rp.subject, rp.detail] for rp in sel.repairs]))

    out.append("\n### Left-out source files\n")
    out.append(_table(["nuclide", "file", "rule", "reason"],
                      [[lo.name, lo.file_name, f"`{lo.rule}`", lo.reason] for lo in sel.left_out]))
    in_table = sum(1 for n in r.nuclides_read if n.key in t.head_rows)
    out.append(f"\nAll {r.files_read} source files are accounted for: {in_table} in the table, "
               f"{len(sel.left_out)} left out.\n")

    out.append("\n### Ingestion coefficients\n")
    matched = [j for j in r.joins if j.key is not None]
    revised = [j for j in matched if j.note == "revised"]
    unmatched = [j for j in r.joins if j.key is None]
    loose = [j for j in matched if j.relative_difference > ingestion.LOOSE_MATCH
             and j.note != "revised"]
    out.append(
        f"Default rows (`is_default` = 1): {len(r.joins)}. Each is joined on element and mass "
        "number to a state of the decay data by half-life (ICRP 38 isomer names do not follow "
        "the state numbers). First pass: the state whose half-life is nearest the published "
        f"one (by ratio), within {100 * ingestion.MATCH_TOLERANCE:g} %. Second pass, for the "
        "entries left: the nearest state no entry holds, within a factor "
        f"{ingestion.REVISED_FACTOR:g} (half-lives revised since publication). "
        f"{len(matched) - len(revised)} joined in the first pass, {len(revised)} in the "
        f"second, {len(unmatched)} not joined. Nuclides without a joined entry hold 0.\n")
    names = {n.key: n.name for n in nuclides}
    half_lives = {n.key: n.half_life_s for n in nuclides}

    def joined_rows(joins: list[ingestion.Join]) -> list[list[object]]:
        return [[j.entry.name, j.entry.half_life_text, names[j.key], _g(half_lives[j.key]),
                 f"{100 * j.relative_difference:.3g} %"] for j in joins]

    header = ["entry", "published half-life", "joined to", "half-life in the source (s)",
              "difference"]
    out.append("\nEntries that matched no state (coefficient 0 in the table):\n\n")
    out.append(_table(["entry", "published half-life", "why"],
                      [[j.entry.name, j.entry.half_life_text, j.note] for j in unmatched])
               if unmatched else "none\n")
    out.append("\nEntries joined in the second pass (half-life revised; check these):\n\n")
    out.append(_table(header, joined_rows(revised)) if revised else "none\n")
    out.append(f"\nEntries joined in the first pass more than "
               f"{100 * ingestion.LOOSE_MATCH:g} % off in half-life:\n\n")
    out.append(_table(header, joined_rows(loose)) if loose else "none\n")
    renamed = [j for j in matched if ingestion.icrp_state(j.entry) != j.key[2]]
    out.append("\nEntries joined to a state other than the one their ICRP 38 name suggests "
               "(m = 1, n = 2):\n\n")
    out.append(_table(["entry", "joined to"], [[j.entry.name, names[j.key]] for j in renamed])
               if renamed else "none\n")
    flagged = [[row["nuclide"], row["f1"], row["e50_Sv_per_Bq"], row["qa"]]
               for row in r.ingestion_table.rows
               if "PROXY" in row.get("qa", "") or
               (row.get("is_default") == "1" and row.get("qa", "").startswith("single_source"))]
    out.append("\nFlagged rows of the coefficient table (corrected by proxy, or a default row "
               "with a single source):\n\n")
    out.append(_table(["nuclide", "f1", "Sv/Bq", "qa"], flagged) if flagged else "none\n")
    out.append("\nGut-transfer factors that every other nuclide of the element lists but one "
               "lacks (a row missing from the transcription):\n\n")
    out.append(_table(["nuclide", "missing f1"], [[n, f] for n, f in r.missing_f1])
               if r.missing_f1 else "none\n")
    return "".join(out)
