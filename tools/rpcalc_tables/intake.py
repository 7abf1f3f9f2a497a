"""Intake dose coefficients: ICRP 68 workers (inhalation and ingestion) and ICRP 72
members of the public (inhalation, gases and vapours, ingestion; six ages), every row
of the tables joined to the nuclides of the decay data by the ICRP 38 name and
half-life join of the ingestion coefficients (ingestion.join)."""

from __future__ import annotations

import csv
import dataclasses
import pathlib

from .output import DataError

INTAKE_DIR = "intake"
INGESTION_DIR = "ingestion"

# The tables, in the order of their codes (the codes of src/data/intake_data.h).
WORKER_INHALATION = 0
WORKER_INGESTION = 1
PUBLIC_INHALATION = 2
PUBLIC_GAS = 3
PUBLIC_INGESTION = 4
TABLE_NAMES = ["WORKER_INHALATION", "WORKER_INGESTION", "PUBLIC_INHALATION", "PUBLIC_GAS",
               "PUBLIC_INGESTION"]
TABLE_FILES = {
    WORKER_INHALATION: (INTAKE_DIR, "inhalation_icrp68_workers.csv"),
    WORKER_INGESTION: (INGESTION_DIR, "ingestion_icrp68_workers.csv"),
    PUBLIC_INHALATION: (INTAKE_DIR, "inhalation_icrp72_public.csv"),
    PUBLIC_GAS: (INTAKE_DIR, "inhalation_gases_icrp72_public.csv"),
    PUBLIC_INGESTION: (INTAKE_DIR, "ingestion_icrp72_public.csv"),
}
QA_LOG = (INTAKE_DIR, "qa_log.csv")

# Absorption types, then the classes of soluble or reactive gases and vapours. The
# position is the class code; ingestion rows have none (NO_CLASS).
CLASSES = ["F", "M", "S", "HTO", "OBT", "HT", "CH3T", "CO2", "CO", "CH4", "ORG_VAPOUR", "SO2",
           "CS2", "CARBONYL", "TETROXIDE", "VAPOUR", "I2", "CH3I"]
NO_CLASS = -1
GAS_CLASS_FIRST = 3

# Coefficient columns of each table: worker inhalation 1 and 5 um AMAD, worker
# ingestion e(50), the public six ages 3 mo .. adult.
WORKER_COLUMNS = ["e_1um_Sv_per_Bq", "e_5um_Sv_per_Bq"]
PUBLIC_COLUMNS = ["e_3mo_Sv_per_Bq", "e_1y_Sv_per_Bq", "e_5y_Sv_per_Bq", "e_10y_Sv_per_Bq",
                  "e_15y_Sv_per_Bq", "e_adult_Sv_per_Bq"]
COLUMN_COUNT = 6

# QA marks that make a row "flagged": a value kept on one source against a
# disagreement, placed by position, corrected by proxy or screened as implausible.
FLAG_MARKS = ("PLAUSIBILITY_FLAG", "AGE_TREND_NONMONOTONIC", "DOE_cell_outlier",
              "Fortran_differs", "e5_row_shift_fixed", "CORRECTED_BY_PROXY")
# QA mark of a cell lost in the source (no coefficient).
OPEN_MARK = "e5_MISSING_IN_SOURCE"

# Worker inhalation: the Hg type F rows without a chemical form are the inorganic
# compounds (the organic ones, source label F§, carry theirs); labelled so that the
# two F rows of a mercury nuclide can be told apart by form.
INORGANIC_MERCURY = "inorganic mercury compounds"


@dataclasses.dataclass(frozen=True)
class IntakeRow:
    table: int
    name: str          # ICRP 38 name
    source_name: str   # name as in the source transcription
    klass: int         # CLASSES position or NO_CLASS
    form: str          # chemical form ("" when none)
    f1: float | None
    f1_infant: float | None
    values: tuple[float | None, ...]  # None: no coefficient (open)
    qa: str
    line: int          # line of the CSV (0: a row added by a rule)
    rule: str = ""     # the generator rule that made or changed the row


@dataclasses.dataclass
class Joined:
    row: IntakeRow
    key: tuple[int, int, int] | None
    why: str = ""  # why not joined


def _read_csv(path: pathlib.Path) -> list[dict[str, str]]:
    if not path.is_file():
        raise DataError(f"{path}: no such file")
    with open(path, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


def _value(text: str, where: str) -> float | None:
    text = text.strip()
    if not text:
        return None
    try:
        value = float(text)
    except ValueError:
        raise DataError(f"{where}: value {text!r}") from None
    if not value > 0 or value != value or value == float("inf"):
        raise DataError(f"{where}: value {text!r} is no coefficient")
    return value


def _class_code(text: str, where: str) -> int:
    if text not in CLASSES:
        raise DataError(f"{where}: type {text!r} is no absorption type or gas class")
    return CLASSES.index(text)


def _pad(values: list[float | None]) -> tuple[float | None, ...]:
    return tuple(values) + (0.0,) * (COLUMN_COUNT - len(values))


def read_rows(data_dir: pathlib.Path) -> tuple[list[IntakeRow], list[str]]:
    """Every row of the five tables, and the rules applied (for the report)."""
    rows: list[IntakeRow] = []
    rules: list[str] = []
    for table, (folder, name) in TABLE_FILES.items():
        path = data_dir / folder / name
        for line, r in enumerate(_read_csv(path), start=2):
            where = f"{name} line {line}"
            nuclide = r["nuclide"].strip()
            qa = r.get("qa", "").strip()
            f1_infant = None
            if table == WORKER_INHALATION:
                klass = _class_code(r["type"].strip(), where)
                form = r["chemical_form"].strip()
                rule = ""
                if nuclide.startswith("Hg-") and klass == 0 and not form:
                    form, rule = INORGANIC_MERCURY, "inorganic_mercury_form"
                values = [_value(r[c], where) for c in WORKER_COLUMNS]
                f1 = _value(r["f1"], where) if r["f1"].strip() else None
                rows.append(IntakeRow(table, nuclide, r["nuclide_source"].strip(), klass, form, f1,
                                      None, _pad(values), qa, line, rule))
                continue
            if table == WORKER_INGESTION:
                values = [_value(r["e50_Sv_per_Bq"], where)]
                rows.append(IntakeRow(table, nuclide, nuclide, NO_CLASS,
                                      r["chemical_form"].strip(), _value(r["f1"], where), None,
                                      _pad(values), qa, line))
                continue
            values = [_value(r[c], where) for c in PUBLIC_COLUMNS]
            f1_infant = _value(r["f1_infant"], where)
            f1 = _value(r["f1"], where)
            if table == PUBLIC_INHALATION:
                klass = _class_code(r["type"].strip(), where)
                source = r["nuclide_source"].strip()
            elif table == PUBLIC_GAS:
                klass = _class_code(r["gas_class"].strip(), where)
                source = nuclide
            else:
                klass = NO_CLASS
                source = r["nuclide_source"].strip()
            rows.append(IntakeRow(table, nuclide, source, klass, r["chemical_form"].strip(), f1,
                                  f1_infant, tuple(values), qa, line))
    if any(r.rule == "inorganic_mercury_form" for r in rows):
        rules.append("`inorganic_mercury_form`: ICRP 68 worker inhalation, the mercury type F rows "
                     f"without a chemical form are labelled `{INORGANIC_MERCURY}` (f1 0.02), "
                     "apart from the organic rows (f1 0.4)")
    rows += open_gas_rows(data_dir, rows)
    if any(r.rule == "open_public_gas_row" for r in rows):
        rules.append("`open_public_gas_row`: ICRP 72 public gases, rows the qa log lists as absent "
                     "from the transcription (status OPEN) are added with the gas classes the "
                     "worker table gives those nuclides and no coefficient, so that a lookup "
                     "says \"no coefficient\" instead of \"not tabulated\"")
    return rows, rules


def open_gas_rows(data_dir: pathlib.Path, rows: list[IntakeRow]) -> list[IntakeRow]:
    """Public gas rows that the qa log records as absent (OPEN): for each nuclide it
    names, one row per gas class of the worker table, every cell without a value."""
    log = _read_csv(data_dir / QA_LOG[0] / QA_LOG[1])
    added: list[IntakeRow] = []
    present = {(r.name, r.klass) for r in rows if r.table == PUBLIC_GAS}
    for entry in log:
        if entry["table"] != "inhalation_gases_icrp72_public" or entry["status"] != "OPEN":
            continue
        for name in (n.strip() for n in entry["nuclide"].split(",")):
            gases = [r for r in rows if r.table == WORKER_INHALATION and r.name == name
                     and r.klass >= GAS_CLASS_FIRST]
            if not gases:
                raise DataError(f"{QA_LOG[1]}: open public gas row {name} has no worker gas row")
            for g in gases:
                if (name, g.klass) in present:
                    continue
                added.append(IntakeRow(PUBLIC_GAS, name, name, g.klass, g.form, None, None,
                                       (None,) * COLUMN_COUNT, "OPEN(absent_from_transcription)",
                                       0, "open_public_gas_row"))
    return added


def is_open(row: IntakeRow) -> bool:
    return any(v is None for v in row.values)


def is_flagged(row: IntakeRow) -> bool:
    return any(mark in row.qa for mark in FLAG_MARKS) or (
        row.table == WORKER_INGESTION and row.qa.startswith("single_source"))


def join_rows(rows: list[IntakeRow], key_of_name: dict[str, tuple[int, int, int] | None],
              why_of_name: dict[str, str]) -> list[Joined]:
    """Each row joined by its ICRP 38 name to the state the ingestion join chose."""
    result = []
    for r in rows:
        if r.name in key_of_name and key_of_name[r.name] is not None:
            result.append(Joined(r, key_of_name[r.name]))
        else:
            result.append(Joined(r, None, why_of_name.get(
                r.name, "name not among the ICRP 38 names of the ingestion table")))
    return result


def sorted_joined(joined: list[Joined]) -> list[Joined]:
    """The joined rows in table order: by key, then table, then the order of the source."""
    return sorted((j for j in joined if j.key is not None),
                  key=lambda j: (j.key, j.row.table, j.row.line))
