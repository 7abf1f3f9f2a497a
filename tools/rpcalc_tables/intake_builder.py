"""Builder of the intake coefficient tables (intake_sizes.h, intake_tables.cpp) and
their section of the data report."""

from __future__ import annotations

import pathlib

from . import emit_cpp, intake, nuclide_builder
from .output import BuildOutput, DataError


def _cpp_string(text: str) -> str:
    """A C++ string literal of the text; characters beyond ASCII as octal escapes of their
    UTF-8 bytes (the text reads back byte for byte)."""
    if any(c in text for c in '"\\\n?'):
        raise DataError(f"text {text!r} cannot be written as a plain C++ string")
    return '"' + "".join(c if c.isascii() else "".join(f"\\{b:03o}" for b in c.encode("utf-8"))
                         for c in text) + '"'


def _cpp_value(value: float | None) -> str:
    return "0.0" if value is None else emit_cpp.cpp_double(value)


def _f1(value: float | None) -> str:
    return "-1.0" if value is None else emit_cpp.cpp_double(value)


def record_line(j: intake.Joined) -> str:
    """One IntakeRecord initialiser on one line (the generator test reads them back)."""
    r = j.row
    Z, A, state = j.key
    missing = sum(1 << c for c, v in enumerate(r.values) if v is None)
    klass = "NO_CLASS" if r.klass == intake.NO_CLASS else f"CLASS_{intake.CLASSES[r.klass]}"
    values = ", ".join(_cpp_value(v) for v in r.values)
    return (f"    {{{Z}, {A}, {state}, {intake.TABLE_NAMES[r.table]}, {klass}, {missing}, "
            f"{1 if intake.is_flagged(r) else 0}, {_cpp_string(r.name)}, {_cpp_string(r.form)}, "
            f"{_cpp_string(r.qa)}, {_f1(r.f1)}, {_f1(r.f1_infant)}, {{{values}}}}},")


def sizes_header(sources: list[str], rows: list[intake.Joined]) -> str:
    text = emit_cpp.banner(sources) + "// clang-format off\n#pragma once\n\nnamespace rpcalc::data {\n\n"
    text += f"// rows of the intake coefficient table\ninline constexpr int INTAKE_ROW_COUNT = {len(rows)};\n"
    per_key: dict[tuple[int, int, int], int] = {}
    for j in rows:
        per_key[j.key] = per_key.get(j.key, 0) + 1
    text += ("// most rows of one nuclide\ninline constexpr int INTAKE_MAX_ROWS_PER_NUCLIDE = "
             f"{max(per_key.values(), default=0)};\n")
    text += "\n// The tables of the rows.\n"
    text += "".join(f"inline constexpr int {name} = {code};\n"
                    for code, name in enumerate(intake.TABLE_NAMES))
    text += f"inline constexpr int INTAKE_TABLE_COUNT = {len(intake.TABLE_NAMES)};\n"
    text += ("\n// Absorption types (F, M, S), then the classes of soluble or reactive gases and"
             "\n// vapours; ingestion rows have none.\n")
    text += "".join(f"inline constexpr int CLASS_{name} = {code};\n"
                    for code, name in enumerate(intake.CLASSES))
    text += f"inline constexpr int NO_CLASS = {intake.NO_CLASS};\n"
    text += f"inline constexpr int INTAKE_CLASS_COUNT = {len(intake.CLASSES)};\n"
    text += f"inline constexpr int FIRST_GAS_CLASS = {intake.GAS_CLASS_FIRST};\n"
    names = ", ".join(f'"{n}"' for n in intake.CLASSES)
    text += f"inline constexpr const char *INTAKE_CLASS_NAMES[INTAKE_CLASS_COUNT] = {{{names}}};\n"
    text += f"// coefficient columns of a row\ninline constexpr int INTAKE_COLUMNS = {intake.COLUMN_COUNT};\n"
    return text + "\n} // namespace rpcalc::data\n"


def tables_cpp(sources: list[str], rows: list[intake.Joined]) -> str:
    text = emit_cpp.banner(sources) + "// clang-format off\n"
    text += '#include "data/intake_data.h"\n\nnamespace rpcalc::data::generated {\n\n'
    text += ("// Sorted by (Z, A, state), then table, then line of the source. Fields: Z, A,\n"
             "// state, table, class, cells without a value (bit per column), flagged, ICRP 38\n"
             "// name, chemical form, QA marks, f1, f1 of the 3-month-old (-1: none),\n"
             "// coefficients (Sv/Bq).\n")
    text += "const IntakeRecord INTAKE_ROWS[INTAKE_ROW_COUNT] = {\n"
    text += "".join(record_line(j) + "\n" for j in rows)
    return text + "};\n\n} // namespace rpcalc::data::generated\n"


def _table(header: list[str], rows: list[list[object]]) -> str:
    out = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    out += ["| " + " | ".join(str(c) for c in row) + " |" for row in rows]
    return "\n".join(out) + "\n"


def _class_text(r: intake.IntakeRow) -> str:
    return "-" if r.klass == intake.NO_CLASS else intake.CLASSES[r.klass]


def _label(r: intake.IntakeRow) -> str:
    return f"{intake.TABLE_NAMES[r.table].lower()}, {r.name} {_class_text(r)}" + (
        f" ({r.form})" if r.form else "")


def report(sources: list[str], joined: list[intake.Joined], rules: list[str],
           names: dict[tuple[int, int, int], str]) -> str:
    rows = [j for j in joined if j.key is not None]
    out = ["## Intake coefficients: ICRP 68 workers, ICRP 72 members of the public\n\n"]
    out.append("Sources:\n\n" + "".join(f"- {s}\n" for s in sources))
    counts = [[intake.TABLE_NAMES[t].lower(), sum(1 for j in joined if j.row.table == t),
               sum(1 for j in rows if j.row.table == t)] for t in range(len(intake.TABLE_NAMES))]
    out.append("\nRows read and joined, per table:\n\n")
    out.append(_table(["table", "rows", "joined"], counts))
    out.append(
        f"\nEach row is joined by its ICRP 38 name to the state that the ingestion join "
        f"(section above) chose for that name: {len(rows)} rows in the table.\n")
    out.append("\nRules applied to the source rows:\n\n")
    out.append("".join(f"- {rule}\n" for rule in rules) if rules else "none\n")
    mapped = sorted({(j.row.name, names[j.key]) for j in rows if names[j.key] != j.row.name})
    out.append("\nICRP 38 names joined to a nuclide of another name (the lookup says which row "
               "it used):\n\n")
    out.append(_table(["ICRP row", "nuclide"], [[a, b] for a, b in mapped]) if mapped else "none\n")
    labels = sorted({(j.row.source_name, j.row.name) for j in joined
                     if j.row.source_name != j.row.name and j.row.table != intake.WORKER_INGESTION})
    out.append("\nSource labels that differ from the ICRP 38 name of their row:\n\n")
    out.append(_table(["label in the source", "ICRP 38 name"], [[a, b] for a, b in labels])
               if labels else "none\n")
    unjoined = [j for j in joined if j.key is None]
    out.append("\nRows not joined (not in the table):\n\n")
    out.append(_table(["row", "why"], [[_label(j.row), j.why] for j in unjoined])
               if unjoined else "none\n")
    opened = [j for j in rows if intake.is_open(j.row)]
    out.append("\nOpen rows (cells without a value: the lookup gives \"no coefficient\"):\n\n")
    out.append(_table(["row", "cells", "qa"], [
        [_label(j.row), ", ".join(_column_name(j.row.table, c) for c, v in enumerate(j.row.values)
                                  if v is None), j.row.qa] for j in opened])
        if opened else "none\n")
    flagged = [j for j in rows if intake.is_flagged(j.row)]
    out.append(f"\nFlagged rows ({len(flagged)}; QA marks "
               + ", ".join(f"`{m}`" for m in intake.FLAG_MARKS)
               + ", or a worker ingestion row with a single source; the lookup passes the flag "
               "on):\n\n")
    out.append(_table(["row", "qa"], [[_label(j.row), j.row.qa] for j in flagged])
               if flagged else "none\n")
    return "".join(out)


def _column_name(table: int, column: int) -> str:
    if table == intake.WORKER_INHALATION:
        return ["1 um", "5 um"][column] if column < 2 else "-"
    if table == intake.WORKER_INGESTION:
        return "e(50)"
    return ["3 mo", "1 y", "5 y", "10 y", "15 y", "adult"][column]


def build(data_dir: pathlib.Path) -> BuildOutput:
    model = nuclide_builder.build_model(data_dir)
    rows, rules = intake.read_rows(data_dir)
    key_of_name = {j.entry.name: j.key for j in model.joins}
    why_of_name = {j.entry.name: j.note for j in model.joins if j.key is None}
    joined = intake.join_rows(rows, key_of_name, why_of_name)
    ordered = intake.sorted_joined(joined)
    seen: set[tuple] = set()
    for j in ordered:
        unique = (j.key, j.row.table, j.row.klass, j.row.form)
        if unique in seen:
            raise DataError(f"{intake.TABLE_FILES[j.row.table][1]} line {j.row.line}: second row "
                            f"of {j.row.name} {_class_text(j.row)} {j.row.form!r}")
        seen.add(unique)
    sources = [f"{folder}/{name} (SHA-256 {nuclide_builder.sha256_of(data_dir / folder / name)})"
               for folder, name in list(intake.TABLE_FILES.values()) + [intake.QA_LOG]]
    names = {n.key: n.name for n in model.selection.nuclides}
    files = {
        "intake_sizes.h": sizes_header(sources, ordered),
        "intake_tables.cpp": tables_cpp(sources, ordered),
    }
    return BuildOutput(files, report(sources, joined, rules, names))
