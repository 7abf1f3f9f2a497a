"""The shielding and dose builders: G-P coefficients and their suspect rows, the
dose-conversion curves, the material catalog and its buildup-medium rule, and the
attenuation without coherent scattering."""

import decimal
import math
import os
import pathlib
import unittest

from rpcalc_tables import coherent, dose_conversion, equivalent_z, gp_buildup, material_catalog
from rpcalc_tables.output import DataError

REPO_ROOT = pathlib.Path(__file__).resolve().parents[2]
DATA_DIR = pathlib.Path(os.environ.get("RPCALC_DATA", REPO_ROOT.parent / "shared" / "data"))
HAVE_DATA = (DATA_DIR / gp_buildup.SOURCE).is_file()

HEADER = "material,Z,energy_MeV,b,c,a,Xk,d\n"


def gp_text(*rows):
    return HEADER + "".join(",".join(str(f) for f in r) + "\n" for r in rows)


class GpParse(unittest.TestCase):
    def test_media_in_file_order_with_their_rows(self):
        media = gp_buildup.parse(gp_text(("iron", 26, 0.1, 1.5, 1, 0.1, 14, -0.05),
                                         ("iron", 26, 1.0, 1.4, 1, 0.1, 14, -0.05),
                                         ("water", "", 0.1, 4.6, 2.2, -0.18, 13, 0.08),
                                         ("water", "", 1.0, 2.1, 1.4, -0.09, 14, 0.04)))
        self.assertEqual([(m.name, m.z, len(m.rows)) for m in media], [("iron", 26, 2), ("water", 0, 2)])

    def test_refuses_broken_tables(self):
        good = ("iron", 26, 0.1, 1.5, 1, 0.1, 14, -0.05)
        cases = {
            "header": "material,Z,energy,b,c,a,Xk,d\n",
            "field count": HEADER + "iron,26,0.1,1.5\n",
            "not a number": gp_text(("iron", 26, 0.1, "x", 1, 0.1, 14, -0.05)),
            "not finite": gp_text(("iron", 26, 0.1, "nan", 1, 0.1, 14, -0.05)),
            "energy range": gp_text(good, ("iron", 26, 20.0, 1.5, 1, 0.1, 14, -0.05)),
            "descending": gp_text(good, ("iron", 26, 0.05, 1.5, 1, 0.1, 14, -0.05)),
            "b below 1": gp_text(good, ("iron", 26, 1.0, 0.9, 1, 0.1, 14, -0.05)),
            "Xk": gp_text(good, ("iron", 26, 1.0, 1.5, 1, 0.1, 0, -0.05)),
            "split medium": gp_text(good, ("iron", 26, 1, 1.5, 1, 0.1, 14, -0.05),
                                    ("lead", 82, 1, 1.3, 1, 0.1, 14, -0.05), ("iron", 26, 2, 1.5, 1, 0.1, 14, -0.05)),
            "one energy": gp_text(good),
        }
        for why, text in cases.items():
            with self.subTest(why), self.assertRaises(DataError):
                gp_buildup.parse(text)


class GpSuspectRows(unittest.TestCase):
    def test_copies_and_near_copies_are_flagged_and_nothing_else(self):
        media = gp_buildup.parse(gp_text(
            ("iron", 26, 0.02, 1.012, 0.13, 0.62, 11.39, -0.6162),
            ("iron", 26, 1.0, 1.4, 1.0, 0.1, 14, -0.05),
            ("potassium", 19, 0.015, 1.012, 0.13, 0.62, 11.39, -0.6162),
            ("potassium", 19, 1.0, 1.9, 1.2, -0.05, 14, 0.02),
            ("air", "", 1.0, 2.0, 1.17, -0.039, 14.07, 0.0161),
            ("air", "", 2.0, 1.835, 1.173, -0.039, 14.07, 0.0161),
            ("water", "", 1.0, 2.1, 1.44, -0.089, 14.22, 0.0378),
            ("water", "", 2.0, 1.839, 1.173, -0.039, 14.07, 0.0161)))
        self.assertEqual(set(gp_buildup.suspect_rows(media)),
                         {("iron", 0.02), ("potassium", 0.015), ("air", 2.0), ("water", 2.0)})

    @unittest.skipUnless(HAVE_DATA, "the evaluated data are not beside the repository")
    def test_the_evaluated_table_has_exactly_the_known_suspects(self):
        media = gp_buildup.parse((DATA_DIR / gp_buildup.SOURCE).read_text(encoding="utf-8"))
        self.assertEqual(len(media), 26)
        self.assertEqual(set(gp_buildup.suspect_rows(media)),
                         {("iron", 0.02), ("potassium", 0.015), ("air", 2.0), ("water", 2.0)})


class GpForm(unittest.TestCase):
    ROW = gp_buildup.GpRow("x", 1.0, 2.0, 1.0, 0.0, 14.0, 0.0)  # K = 1 everywhere

    def test_k_equal_one_is_linear_and_depth_zero_gives_one(self):
        self.assertEqual(gp_buildup.gp_factor(self.ROW, 0), 1.0)
        self.assertAlmostEqual(gp_buildup.gp_factor(self.ROW, 3), 4.0)

    @unittest.skipUnless(HAVE_DATA, "the evaluated data are not beside the repository")
    def test_published_spot_values(self):
        # The README's spot checks of the standard's tables, printed to three digits.
        media = {m.name: m for m in gp_buildup.parse((DATA_DIR / gp_buildup.SOURCE).read_text(encoding="utf-8"))}
        for medium, want in (("water", (2.10, 3.60, 7.58, 26.4)), ("lead", (1.37, 1.68, 2.21, 3.50))):
            row = next(r for r in media[medium].rows if r.energy_mev == 1.0)
            for depth, value in zip((1, 2, 4, 10), want):
                with self.subTest(medium=medium, depth=depth):
                    self.assertAlmostEqual(gp_buildup.gp_factor(row, depth), value, delta=0.006 * value)


class ConversionCurves(unittest.TestCase):
    def test_reads_the_column_and_refuses_disorder(self):
        text = "energy_MeV,Hstar10_per_Ka_Sv_per_Gy\n0.01,0.008\n0.015,0.26\n"
        curve = dose_conversion.read_curve(text, "t.csv", "Hstar10_per_Ka_Sv_per_Gy", "H")
        self.assertEqual(curve.values, (0.008, 0.26))
        for bad in ("energy_MeV,Hstar10_per_Ka_Sv_per_Gy\n0.015,0.26\n0.01,0.008\n",
                    "energy_MeV,Hstar10_per_Ka_Sv_per_Gy\n0.01,0\n0.015,0.26\n",
                    "energy_MeV,other\n0.01,1\n0.02,2\n"):
            with self.subTest(bad), self.assertRaises(DataError):
                dose_conversion.read_curve(bad, "t.csv", "Hstar10_per_Ka_Sv_per_Gy", "H")


class Catalog(unittest.TestCase):
    GP = {4: "beryllium", 8: "oxygen", 26: "iron", 29: "copper", 82: "lead"}

    def test_element_medium_rule(self):
        # 81: the nearest of this small set at or below it is copper (no tungsten here).
        cases = {26: "iron", 1: "water", 2: "beryllium", 9: "oxygen", 28: "iron", 81: "copper", 83: "lead"}
        for z, want in cases.items():
            with self.subTest(z=z):
                self.assertEqual(material_catalog.element_medium(z, self.GP)[0], want)

    def test_steels_sum_to_one_and_use_iron(self):
        for sid, key, name, density, parts, aliases in material_catalog.STEELS:
            with self.subTest(key):
                self.assertEqual(sum(decimal.Decimal(w) for _, w in parts), 1)
                self.assertGreater(float(density), 7)

    def test_every_compound_row_has_a_medium_and_a_key(self):
        self.assertEqual(sorted(material_catalog.COMPOUND_MEDIA), list(range(120, 155)))
        self.assertEqual(sorted(material_catalog.ALIASES), list(range(120, 155)))

    @unittest.skipUnless(HAVE_DATA, "the evaluated data are not beside the repository")
    def test_built_catalog(self):
        media = gp_buildup.parse((DATA_DIR / gp_buildup.SOURCE).read_text(encoding="utf-8"))
        entries = {e.id: e for e in material_catalog.entries(DATA_DIR, [m.name for m in media],
                                                             {m.z: m.name for m in media if m.z})}
        self.assertEqual(len(entries), 92 + 35 + 4)
        self.assertEqual((entries[82].key, entries[82].symbol, entries[82].density), ("lead", "Pb", 11.35))
        self.assertEqual((entries[132].key, entries[132].density, entries[132].medium),
                         ("nist-concrete", 2.3, "concrete"))
        # "concrete" is the NBS 04 ordinary concrete, its fractions as given
        nbs = entries[204]
        self.assertEqual((nbs.key, nbs.density, nbs.medium), ("concrete", 2.35, "concrete"))
        self.assertEqual(nbs.parts[0], (1, 0.005558))
        self.assertEqual([row for row, _ in nbs.parts], [1, 8, 11, 12, 13, 14, 16, 19, 20, 26])
        self.assertAlmostEqual(sum(w for _, w in nbs.parts), 0.999999, places=12)
        self.assertIn("ordinary-concrete", nbs.aliases)
        self.assertEqual(entries[134].density, 0.0)
        self.assertEqual(entries[201].parts, ((26, 0.995), (6, 0.005)))
        self.assertEqual({entries[i].medium for i in (201, 202, 203)}, {"iron"})


class NoCoherent(unittest.TestCase):
    class Row:
        def __init__(self, row, points):
            self.row = row
            self.table = type("T", (), {"points": points, "source": f"z{row}.txt"})

    class Point:
        def __init__(self, energy, mu):
            self.energy_mev = decimal.Decimal(energy)
            self.mu = mu

    def test_subtracts_point_by_point(self):
        rows = [self.Row(1, [self.Point("0.001", 7.0), self.Point("20", 0.02)])]
        got = coherent.without_coherent(rows, {1: [(decimal.Decimal("1E-3"), 0.35), (decimal.Decimal("20"), 0.0)]})
        self.assertAlmostEqual(math.exp(got[1][0]), 6.65)
        self.assertAlmostEqual(math.exp(got[1][1]), 0.02)

    def test_refuses_another_grid_or_an_implausible_share(self):
        rows = [self.Row(1, [self.Point("0.001", 7.0), self.Point("20", 0.02)])]
        for table in ({1: [(decimal.Decimal("0.001"), 0.3)]},
                      {1: [(decimal.Decimal("0.001"), 0.3), (decimal.Decimal("19"), 0.0)]},
                      {1: [(decimal.Decimal("0.001"), 4.0), (decimal.Decimal("20"), 0.0)]}):
            with self.subTest(table), self.assertRaises(DataError):
                coherent.without_coherent(rows, table)

    def test_reader_refuses_negative_values(self):
        with self.assertRaises(DataError):
            coherent.read_coherent("1 0.001 -1\n", "c.txt")


class EquivalentZTables(unittest.TestCase):
    Row = NoCoherent.Row
    Point = NoCoherent.Point

    def rows(self):
        return [self.Row(8, [self.Point("0.001", 4590.0), self.Point("0.05", 0.2132),
                             self.Point("1", 0.06372), self.Point("20", 0.01)])]

    @staticmethod
    def values(*pairs):
        return {8: [(decimal.Decimal(e), v) for e, v in pairs]}

    def test_takes_the_points_at_the_grid_energies(self):
        table = self.values(("0.001", 1.0), ("0.05", 0.02), ("1", 0.0005), ("20", 0.0))
        got = equivalent_z.grid_values(self.rows(), table, [0.05, 1.0], "c.txt")
        self.assertEqual(got, {8: [(0.2132, 0.02), (0.06372, 0.0005)]})
        no_coherent, incoherent, partials = equivalent_z.ratio_parts(
            got, {8: [(0.2132, 0.15), (0.06372, 0.0633)]}, {}, [0.05, 1.0])
        self.assertAlmostEqual(no_coherent[8][0], 0.1932)
        self.assertEqual(incoherent[8], [0.15, 0.0633])
        self.assertEqual(partials[8], [False, False])

    def test_partials_where_they_reproduce_the_total_up_to_800_kev(self):
        rows = [self.Row(8, [self.Point("0.001", 4590.0), self.Point("0.05", 0.2132), self.Point("0.05", 0.3),
                             self.Point("0.8", 0.07), self.Point("1", 0.06372)])]
        # the edge at 50 keV and the point above 800 keV are not in the file
        photo = equivalent_z.partial_values(rows, self.values(("0.001", 4500.0), ("0.8", 1e-5)), [0.8, 1.0])
        self.assertEqual(photo, {8: {0.8: 1e-5}})
        for extra in ((("0.05", 0.01),), (("1", 1e-6),)):
            with self.subTest(extra), self.assertRaises(DataError):
                equivalent_z.partial_values(rows, self.values(("0.001", 4500.0), ("0.8", 1e-5), *extra), [0.8])
        coh = {8: [(0.07, 0.0001), (0.06372, 0.0005)]}
        inc = {8: [(0.07, 0.06985), (0.06372, 0.0633)]}
        # 0.8 MeV: 1e-5 + 0.06985 + 0.0001 reproduces 0.07 within 0.2 %: partial cross sections
        no_coherent, _, partials = equivalent_z.ratio_parts(coh, inc, photo, [0.8, 1.0])
        self.assertEqual(partials[8], [True, False])
        self.assertAlmostEqual(no_coherent[8][0], 0.06986)
        self.assertAlmostEqual(no_coherent[8][1], 0.06322)
        # a stand-in composition 1 % off the total: the total minus coherent
        no_coherent, _, partials = equivalent_z.ratio_parts(coh, inc, {8: {0.8: 7e-4}}, [0.8, 1.0])
        self.assertEqual(partials[8], [False, False])
        self.assertAlmostEqual(no_coherent[8][0], 0.0699)

    def test_refuses_another_grid_a_missing_energy_an_edge_or_an_implausible_share(self):
        good = self.values(("0.001", 1.0), ("0.05", 0.02), ("1", 0.0005), ("20", 0.0))
        with self.assertRaises(DataError):
            equivalent_z.grid_values(self.rows(), self.values(("0.001", 1.0)), [0.05], "c.txt")
        with self.assertRaises(DataError):
            equivalent_z.grid_values(self.rows(), good, [0.06], "c.txt")
        edge = [self.Row(8, [self.Point("0.05", 0.2), self.Point("0.05", 0.3)])]
        with self.assertRaises(DataError):
            equivalent_z.grid_values(edge, self.values(("0.05", 0.0), ("0.05", 0.0)), [0.05], "c.txt")
        for incoherent in (0.0, 0.07, -0.01):
            with self.subTest(incoherent), self.assertRaises(DataError):
                equivalent_z.ratio_parts({8: [(0.06372, 0.0005)]}, {8: [(0.06372, incoherent)]}, {}, [1.0])

    def test_elements_in_ascending_z_with_their_row_at_each_grid_energy(self):
        media = gp_buildup.parse(gp_text(("lead", 82, 0.03, 1.5, 1, 0.1, 14, -0.05),
                                         ("lead", 82, 1.0, 1.4, 1, 0.1, 14, -0.05),
                                         ("water", "", 0.015, 4.6, 2.2, -0.18, 13, 0.08),
                                         ("water", "", 1.0, 2.1, 1.4, -0.09, 14, 0.04),
                                         ("iron", 26, 0.015, 1.2, 1, 0.1, 14, -0.05),
                                         ("iron", 26, 1.0, 1.4, 1, 0.1, 14, -0.05)))
        got = equivalent_z.element_rows(media, [0.015, 1.0])
        # iron (rows 4, 5) before lead (rows 0, 1); lead starts above 15 keV: its first row
        self.assertEqual(got, [(2, 26, [(4, False), (5, False)]), (0, 82, [(0, True), (1, False)])])
        with self.assertRaises(DataError):
            equivalent_z.element_rows(media, [0.015, 0.5])


if __name__ == "__main__":
    unittest.main()
