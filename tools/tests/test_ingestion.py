"""Ingestion coefficients: half-life strings, the join to states, flagged rows."""

import pathlib
import tempfile
import unittest

from rpcalc_tables import ingestion
from rpcalc_tables.output import DataError

DAY = 86400.0
YEAR = 365.25 * DAY


def entry(name, half_life_s, value=1e-9):
    symbol, rest = name.split("-")
    A = int(rest.rstrip("mn"))
    return ingestion.Entry(name, symbol, A, "", half_life_s, "0.1", value, "", 0)


class HalfLifeTest(unittest.TestCase):
    def test_units(self):
        for text, seconds in [("12.35 y", 12.35 * YEAR), ("26.32 h", 26.32 * 3600.0),
                              ("53.3 d", 53.3 * DAY), ("10.5 m", 630.0), ("0.5 s", 0.5),
                              ("1.6E6 y", 1.6e6 * YEAR), ("115E3 y", 115e3 * YEAR)]:
            with self.subTest(text=text):
                self.assertAlmostEqual(ingestion.parse_half_life(text), seconds, delta=seconds * 1e-15)

    def test_rejects(self):
        for text in ["12 years", "y", "1.2.3 d", "5 ms", ""]:
            with self.subTest(text=text):
                with self.assertRaises(ValueError):
                    ingestion.parse_half_life(text)


class JoinTest(unittest.TestCase):
    Z = {"Tc": 43, "Rh": 45, "Fe": 26, "Ta": 73, "Co": 27}

    def join(self, entries, states):
        return {j.entry.name: j for j in ingestion.join(entries, states, self.Z)}

    def test_nearest_half_life_not_the_name(self):
        # ICRP 38 calls the 207 d state Rh-102m and the 2.9 y one Rh-102; the decay data
        # number them the other way round (ground 207 d, isomer 3.74 y).
        states = {(45, 102): [(0, 207 * DAY), (1, 3.74 * YEAR)]}
        j = self.join([entry("Rh-102m", 207 * DAY), entry("Rh-102", 2.9 * YEAR)], states)
        self.assertEqual(j["Rh-102m"].key, (45, 102, 0))
        self.assertEqual(j["Rh-102m"].note, "")
        self.assertEqual(j["Rh-102"].key, (45, 102, 1))
        self.assertEqual(j["Rh-102"].note, "revised")  # 29 % off: second pass

    def test_first_pass_within_ten_percent(self):
        states = {(43, 99): [(0, 2.1e5 * YEAR), (1, 6.0 * 3600)]}
        j = self.join([entry("Tc-99m", 6.02 * 3600), entry("Tc-99", 2.13e5 * YEAR)], states)
        self.assertEqual(j["Tc-99m"].key, (43, 99, 1))
        self.assertEqual(j["Tc-99"].key, (43, 99, 0))
        self.assertAlmostEqual(j["Tc-99"].relative_difference, 0.03 / 2.13, places=12)

    def test_ratio_decides_nearest(self):
        # 65000 y against 295000 y (factor 4.5) and 3.9 min: the long one is nearer by
        # ratio, although its difference (354 %) exceeds the short one's (100 %).
        states = {(26, 79): [(0, 2.95e5 * YEAR), (1, 3.9 * 60)]}
        j = self.join([entry("Fe-79", 6.5e4 * YEAR)], states)
        self.assertEqual(j["Fe-79"].key, (26, 79, 0))

    def test_too_far_off_is_not_joined(self):
        # the published 1e13 y is the stable isomer; the only radioactive state lives 8 h
        states = {(73, 180): [(0, 8.15 * 3600)]}
        j = self.join([entry("Ta-180", 1e13 * YEAR)], states)
        self.assertIsNone(j["Ta-180"].key)
        self.assertIn("off", j["Ta-180"].note)

    def test_two_entries_for_one_state_the_nearer_wins(self):
        states = {(27, 60): [(0, 100.0)]}
        j = self.join([entry("Co-60", 80.0), entry("Co-60m", 99.0)], states)
        self.assertEqual(j["Co-60m"].key, (27, 60, 0))
        self.assertIsNone(j["Co-60"].key)
        self.assertIn("holds Co-60m", j["Co-60"].note)

    def test_unknown_element_and_missing_nuclide(self):
        j = self.join([entry("Xx-10", 1.0), entry("Co-99", 1.0)], {})
        self.assertIn("element", j["Xx-10"].note)
        self.assertIsNone(j["Co-99"].key)

    def test_icrp_state_of_a_name(self):
        self.assertEqual([ingestion.icrp_state(entry(n, 1.0)) for n in ["Co-60", "Co-60m", "Sb-124n"]],
                         [0, 1, 2])


class TableTest(unittest.TestCase):
    HEADER = "nuclide,half_life_as_published,f1,e50_Sv_per_Bq,note,is_default,chemical_form,default_basis,qa\n"

    def read(self, body):
        with tempfile.TemporaryDirectory() as tmp:
            path = pathlib.Path(tmp) / "t.csv"
            path.write_text(self.HEADER + body)
            return ingestion.read_table(path)

    def test_default_rows(self):
        t = self.read("Co-60,5.27 y,0.1,3.4E-09,,1,,,\nCo-60,5.27 y,0.05,2.5E-09,,0,,,\n")
        self.assertEqual([(e.name, e.coefficient_sv_per_bq) for e in t.defaults], [("Co-60", 3.4e-9)])
        self.assertEqual(len(t.rows), 2)

    def test_faults_name_the_line(self):
        for body in ["Co-60,5.27 y,0.1,3.4E-09,,1,,,\nCo-60,5.27 y,0.05,2.5E-09,,1,,,\n",
                     "Co60,5.27 y,0.1,3.4E-09,,1,,,\n", "Co-60,5.27 years,0.1,3.4E-09,,1,,,\n"]:
            with self.subTest(body=body):
                with self.assertRaisesRegex(DataError, "line"):
                    self.read(body)

    def test_missing_f1_row(self):
        rows = "".join(f"Pu-{a},1 y,{f1},1E-9,,{int(f1 == '0.0005')},,,\n"
                       for a in (238, 239, 240) for f1 in ("0.0005", "0.0001", "1E-05"))
        rows += "Pu-244,8E7 y,0.0005,1E-9,,1,,,\nPu-244,8E7 y,0.0001,1E-9,,0,,,\n"
        self.assertEqual(ingestion.missing_f1_rows(self.read(rows)), [("Pu-244", "1E-05")])


if __name__ == "__main__":
    unittest.main()
