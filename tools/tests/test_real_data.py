"""Telling values of the evaluated data (ENDF/B-VIII.1 decay sublibrary, ICRP 68).

Skipped where the data directory is absent (a clone without ../shared/data); set
RPCALC_DATA to point elsewhere."""

import os
import pathlib
import unittest

import generate_tables
from rpcalc_tables import layout, nuclide_builder, repairs

DATA = pathlib.Path(os.environ.get("RPCALC_DATA", generate_tables.DEFAULT_DATA))
HAVE_DATA = (DATA / nuclide_builder.DECAY_DIR).is_dir()
MODEL = None


def setUpModule():
    global MODEL
    if HAVE_DATA:
        MODEL = nuclide_builder.build_model(DATA)


@unittest.skipUnless(HAVE_DATA, f"evaluated data not found in {DATA}")
class RealDataTest(unittest.TestCase):
    def source(self, name):
        return next(n for n in MODEL.read if n.name == name)

    def table(self, Z, A, state=0):
        return next(t for t in MODEL.selection.nuclides if t.key == (Z, A, state))

    def lines(self, kind, Z, A, state=0):
        t = MODEL.tables
        pool = t.gamma if kind == "gamma" else t.xray
        start, count = pool.runs[t.head_rows[(Z, A, state)]]
        if count == 0:
            return None, []
        return pool.energy[start - 1], list(zip(pool.energy[start:start + count - 1],
                                                pool.intensity[start:start + count - 1]))

    def test_every_file_is_read_and_accounted_for(self):
        self.assertEqual(len(MODEL.paths), 3821)
        in_table = sum(1 for n in MODEL.read if n.key in MODEL.tables.head_rows)
        self.assertEqual(in_table + len(MODEL.selection.left_out), 3821)

    def test_co60(self):
        co = self.source("Co-60")
        self.assertEqual((co.awr, co.half_life_s, co.e_lp_ev, co.e_em_ev),
                         (59.41896, 1.663442e8, 96769.1, 2.503844e6))
        self.assertEqual([(m.rtyp, m.rfs, m.branching) for m in co.modes], [("1", 0, 1.0)])
        t = self.table(27, 60)
        self.assertEqual(t.mean_life_s, 1.663442e8 * 1.442695041)
        self.assertEqual(t.atomic_mass_u, 59.41896 * 1.00866491595)
        self.assertEqual(t.ingestion_sv_per_bq, 3.4e-9)
        self.assertEqual(t.modes, [(7, 100.0)])
        header, gamma = self.lines("gamma", 27, 60)
        self.assertEqual(gamma, [(347140.0, 7.5e-5), (826100.0, 7.6e-5), (1173228.0, 0.9985),
                                 (1332492.0, 0.999826), (2158570.0, 1.2e-5),
                                 (2505692.0, 2.0e-8)])
        header, xray = self.lines("x-ray", 27, 60)
        self.assertEqual(header, 0.797242)
        self.assertEqual(len(xray), 10)
        self.assertEqual((xray[0][0], xray[-2][0], xray[-1][0]), (751.0021, 8287.88, 8288.141))

    def test_ba137m_and_cs137(self):
        header, gamma = self.lines("gamma", 56, 137, 1)
        self.assertEqual(gamma, [(661657.0, 0.899)])
        _, xray = self.lines("x-ray", 56, 137, 1)
        self.assertEqual((xray[0], xray[-1][0]), ((4470.0, 9.659496e-3), 37255.0))
        self.assertEqual(self.table(56, 137, 1).ingestion_sv_per_bq, 0.0)  # not in ICRP 68
        cs = self.table(55, 137)
        self.assertEqual([(b.dA, b.dZ, b.dstate) for b in cs.branches], [(0, 1, 0), (0, 1, 1)])
        self.assertEqual([c for c, _ in cs.modes], [7, 8])
        self.assertEqual(self.lines("x-ray", 55, 137), (None, []))

    def test_na22_annihilation_in_the_xray_block(self):
        _, xray = self.lines("x-ray", 11, 22)
        self.assertEqual([round(e) for e, _ in xray], [848, 849, 510999])
        self.assertAlmostEqual(xray[-1][1], 1.7989, places=4)
        self.assertEqual(xray[-1][0], 510998.9)

    def test_tc99m_modes_in_file_order(self):
        tc = self.source("Tc-99m")
        self.assertEqual([(m.rtyp, m.rfs, m.branching) for m in tc.modes],
                         [("1", 0, 3.7e-5), ("3", 0, 0.999963)])
        t = self.table(43, 99, 1)
        self.assertEqual([c for c, _ in t.modes], [7, 4])
        self.assertEqual([(b.dA, b.dZ, b.dstate) for b in t.branches], [(0, 1, -1), (0, 0, -1)])
        self.assertEqual(t.ingestion_sv_per_bq, 2.2e-11)

    def test_u238_fission_branch(self):
        u = self.table(92, 238)
        self.assertEqual([(b.dA, b.dZ, b.dstate) for b in u.branches], [(0, 1000, 0), (-4, -2, 0)])
        self.assertEqual([c for c, _ in u.modes], [1, 2])
        self.assertEqual(u.ingestion_sv_per_bq, 4.4e-8)

    def test_ingestion_reference_values(self):
        for key, value in [((1, 3, 0), 1.8e-11), ((19, 40, 0), 6.2e-9), ((55, 137, 0), 1.3e-8),
                           ((98, 252, 0), 9.0e-8), ((38, 90, 0), 2.8e-8), ((94, 239, 0), 2.5e-7),
                           ((53, 131, 0), 2.2e-8)]:
            with self.subTest(key=key):
                self.assertEqual(self.table(*key).ingestion_sv_per_bq, value)

    def test_line_counts(self):
        t = MODEL.tables
        self.assertEqual((t.gamma.lines, t.xray.lines), (65535, 20528))
        self.assertEqual(t.xray.blocks, 1491)
        with_lines = sum(1 for n in MODEL.selection.nuclides if n.gamma and n.gamma.lines)
        self.assertEqual(with_lines, 1556)
        self.assertEqual(max(len(n.gamma.lines) for n in MODEL.selection.nuclides if n.gamma), 602)
        self.assertEqual(max(len(n.xray.lines) for n in MODEL.selection.nuclides if n.xray), 43)
        ag = self.table(47, 97)
        self.assertEqual(len(ag.gamma.lines) + len(ag.xray.lines), 617)

    def test_statistical_model_files_with_continuous_spectra(self):
        cgm = [n for n in MODEL.read if n.statistical_model]
        self.assertGreater(len(cgm), 250)
        continuous = [n for n in MODEL.selection.nuclides if n.gamma and not n.gamma.lines]
        self.assertGreater(len(continuous), 250)

    def test_misaligned_lithium_files(self):
        li8 = self.source("Li-8")
        self.assertGreater(li8.misaligned_lines, 0)
        self.assertEqual((li8.half_life_s, [(m.rtyp, m.branching) for m in li8.modes]),
                         (0.838, [("1.4", 1.0)]))
        li9 = self.source("Li-9")
        self.assertEqual([(m.rtyp, m.branching) for m in li9.modes], [("1", 0.505), ("1.5", 0.495)])
        self.assertEqual(li9.e_em_ev, 2.98957e4)

    def test_seven_branches_to_daughters_without_file(self):
        added = [r for r in MODEL.selection.repairs if r.rule == repairs.ADD_ABSENT_DAUGHTER]
        self.assertEqual(len(added), 7)
        subjects = {r.subject for r in added}
        self.assertTrue({"Ni-48", "Cf-239"} <= subjects)
        names = {t.name for t in MODEL.selection.nuclides if t.source_file is None}
        self.assertTrue({"Co-48", "Bk-239"} <= names)

    def test_left_out(self):
        left = {lo.name: lo.rule for lo in MODEL.selection.left_out}
        self.assertEqual(left["Ds-270"], repairs.FISSION_SINK_COLLISION)
        self.assertEqual(left["Ds-270m"], repairs.DECAYS_INTO_LEFT_OUT)
        self.assertEqual(left["Ag-95m3"], repairs.OUTSIDE_KEY_SPACE)

    def test_two_proton_branches_fold_into_code_6_with_their_own_daughters(self):
        # EC / beta+ followed by two protons: code 6 like one proton, daughter
        # dZ -3, dA -2 as evaluated.
        self.assertEqual(MODEL.selection.mode_codes_by_rtyp[("2.77", 6)], 4)
        for Z, A, daughter in [(14, 23, (11, 21)), (16, 27, (13, 25)), (18, 31, (15, 29)),
                               (20, 35, (17, 33))]:
            with self.subTest(Z=Z, A=A):
                t = self.table(Z, A)
                self.assertEqual([c for c, _ in t.modes], [3, 6, 6])
                last = t.branches[2]
                self.assertEqual((Z + last.dZ, A + last.dA, last.dstate), (*daughter, 0))
                one_proton = t.branches[1]
                self.assertEqual((one_proton.dZ, one_proton.dA), (-2, -1))

    def test_every_mode_code_is_documented_in_the_public_header(self):
        header = (pathlib.Path(generate_tables.REPO_ROOT) / "include" / "rpcalc.h").read_text()
        block = header.split("Decay mode codes")[1].split("Threads")[0]
        codes = {c for n in MODEL.selection.nuclides for c, _ in n.modes}
        self.assertEqual(codes, set(range(1, 21)))
        for code in codes:
            with self.subTest(code=code):
                self.assertRegex(block, rf"(\*|\s)\s*{code} \S")
        self.assertNotRegex(block, r"\*\s+21 ")

    def test_layout_size_and_neutron(self):
        t = MODEL.tables
        self.assertGreater(t.row_table_size, 5200)
        self.assertEqual(t.index[layout.index_position(0, 1, 0)], 11)
        self.assertEqual(t.rows[1][7:], (0, 1, 0, 100.0))
        he5 = self.table(2, 5)
        self.assertEqual([(b.dA, b.dZ) for b in he5.branches], [(-4, -2)])


if __name__ == "__main__":
    unittest.main()
