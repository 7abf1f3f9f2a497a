"""The generated intake coefficient table against the CSV files it comes from: every
row, its class, form, f1, coefficients and QA flag, read back from the committed
intake_tables.cpp and compared with the sources read here on their own.

The comparison with the sources is skipped where the data directory is absent (a
clone without ../shared/data); set RPCALC_DATA to point elsewhere."""

import csv
import os
import pathlib
import re
import tempfile
import unittest

import generate_tables
from rpcalc_tables import intake, intake_builder

DATA = pathlib.Path(os.environ.get("RPCALC_DATA", generate_tables.DEFAULT_DATA))
HAVE_DATA = (DATA / "intake").is_dir() and (DATA / "ingestion").is_dir()
GENERATED = generate_tables.DEFAULT_OUT / "intake_tables.cpp"

_STRING = r'"((?:[^"\\]|\\[0-7]{3})*)"'
_LINE = re.compile(r"^    \{(\d+), (\d+), (\d+), (\w+), (\w+), (\d+), ([01]), " + _STRING + ", "
                   + _STRING + ", " + _STRING + r", (-?[0-9.e+-]+), (-?[0-9.e+-]+), \{([^}]*)\}\},$")


def _unescape(text):
    raw = re.sub(rb"\\([0-7]{3})", lambda m: bytes([int(m.group(1), 8)]), text.encode("ascii"))
    return raw.decode("utf-8")


def generated_rows(text):
    body = text.split("INTAKE_ROWS[INTAKE_ROW_COUNT] = {\n")[1].split("\n};")[0]
    rows = []
    for line in body.splitlines():
        m = _LINE.match(line)
        if not m:
            raise AssertionError(f"not a row: {line}")
        g = m.groups()
        rows.append({"key": (int(g[0]), int(g[1]), int(g[2])), "table": g[3], "class": g[4],
                     "missing": int(g[5]), "flagged": int(g[6]), "name": _unescape(g[7]),
                     "form": _unescape(g[8]), "qa": _unescape(g[9]), "f1": float(g[10]),
                     "f1_infant": float(g[11]),
                     "values": [float(v) for v in g[12].split(", ")]})
    return rows


def read(folder, name):
    with open(DATA / folder / name, encoding="utf-8", newline="") as f:
        return list(csv.DictReader(f))


def number(text):
    return float(text) if text.strip() else None


class EmitTest(unittest.TestCase):
    def test_strings_read_back_byte_for_byte(self):
        for text in ["", "Cs-137", "type_F_organic(source_F\u00a7)", "f1 0.01 set"]:
            with self.subTest(text=text):
                self.assertEqual(_unescape(intake_builder._cpp_string(text)[1:-1]), text)

    def test_unsafe_strings_are_refused(self):
        for text in ['a"b', "a\\b", "a\nb", "??="]:
            with self.subTest(text=text):
                with self.assertRaises(intake.DataError):
                    intake_builder._cpp_string(text)

    def test_flags(self):
        def row(qa, table=intake.PUBLIC_INHALATION):
            return intake.IntakeRow(table, "X-1", "X-1", 0, "", 1.0, 1.0, (1e-9,) * 6, qa, 2)
        self.assertTrue(intake.is_flagged(row("DOE_ok PLAUSIBILITY_FLAG")))
        self.assertTrue(intake.is_flagged(row("AGE_TREND_NONMONOTONIC")))
        self.assertTrue(intake.is_flagged(row("single_source(x)", intake.WORKER_INGESTION)))
        self.assertFalse(intake.is_flagged(row("single_source(x)")))
        self.assertFalse(intake.is_flagged(row("=ICRP-CD(6_ages) DOE_ok")))


class RulesTest(unittest.TestCase):
    LOG_HEADER = "table,nuclide,field,source_values,resolved_value,evidence,status,source_line\n"

    def worker_gas(self, name, klass, form):
        return intake.IntakeRow(intake.WORKER_INHALATION, name, name,
                                intake.CLASSES.index(klass), form, None, None,
                                (1e-10, 1e-10, 0.0, 0.0, 0.0, 0.0), "", 5)

    def open_rows(self, log_lines, rows):
        with tempfile.TemporaryDirectory() as tmp:
            (pathlib.Path(tmp) / "intake").mkdir()
            (pathlib.Path(tmp) / "intake" / "qa_log.csv").write_text(
                self.LOG_HEADER + "".join(log_lines), encoding="utf-8")
            return intake.open_gas_rows(pathlib.Path(tmp), rows)

    def test_open_public_gas_rows_take_the_worker_classes(self):
        rows = [self.worker_gas("I-132", "I2", "elemental iodine vapour"),
                self.worker_gas("I-132", "CH3I", "methyl iodide"),
                self.worker_gas("I-133", "I2", "elemental iodine vapour")]
        added = self.open_rows(['inhalation_gases_icrp72_public,"I-132, I-133",rows,,,,OPEN,\n',
                                'inhalation_gases_icrp72_public,I-131,rows,,,,resolved,\n'], rows)
        self.assertEqual([(r.name, intake.CLASSES[r.klass]) for r in added],
                         [("I-132", "I2"), ("I-132", "CH3I"), ("I-133", "I2")])
        for r in added:
            self.assertEqual((r.table, r.values, r.rule),
                             (intake.PUBLIC_GAS, (None,) * 6, "open_public_gas_row"))
            self.assertTrue(intake.is_open(r))

    def test_an_open_row_without_a_worker_row_stops_generation(self):
        with self.assertRaises(intake.DataError):
            self.open_rows(['inhalation_gases_icrp72_public,I-999,rows,,,,OPEN,\n'], [])

    def test_values(self):
        self.assertIsNone(intake._value(" ", "here"))
        self.assertEqual(intake._value("6.7E-09", "here"), 6.7e-9)
        for bad in ["1.6E09x", "0", "-1e-9", "nan", "inf"]:
            with self.subTest(bad=bad):
                with self.assertRaises(intake.DataError):
                    intake._value(bad, "here")
        with self.assertRaises(intake.DataError):
            intake._class_code("G", "here")


@unittest.skipUnless(HAVE_DATA, f"intake data not found in {DATA}")
class GeneratedTableTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rows = generated_rows(GENERATED.read_text(encoding="utf-8"))
        cls.by_label = {}
        for r in cls.rows:
            label = (r["table"], r["name"], r["class"], r["form"])
            assert label not in cls.by_label, label
            cls.by_label[label] = r

    def check(self, table, label, values, f1, f1_infant, qa):
        r = self.by_label.pop((table,) + label)
        self.assertEqual(r["f1"], -1.0 if f1 is None else f1)
        self.assertEqual(r["f1_infant"], -1.0 if f1_infant is None else f1_infant)
        self.assertEqual(r["qa"], qa)
        for c, v in enumerate(values):
            self.assertEqual(bool(r["missing"] & (1 << c)), v is None)
            self.assertEqual(r["values"][c], 0.0 if v is None else v)
        self.assertEqual(r["values"][len(values):], [0.0] * (6 - len(values)))
        self.assertEqual(r["missing"] >> len(values), 0)
        marks = ("PLAUSIBILITY_FLAG", "AGE_TREND_NONMONOTONIC", "DOE_cell_outlier",
                 "Fortran_differs", "e5_row_shift_fixed", "CORRECTED_BY_PROXY")
        flagged = any(m in qa for m in marks) or (table == "WORKER_INGESTION"
                                                  and qa.startswith("single_source"))
        self.assertEqual(r["flagged"], int(flagged))

    def test_every_source_row(self):
        unjoined = {"Te-123", "Ta-180"}  # no state of the decay data (see the data report)
        ages = ["3mo", "1y", "5y", "10y", "15y", "adult"]
        counted = 0
        for r in read("intake", "inhalation_icrp68_workers.csv"):
            if r["nuclide"] in unjoined:
                continue
            form = r["chemical_form"]
            if r["nuclide"].startswith("Hg-") and r["type"] == "F" and not form:
                form = "inorganic mercury compounds"
            with self.subTest(table="workers", row=(r["nuclide"], r["type"], form)):
                self.check("WORKER_INHALATION", (r["nuclide"], "CLASS_" + r["type"], form),
                           [number(r["e_1um_Sv_per_Bq"]), number(r["e_5um_Sv_per_Bq"])],
                           number(r["f1"]), None, r["qa"])
            counted += 1
        for r in read("ingestion", "ingestion_icrp68_workers.csv"):
            if r["nuclide"] in unjoined:
                continue
            with self.subTest(table="worker ingestion", row=(r["nuclide"], r["chemical_form"])):
                self.check("WORKER_INGESTION", (r["nuclide"], "NO_CLASS", r["chemical_form"]),
                           [number(r["e50_Sv_per_Bq"])], number(r["f1"]), None, r["qa"])
            counted += 1
        for table, name, klass in [("PUBLIC_INHALATION", "inhalation_icrp72_public.csv", "type"),
                                   ("PUBLIC_GAS", "inhalation_gases_icrp72_public.csv", "gas_class"),
                                   ("PUBLIC_INGESTION", "ingestion_icrp72_public.csv", None)]:
            for r in read("intake", name):
                if r["nuclide"] in unjoined:
                    continue
                label = (r["nuclide"], "NO_CLASS" if klass is None else "CLASS_" + r[klass],
                         r["chemical_form"])
                with self.subTest(table=table, row=label):
                    self.check(table, label, [number(r[f"e_{a}_Sv_per_Bq"]) for a in ages],
                               number(r["f1"]), number(r["f1_infant"]), r["qa"])
                counted += 1
        # Left: the public gas rows absent from the transcription, without values.
        left = sorted((k[1], k[2]) for k in self.by_label)
        self.assertEqual(left, [(n, c) for n in ["I-132", "I-132m", "I-133", "I-134", "I-135"]
                                for c in ["CLASS_CH3I", "CLASS_I2"]])
        for r in self.by_label.values():
            self.assertEqual((r["table"], r["missing"]), ("PUBLIC_GAS", 0b111111))
            self.assertEqual(r["values"], [0.0] * 6)
        self.assertEqual(len(self.rows), counted + 10)

    def test_one_key_per_name_and_renamed_isomers(self):
        keys = {}
        for r in self.rows:
            keys.setdefault(r["name"], set()).add(r["key"])
        self.assertTrue(all(len(k) == 1 for k in keys.values()))
        self.assertEqual(keys["Rh-102m"], {(45, 102, 0)})
        self.assertEqual(keys["Rh-102"], {(45, 102, 1)})
        self.assertEqual(keys["Cs-137"], {(55, 137, 0)})
        self.assertEqual(len(keys), 738 - 2)


if __name__ == "__main__":
    unittest.main()
