"""The photon interaction tables: reading the coefficient files, the checks that stop
generation, the logarithms and their rounding, and the emitted C++."""

import decimal
import math
import pathlib
import re
import tempfile
import unittest

from rpcalc_tables import photon
from rpcalc_tables.output import DataError
from rpcalc_tables.photon_reader import PhotonPoint, PhotonTable, header_name, parse_table

REPO_ROOT = pathlib.Path(__file__).resolve().parents[2]
DATA_DIR = REPO_ROOT.parent / "shared" / "data"
GENERATED = REPO_ROOT / "src" / "data" / "generated"
HAVE_DATA = (DATA_DIR / "nist-xcom" / "index.txt").is_file()

STANDARD = [str(e) for e in photon.STANDARD_MEV]


def line(energy_mev, mu, mu_en, label=""):
    return f"{float(energy_mev):.5E} {mu:.3E} {mu_en:.3E} {label}".rstrip()


def table_text(name, points):
    """points: (energy MeV, mu, mu_en[, label]) in file order; invented values."""
    return "\n".join([f"# {name} | invented fixture"] + [line(*p) for p in points]) + "\n"


def smooth(energies, scale=1.0, edges=()):
    """Invented coefficients falling with energy; an edge energy appears twice."""
    points = []
    for e in sorted([decimal.Decimal(x) for x in energies] + [decimal.Decimal(x) for x in edges] * 2):
        value = scale * float(e) ** -2.5
        points.append((e, value * 1.2, value))
    for i in range(1, len(points)):
        if points[i][0] == points[i - 1][0]:  # the above-edge value jumps up
            e, mu, mu_en = points[i]
            points[i] = (e, mu * 3, mu_en * 3, "K")
    return points


class ParseTable(unittest.TestCase):
    def test_points_in_file_order_with_edges(self):
        text = table_text("Z=26 Iron (Fe)", smooth(STANDARD, edges=["7.112E-3"]))
        table = parse_table(text, "z26.txt")
        self.assertEqual(table.name, "Iron (Fe)")
        self.assertEqual(len(table.points), 38)
        self.assertEqual(table.edge_count, 1)
        below, above = [p for p in table.points if p.energy_mev == decimal.Decimal("7.11200E-03")]
        self.assertLess(below.mu, above.mu)

    def test_energy_in_ev_is_the_nearest_double_of_the_published_value(self):
        table = parse_table(table_text("m132 x", smooth(["1.03542E-3"] + STANDARD[1:])), "m132.txt")
        self.assertEqual(table.points[0].energy_ev, 1035.42)
        self.assertEqual(table.points[-1].energy_ev, 20e6)

    def test_header_names(self):
        self.assertEqual(header_name("# Z=82 Lead (Pb) | source"), "Lead (Pb)")
        self.assertEqual(header_name("# m153 Tissue, Soft (ICRU-44) | source"), "Tissue, Soft (ICRU-44)")
        # A source header that doubles the name in capitals.
        self.assertEqual(header_name("# Z=14 SiliconSILICON (Si) | source"), "Silicon (Si)")
        self.assertEqual(header_name("# Z=6 Carbon, Graphite (C) | source"), "Carbon, Graphite (C)")

    def test_broken_files_stop_generation(self):
        good = smooth(STANDARD)
        cases = {
            "decreasing energy": good[:3] + [good[4], good[3]] + good[5:],
            "three equal energies": good[:5] + [good[5], good[5]] + good[5:],
            "edge at the first point": [good[0]] + good,
            "edge at the last point": good + [good[-1]],
            "not ending at 20 MeV": good[:-1],
            "below 1 keV": [("9.99999E-04", 1.0, 1.0)] + good,
            "a single point": good[-1:],
        }
        for what, points in cases.items():
            with self.subTest(what), self.assertRaises(DataError):
                parse_table(table_text("x", points), "f.txt")

    def test_malformed_lines_stop_generation(self):
        header = "# x | fixture\n"
        tail = "\n".join(line(*p) for p in smooth(STANDARD[1:])) + "\n"
        for what, first in {
            "energy digits": "1.0000E-03 1.000E+00 1.000E+00",
            "value digits": "1.00000E-03 1.00E+00 1.000E+00",
            "zero coefficient": "1.00000E-03 0.000E+00 1.000E+00",
            "too few fields": "1.00000E-03 1.000E+00",
            "second header": "# another header",
        }.items():
            with self.subTest(what), self.assertRaises(DataError):
                parse_table(header + first + "\n" + tail, "f.txt")
        with self.assertRaises(DataError):
            parse_table("1.00000E-03 1.000E+00 1.000E+00\n", "f.txt")


def point(energy, mu_en):
    return PhotonPoint(decimal.Decimal(energy), mu_en * 1.1, mu_en, "", "")


class AbsorptionRows(unittest.TestCase):
    def test_rounded_to_nine_decimals_and_last_energy_rounded_up(self):
        table = PhotonTable("t", "t.txt", "", (point("1E-3", 3701.0), point("1.0721E-3", 3079.0),
                                               point("1.0721E-3", 3090.0), point("1", 0.03074),
                                               point("20", 0.01362)))
        rows = photon.absorption_rows(table)
        self.assertEqual([r.ln_e for r in rows],
                         [-6.907755279, -6.838135937, -6.838135937, 0.0, 2.995732274])
        self.assertEqual([r.ln_mu_en for r in rows],
                         [8.216358332, 8.032360148, 8.03592637, -3.482190541, -4.296215978])
        self.assertGreater(rows[-1].ln_e, math.log(20.0))
        # Rounded to nearest, 1 keV would lie above ln(0.001): only the last row rounds up.
        self.assertLess(rows[0].ln_e, math.log(1000.0 / 1e6))

    def test_a_table_whose_last_energy_stays_below_20_mev_stops_generation(self):
        # ln 19.9999 = 2.99572727..., rounded up still below ln 20: 20 MeV would be outside.
        table = PhotonTable("t", "t.txt", "", (point("1E-3", 10.0), point("19.9999", 1.0)))
        with self.assertRaises(DataError):
            photon.absorption_rows(table)

    def test_rounding_that_merges_two_energies_stops_generation(self):
        table = PhotonTable("t", "t.txt", "", (point("1E-3", 10.0), point("1.0000000001E-3", 9.0),
                                               point("20", 1.0)))
        with self.assertRaises(DataError):
            photon.absorption_rows(table)

    def test_log_points_use_the_energy_in_ev(self):
        table = PhotonTable("t", "t.txt", "", (point("1.03542E-3", 10.0), point("20", 1.0)))
        first = photon.log_points(table)[0]
        self.assertEqual(first.ln_e, math.log(1035.42 / 1e6))
        self.assertEqual(first.ln_mu_en, math.log(10.0))


# The fixture's extra points: edges (twice each) and intermediate energies.
FIXTURE_EDGES = {26: ["7.112E-3"], 121: ["7.112E-3"], 122: ["3.2029E-3"],
                 153: ["1.0721E-3", "2.1455E-3", "2.472E-3", "2.8224E-3", "3.6074E-3"]}
FIXTURE_EXTRA = {153: ["1.03542E-3", "2.30297E-3", "2.6414E-3"]}


def write_world(root: pathlib.Path, late_row=132, index_edges_of_121=1):
    """An invented nist-xcom directory: every element and material but row 134, on
    the standard grid, with edges in rows 26 and 121 and the absorption rows 122
    and 153 as long as the real ones (38 and 49 points)."""
    xcom = root / "nist-xcom"
    xcom.mkdir()
    index = ["# id page source points edges intermediate name"]
    for row in list(photon.ELEMENT_ROWS) + list(photon.COMPOUND_ROWS):
        if row == photon.TYPED_ROW:
            continue
        energies = STANDARD if row != late_row else ["1.03542E-3"] + STANDARD[1:]
        energies = energies + FIXTURE_EXTRA.get(row, [])
        edges = FIXTURE_EDGES.get(row, [])
        points = smooth(energies, scale=row, edges=edges)
        if row in photon.ELEMENT_ROWS:
            (xcom / f"z{row:02d}.txt").write_text(table_text(f"Z={row} Element{row} (E)", points))
        else:
            (xcom / f"m{row}.txt").write_text(table_text(f"m{row} Material {row}", points))
            edge_count = index_edges_of_121 if row == 121 else len(edges)
            index.append(f"m{row} p.html s.csv {len(points)} {edge_count} 0 Material {row}")
    (xcom / "index.txt").write_text("\n".join(index) + "\n")
    return root


class BuildFromFixture(unittest.TestCase):
    def build(self, **world):
        with tempfile.TemporaryDirectory() as tmp:
            return photon.build(write_world(pathlib.Path(tmp), **world))

    def test_rows_and_sizes(self):
        out = self.build()
        sizes = out.files[photon.SIZES_FILE]
        # 123 rows of 36 points (row 134 from its own file), rows 26, 121 and 122 with
        # an edge (38), row 153 with 49.
        self.assertIn(f"ATTENUATION_POINT_COUNT = {123 * 36 + 3 * 38 + 49};", sizes)
        self.assertIn("TISSUE_ABSORPTION_ROW_COUNT = 49;", sizes)
        self.assertIn("AIR_ABSORPTION_ROW_COUNT = 38;", sizes)
        self.assertIn("MATERIAL_ROW_MAX = 154;", sizes)
        cpp = out.files[photon.TABLES_FILE]
        ranges = re.findall(r"\{(\d+), (\d+)\}, // row (\d+)", cpp)
        self.assertEqual([int(r[2]) for r in ranges], list(range(0, 155)))
        counts = {int(r[2]): int(r[1]) for r in ranges}
        firsts = {int(r[2]): int(r[0]) for r in ranges}
        for row in range(93, 120):
            self.assertEqual(counts[row], 0, row)
        self.assertEqual(counts[26], 38)
        for row in range(2, 155):  # runs follow each other without overlap
            self.assertEqual(firsts[row], firsts[row - 1] + counts[row - 1], row)
        self.assertIn("Generated by tools/generate_tables.py", cpp.splitlines()[0])
        self.assertIn("| 134 |", out.report_section)
        self.assertTrue(out.report_section.startswith("## Photon interaction tables"))

    def test_is_deterministic(self):
        self.assertEqual(self.build().files, self.build().files)

    def test_doubles_read_back_exactly(self):
        out = self.build()
        cpp = out.files[photon.TABLES_FILE]
        pool = cpp[cpp.index("ATTENUATION_LN_MU["):cpp.index("ATTENUATION_LN_MU_EN[")]
        values = [float(v) for v in re.findall(r"(-?\d+\.\d+(?:e-?\d+)?),", pool)]
        # Row 1 is first in the pool: scale 1, mu = 1.2 * E^-2.5 as printed to 4 digits.
        want = [math.log(float(f"{1.2 * float(e) ** -2.5:.3E}")) for e in photon.STANDARD_MEV]
        self.assertEqual(values[:36], want)

    def test_late_start_row_is_checked(self):
        with self.assertRaises(DataError):
            self.build(late_row=131)

    def test_counts_are_checked_against_the_index(self):
        with self.assertRaises(DataError):
            self.build(index_edges_of_121=2)


class TypedRow(unittest.TestCase):
    def test_row_134_file_holds_the_standard_grid(self):
        table = photon.read_table(photon.TYPED_ROW_FILE)
        photon.check_typed_row(table)
        self.assertEqual(table.edge_count, 0)
        self.assertEqual((table.points[0].mu, table.points[0].mu_en), (2594.0, 2589.0))
        self.assertEqual(table.points[24].mu, 0.06926)  # 1 MeV
        self.assertEqual((table.points[-1].mu, table.points[-1].mu_en), (0.01675, 0.01275))

    def test_a_row_134_off_the_grid_stops_generation(self):
        table = photon.read_table(photon.TYPED_ROW_FILE)
        shifted = PhotonTable(table.name, table.source, table.sha256,
                              (point("1.1E-3", 2000.0),) + table.points[1:])
        with self.assertRaises(DataError):
            photon.check_typed_row(shifted)


@unittest.skipUnless(HAVE_DATA, "the NIST tables are not beside the repository")
class BuildFromNistData(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.out = photon.build(DATA_DIR)
        cls.rows = photon.read_rows(DATA_DIR)

    def test_committed_tables_are_reproduced(self):
        for name, content in self.out.files.items():
            with self.subTest(name):
                self.assertEqual((GENERATED / name).read_text(encoding="utf-8"), content)

    def test_row_and_point_counts(self):
        by_row = {r.row: r for r in self.rows}
        self.assertEqual(len(self.rows), 127)
        self.assertEqual(sum(len(r.points) for r in self.rows), 6023)
        self.assertEqual(len(by_row[82].points), 58)
        self.assertEqual(len(by_row[92].points), 66)
        self.assertEqual(max(len(r.points) for r in self.rows), 74)
        self.assertEqual(len(by_row[136].points), 74)
        self.assertEqual(by_row[132].table.points[0].energy_mev, decimal.Decimal("1.03542E-03"))

    def test_absorption_tables_telling_rows(self):
        by_row = {r.row: r for r in self.rows}
        tissue = photon.absorption_rows(by_row[153].table)
        air = photon.absorption_rows(by_row[122].table)
        self.assertEqual(len(tissue), 49)
        self.assertEqual(len(air), 38)
        cases = [
            (tissue[0], -6.907755279, 8.216358332),
            (tissue[2], -6.838135937, 8.032360148),
            (tissue[3], -6.838135937, 8.03592637),
            (tissue[37], 0.0, -3.482190541),
            (tissue[-1], 2.995732274, -4.296215978),
            (air[0], -6.907755279, 8.188411308),
            (air[4], -5.74369863, 4.890349128),
            (air[5], -5.74369863, 4.983606622),
            (air[26], 0.0, -3.579487077),
            (air[-1], 2.995732274, -4.334379981),
        ]
        for row, ln_e, ln_mu_en in cases:
            with self.subTest(ln_e=ln_e):
                self.assertEqual((row.ln_e, row.ln_mu_en), (ln_e, ln_mu_en))


if __name__ == "__main__":
    unittest.main()
