"""RTYP digits to table branches and to decay-mode codes."""

import unittest

from rpcalc_tables import decay_rules
from rpcalc_tables.decay_model import rtyp_digits


class RtypDigitsTest(unittest.TestCase):
    def test_cases(self):
        for value, digits in [(1.0, "1"), (1.55, "1.55"), (7.7, "7.7"), (2.77, "2.77"),
                              (1.5555, "1.5555"), (6.0, "6")]:
            with self.subTest(value=value):
                self.assertEqual(rtyp_digits(value), digits)

    def test_rejects_values_that_are_no_digit_sequence(self):
        for value in [-1.0, 10.0, 1.23456789]:
            with self.subTest(value=value):
                with self.assertRaises(ValueError):
                    rtyp_digits(value)


class BranchTest(unittest.TestCase):
    # (RTYP, RFS, LISO, BR) -> (dA, dZ, dstate, percent)
    CASES = [
        ("1", 0, 0, 1.0, (0, 1, 0, 100.0)),          # beta-
        ("1", 1, 0, 0.5, (0, 1, 1, 50.0)),           # beta- to an isomer
        ("2", 0, 0, 0.25, (0, -1, 0, 25.0)),         # EC / beta+
        ("3", 0, 1, 1.0, (0, 0, -1, 100.0)),         # IT from state 1
        ("3", 1, 2, 1.0, (0, 0, -1, 100.0)),         # IT from state 2 to state 1
        ("4", 0, 0, 1.0, (-4, -2, 0, 100.0)),        # alpha
        ("4", 1, 0, 1.0, (-4, -2, 1, 100.0)),        # alpha to an isomer
        ("5", 0, 0, 1.0, (-1, 0, 0, 100.0)),         # neutron
        ("5.5", 0, 0, 1.0, (-2, 0, 0, 100.0)),       # two neutrons
        ("7", 0, 0, 1.0, (-1, -1, 0, 100.0)),        # proton
        ("7.7", 0, 0, 1.0, (-2, -2, 0, 100.0)),      # two protons
        ("1.5", 0, 0, 0.2, (-1, 1, 0, 20.0)),        # beta- n
        ("1.555", 0, 0, 0.1, (-3, 1, 0, 10.0)),      # beta- 3n
        ("1.4", 0, 0, 1.0, (-4, -1, 0, 100.0)),      # beta- alpha
        ("2.4", 0, 0, 1.0, (-4, -3, 0, 100.0)),      # beta+ alpha
        ("2.7", 0, 0, 1.0, (-1, -2, 0, 100.0)),      # beta+ p
        ("2.77", 0, 0, 1.0, (-2, -3, 0, 100.0)),     # beta+ 2p
        ("1.1", 0, 0, 1.0, (0, 2, 0, 100.0)),        # double beta-
        ("6", 0, 0, 0.03, (0, 1000, 0, 3.0)),        # spontaneous fission
        ("2.6", 0, 0, 0.01, (0, 1000, 0, 1.0)),      # EC-delayed fission
        ("6", 0, 1, 0.01, (0, 1000, 0, 1.0)),        # fission of an isomer: dstate 0
        ("1", 0, 0, 0.0, (0, 1, 0, 0.0)),            # a 0 % branch is still a branch
    ]

    def test_cases(self):
        for rtyp, rfs, liso, br, expected in self.CASES:
            with self.subTest(rtyp=rtyp, rfs=rfs, liso=liso):
                b = decay_rules.branch_of(rtyp, rfs, liso, br)
                self.assertEqual((b.dA, b.dZ, b.dstate, b.percent), expected)

    def test_fission_flag(self):
        self.assertTrue(decay_rules.branch_of("6", 0, 0, 1.0).is_fission)
        self.assertFalse(decay_rules.branch_of("4", 0, 0, 1.0).is_fission)

    def test_unknown_step(self):
        with self.assertRaises(ValueError):
            decay_rules.branch_of("8", 0, 0, 1.0)


class ModeCodeTest(unittest.TestCase):
    # (RTYP, RFS, LISO) -> code
    CASES = [
        ("6", 0, 0, 1), ("4", 0, 0, 2), ("4", 1, 0, 19), ("2", 0, 0, 3), ("2", 1, 0, 13),
        ("2", 2, 0, 17), ("3", 0, 1, 4), ("3", 0, 2, 16), ("3", 1, 2, 16), ("7.7", 0, 0, 5),
        ("2.7", 0, 0, 6), ("1", 0, 0, 7), ("1", 1, 0, 8), ("1", 2, 0, 18), ("1.5", 0, 0, 9),
        ("1.55", 0, 0, 9), ("1.5555", 1, 0, 9), ("7", 0, 0, 10), ("2.4", 0, 0, 11),
        ("1.4", 0, 0, 12), ("5", 0, 0, 14), ("5.5", 0, 0, 14), ("1.1", 0, 0, 15),
        ("2.6", 0, 0, 20), ("1", 0, 1, 7), ("2", 1, 1, 13),
        # several beta+-delayed protons fold into 6 like several delayed neutrons into 9
        ("2.77", 0, 0, 6), ("2.777", 0, 0, 6),
    ]

    def test_cases(self):
        for rtyp, rfs, liso, code in self.CASES:
            with self.subTest(rtyp=rtyp, rfs=rfs, liso=liso):
                self.assertEqual(decay_rules.mode_code(rtyp, rfs, liso), code)

    def test_every_code_lies_in_1_to_20(self):
        for rtyp, rfs, liso, _ in self.CASES:
            with self.subTest(rtyp=rtyp):
                self.assertIn(decay_rules.mode_code(rtyp, rfs, liso), range(1, 21))

    def test_folding_keeps_the_daughter_of_the_steps(self):
        one = decay_rules.branch_of("2.7", 0, 0, 0.5)
        two = decay_rules.branch_of("2.77", 0, 0, 0.5)
        self.assertEqual((one.dZ, one.dA), (-2, -1))
        self.assertEqual((two.dZ, two.dA), (-3, -2))

    def test_modes_without_a_code_are_errors(self):
        for rtyp in ["1.6", "4.4", "3.4", "7.5", "2.5"]:
            with self.subTest(rtyp=rtyp):
                with self.assertRaisesRegex(ValueError, f"RTYP {rtyp} .*fits no decay-mode code"):
                    decay_rules.mode_code(rtyp, 0, 1)

    def test_faults(self):
        for rtyp, rfs, liso in [("3", 0, 0), ("1", 3, 0), ("2", 5, 0), ("8", 0, 0)]:
            with self.subTest(rtyp=rtyp, rfs=rfs, liso=liso):
                with self.assertRaises(ValueError):
                    decay_rules.mode_code(rtyp, rfs, liso)

    def test_description(self):
        self.assertEqual(decay_rules.describe_mode("2.77"),
                         "electron capture / beta+ followed by emission of 2 protons")
        self.assertEqual(decay_rules.describe_mode("1.4"),
                         "beta- followed by emission of alpha")


if __name__ == "__main__":
    unittest.main()
