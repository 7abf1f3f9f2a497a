"""Selection of the nuclides and the repair rules, on small sets of fake nuclides."""

import unittest

from rpcalc_tables import repairs
from rpcalc_tables.decay_model import DecayMode, Line, Nuclide, Spectrum
from rpcalc_tables.output import DataError

SYMBOLS = {0: "Nn", 1: "H", 2: "He", 25: "Mn", 26: "Fe", 27: "Co", 28: "Ni", 88: "Ra", 90: "Th",
           92: "U", 108: "Hs", 110: "Ds",
           111: "Rg", 47: "Ag", 96: "Cm", 97: "Bk", 98: "Cf", 99: "Es"}


def nuclide(Z, A, liso=0, modes=(), half_life=100.0, stable=False, spectra=()):
    symbol = SYMBOLS[Z]
    name = f"dec-{Z:03d}_{symbol}_{A:03d}" + (f"m{liso}" if liso else "") + ".endf"
    return Nuclide(file_name=name, symbol=symbol, Z=Z, A=A, liso=liso, awr=A / 1.00866491595,
                   stable=stable, half_life_s=0.0 if stable else half_life,
                   e_lp_ev=1.0, e_em_ev=2.0, e_hp_ev=0.5,
                   modes=[DecayMode(r, rfs, 0.0, br) for r, rfs, br in modes],
                   spectra=list(spectra), statistical_model=False, misaligned_lines=0)


def stable(Z, A):
    return nuclide(Z, A, stable=True)


def rules(selection):
    return [(r.rule, r.subject) for r in selection.repairs]


class SelectionTest(unittest.TestCase):
    def test_rows_follow_a_then_z_then_state(self):
        s = repairs.select([stable(28, 60), nuclide(27, 60, 0, [("1", 0, 1.0)]),
                            nuclide(27, 60, 1, [("3", 0, 1.0)]), stable(1, 1),
                            nuclide(0, 1, 0, [("1", 0, 1.0)])])
        self.assertEqual([t.key for t in s.nuclides],
                         [(0, 1, 0), (1, 1, 0), (27, 60, 0), (27, 60, 1), (28, 60, 0)])
        self.assertEqual(s.repairs, [])

    def test_values_of_a_radioactive_and_a_stable_nuclide(self):
        s = repairs.select([nuclide(27, 60, 0, [("1", 0, 1.0)], half_life=2.0), stable(28, 60)])
        co, ni = s.nuclides
        self.assertEqual(co.mean_life_s, 2.0 * 1.442695041)
        self.assertEqual(co.decay_constant_per_s, 1.0 / (2.0 * 1.442695041))
        self.assertAlmostEqual(co.atomic_mass_u, 60.0, places=12)
        self.assertEqual(co.energies_ev, (1.0, 2.0, 0.5, 3.5))
        self.assertEqual(co.modes, [(7, 100.0)])
        self.assertEqual((ni.mean_life_s, ni.decay_constant_per_s), (0.0, 0.0))
        self.assertEqual([(b.dA, b.dZ, b.dstate, b.percent) for b in ni.branches],
                         [(0, 0, 0, 0.0)])
        self.assertEqual(ni.modes, [])

    def test_outside_the_key_space_is_left_out(self):
        s = repairs.select([nuclide(111, 272, 0, [("4", 0, 1.0)]), stable(47, 95),
                            nuclide(47, 95, 3, [("3", 0, 1.0)])])
        self.assertEqual([(lo.name, lo.rule) for lo in s.left_out],
                         [("Rg-272", repairs.OUTSIDE_KEY_SPACE),
                          ("Ag-95m3", repairs.OUTSIDE_KEY_SPACE)])
        self.assertEqual([t.key for t in s.nuclides], [(47, 95, 0)])

    def test_fission_sink_key_and_what_decays_into_it(self):
        s = repairs.select([nuclide(110, 270, 0, [("4", 0, 1.0)]),
                            nuclide(110, 270, 1, [("4", 0, 0.7), ("3", 0, 0.3)]),
                            stable(108, 266)])
        self.assertEqual([(lo.name, lo.rule) for lo in s.left_out],
                         [("Ds-270", repairs.FISSION_SINK_COLLISION),
                          ("Ds-270m", repairs.DECAYS_INTO_LEFT_OUT)])
        self.assertEqual([t.key for t in s.nuclides], [(108, 266, 0)])

    def test_leaving_out_propagates_up_a_chain(self):
        s = repairs.select([nuclide(111, 274, 0, [("4", 0, 1.0)]),
                            # Ds-270m -> Ds-270 (left out); Rg-274 outside anyway
                            nuclide(110, 270, 0, [("4", 0, 1.0)]),
                            nuclide(110, 270, 1, [("3", 0, 1.0)]), stable(108, 266)])
        self.assertEqual(sorted(lo.name for lo in s.left_out), ["Ds-270", "Ds-270m", "Rg-274"])

    def test_absent_isomeric_daughter_goes_to_the_ground_state(self):
        s = repairs.select([nuclide(27, 60, 0, [("1", 1, 1.0)]), stable(28, 60)])
        co = s.nuclides[0]
        self.assertEqual([(b.dA, b.dZ, b.dstate) for b in co.branches], [(0, 1, 0)])
        self.assertEqual(rules(s), [(repairs.ISOMER_TO_GROUND, "Co-60")])
        # the mode keeps what the source says: beta- to an isomeric state
        self.assertEqual(co.modes, [(8, 100.0)])

    def test_isomer_of_an_isomer_goes_to_the_ground_state(self):
        s = repairs.select([nuclide(27, 60, 2, [("3", 1, 1.0)]), stable(27, 60)])
        self.assertEqual([(b.dA, b.dZ, b.dstate) for b in s.nuclides[1].branches], [(0, 0, -2)])

    def test_absent_daughter_is_added_as_a_nuclide_that_does_not_decay(self):
        # Cf-239 decays into Bk-239 (EC) and Cm-235 (alpha); neither has a file.
        s = repairs.select([nuclide(98, 239, 0, [("2", 0, 0.5), ("4", 0, 0.5)]),
                            stable(97, 100), stable(96, 100)])
        added = {t.name: t for t in s.nuclides if t.source_file is None}
        self.assertEqual(sorted(added), ["Bk-239", "Cm-235"])
        bk = added["Bk-239"]
        self.assertEqual((bk.mean_life_s, bk.atomic_mass_u, bk.energies_ev, bk.gamma, bk.xray,
                          bk.modes), (0.0, 239.0, None, None, None, []))
        self.assertEqual([(b.dA, b.dZ, b.dstate, b.percent) for b in bk.branches],
                         [(0, 0, 0, 0.0)])
        self.assertEqual(rules(s), [(repairs.ADD_ABSENT_DAUGHTER, "Cf-239")] * 2)
        # the parent's branches are unchanged and now lead into the table
        cf = next(t for t in s.nuclides if t.name == "Cf-239")
        self.assertEqual([(b.dA, b.dZ, b.dstate) for b in cf.branches], [(0, -1, 0), (-4, -2, 0)])

    def test_two_parents_share_one_added_daughter(self):
        s = repairs.select([nuclide(98, 239, 0, [("2", 0, 1.0)]),
                            nuclide(99, 243, 0, [("4", 0, 1.0)]), stable(97, 100)])
        added = [t.name for t in s.nuclides if t.source_file is None]
        self.assertEqual(added, ["Bk-239"])
        self.assertEqual(rules(s), [(repairs.ADD_ABSENT_DAUGHTER, "Cf-239"),
                                    (repairs.ADD_ABSENT_DAUGHTER, "Es-243")])

    def test_radioactive_without_decay_mode_does_not_decay(self):
        s = repairs.select([nuclide(27, 60, 0, [])])
        co = s.nuclides[0]
        self.assertEqual(co.mean_life_s, 0.0)
        self.assertEqual([(b.dA, b.dZ, b.dstate, b.percent) for b in co.branches],
                         [(0, 0, 0, 0.0)])
        self.assertEqual(rules(s), [(repairs.NO_DECAY_MODE, "Co-60")])

    def test_radioactive_without_half_life_keeps_its_branches(self):
        s = repairs.select([nuclide(27, 60, 0, [("1", 0, 1.0)], half_life=0.0), stable(28, 60)])
        co = s.nuclides[0]
        self.assertEqual(co.mean_life_s, 0.0)
        self.assertEqual([(b.dA, b.dZ) for b in co.branches], [(0, 1)])
        self.assertEqual(co.modes, [(7, 100.0)])
        self.assertEqual(rules(s), [(repairs.NO_HALF_LIFE, "Co-60")])

    def test_fission_branch_needs_no_daughter(self):
        s = repairs.select([nuclide(98, 252, 0, [("6", 0, 0.03), ("4", 0, 0.97)]),
                            stable(96, 248)])
        cf = next(t for t in s.nuclides if t.key == (98, 252, 0))
        self.assertEqual([(b.dA, b.dZ, b.dstate) for b in cf.branches], [(0, 1000, 0), (-4, -2, 0)])
        self.assertEqual(cf.modes, [(1, 3.0), (2, 97.0)])

    def test_two_delayed_protons_take_code_6_and_keep_their_daughter(self):
        s = repairs.select([nuclide(28, 48, 0, [("2.77", 0, 0.1), ("2", 0, 0.9)]),
                            stable(27, 48), stable(25, 46)])
        ni = next(t for t in s.nuclides if t.key == (28, 48, 0))
        self.assertEqual(ni.modes, [(6, 10.0), (3, 90.0)])
        self.assertEqual([(b.dA, b.dZ) for b in ni.branches], [(-2, -3), (0, -1)])
        self.assertEqual(s.mode_codes_by_rtyp, {("2", 3): 1, ("2.77", 6): 1})

    def test_a_mode_without_a_code_stops_the_generator(self):
        with self.assertRaises(DataError) as caught:
            repairs.select([nuclide(92, 238, 0, [("4.4", 0, 0.1), ("4", 0, 0.9)]),
                            stable(88, 230), stable(90, 234)])
        self.assertIn("RTYP 4.4", str(caught.exception))
        self.assertIn("fits no decay-mode code", str(caught.exception))

    def test_spectra_of_one_type_are_merged(self):
        g1 = Spectrum(0, 0, 1.0, 10.0, [Line(300.0, 0.1), Line(100.0, 0.2)])
        g2 = Spectrum(0, 0, 1.0, 5.0, [Line(100.0, 0.3), Line(50.0, 0.4)])
        x = Spectrum(9, 0, 1.0, 1.0, [])
        s = repairs.select([nuclide(27, 60, 0, [("1", 0, 1.0)], spectra=[g1, x, g2]),
                            stable(28, 60)])
        co = s.nuclides[0]
        self.assertEqual(co.gamma.mean_energy_ev, 15.0)
        self.assertEqual([(l.energy_ev, l.intensity) for l in co.gamma.lines],
                         [(50.0, 0.4), (100.0, 0.2), (100.0, 0.3), (300.0, 0.1)])
        self.assertEqual(co.xray.lines, [])
        self.assertEqual(rules(s), [(repairs.MERGE_SPECTRA, "Co-60")])

    def test_duplicate_key_stops(self):
        with self.assertRaises(DataError):
            repairs.select([stable(28, 60), stable(28, 60)])

    def test_branch_out_of_the_table_stops(self):
        # beta- from Ds (Z 110) leads to Z 111, outside the key space: no rule
        with self.assertRaises(DataError):
            repairs.select([nuclide(110, 260, 0, [("1", 0, 1.0)])])


if __name__ == "__main__":
    unittest.main()
