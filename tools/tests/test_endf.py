"""Record reader: numbers, field grids, misaligned lines and the records."""

import pathlib
import tempfile
import unittest

from rpcalc_tables import endf
from rpcalc_tables.output import DataError

FIXTURES = pathlib.Path(__file__).parent / "fixtures" / "data" / "endf-b-viii.1-decay"


class ParseNumberTest(unittest.TestCase):
    CASES = [
        (" 1.173228+6", 1.173228e6),
        ("-7.77770+1", -77.777),
        (" 2.000000-8", 2.0e-8),
        ("1.23456+16", 1.23456e16),
        ("1.5E-3", 1.5e-3),
        ("        12", 12.0),
        ("-3", -3.0),
        (" 0.000000+0", 0.0),
        ("5.", 5.0),
    ]

    def test_cases(self):
        for text, value in self.CASES:
            with self.subTest(text=text):
                self.assertEqual(endf.parse_number(text), value)

    def test_rejects_garbage(self):
        for text in ["", "1.0+", "abc", "1.0 +5", "1.0+5.0", "--1"]:
            with self.subTest(text=text):
                with self.assertRaises(ValueError):
                    endf.parse_number(text)


class DataPartTest(unittest.TestCase):
    def test_aligned_line_with_blanks(self):
        values, misaligned = endf.parse_data_part(
            "       1498          1" + " " * 44)
        self.assertEqual(values, (1498.0, 1.0, None, None, None, None))
        self.assertFalse(misaligned)

    def test_touching_full_width_numbers_keep_the_grid(self):
        values, misaligned = endf.parse_data_part(
            "-1.23456+16-2.00000-12" + " 0.000000+0" * 4)
        self.assertEqual(values[:3], (-1.23456e16, -2.0e-12, 0.0))
        self.assertFalse(misaligned)

    def test_line_longer_than_the_grid_is_split_on_blanks(self):
        data = "3.00800+03 7.95357+00           0             0          0           2"
        self.assertGreater(len(data), endf.DATA_WIDTH)
        values, misaligned = endf.parse_data_part(data)
        self.assertEqual(values, (3008.0, 7.95357, 0.0, 0.0, 0.0, 2.0))
        self.assertTrue(misaligned)

    def test_digit_pushed_past_a_blank_is_joined(self):
        # A whitespace split would read 2.98957 and 30.0 here.
        values, misaligned = endf.parse_data_part(
            "5.69625+06 4.04566+05 2.98957+04 2.98957+0 30.00000+00 0.00000+00")
        self.assertEqual(values, (5.69625e6, 4.04566e5, 2.98957e4, 2.98957e3, 0.0, 0.0))
        self.assertTrue(misaligned)

    def test_unreadable_field(self):
        self.assertIsNone(endf.parse_data_part(" 1.000000+0 x.000000+0" + " " * 44))

    def test_control_fields_of_short_and_long_lines(self):
        self.assertEqual(endf.split_line("a" * 65 + "  22 8457"), ("a" * 65, "  22 8457"))
        self.assertEqual(endf.split_line("a" * 66 + " 558 8457" + "    1"),
                         ("a" * 66, " 558 8457"))


class ReaderTest(unittest.TestCase):
    def reader(self, name):
        path = FIXTURES / name
        return endf.RecordReader(path, endf.read_decay_lines(path))

    def test_records_of_a_normal_file(self):
        r = self.reader("dec-027_Co_060.endf")
        head = r.cont()
        self.assertEqual((head.c1, head.c2, head.l1, head.l2, head.n1, head.n2),
                         (27060.0, 59.5, 0, 0, 0, 3))
        life = r.list_record()
        self.assertEqual(life.head.c1, 1.5e8)
        self.assertEqual(life.values, [9.5e4, 1.0, 2.5e6, 2.0, 0.0, 0.0])
        self.assertEqual(r.misaligned_lines, 0)

    def test_tab1_with_interpolation_line(self):
        r = self.reader("dec-025_Mn_068.endf")
        r.cont()
        r.list_record()
        r.list_record()
        r.list_record()
        tab = r.tab1()
        self.assertEqual(tab.interpolation, [(4, 2)])
        self.assertEqual(tab.points, [(0.0, 0.0), (1e5, 2e-6), (2e5, 1e-6), (3e5, 0.0)])
        self.assertEqual(tab.head.l1, 1)  # a covariance list follows
        cov = r.list_record()
        self.assertEqual(len(cov.values), 6)

    def test_section_ends_early(self):
        r = self.reader("dec-001_H_001.endf")
        r.cont()
        r.list_record()
        r.list_record()
        with self.assertRaises(DataError) as ctx:
            r.cont()
        self.assertIn("dec-001_H_001.endf", str(ctx.exception))

    def test_unreadable_line_names_file_and_line(self):
        text = (FIXTURES / "dec-001_H_001.endf").read_text().splitlines()
        text[4] = " 0.000000+0 1.0000?0+0" + text[4][22:]
        with tempfile.TemporaryDirectory() as tmp:
            path = pathlib.Path(tmp) / "dec-001_H_001.endf"
            path.write_text("\n".join(text) + "\n")
            with self.assertRaises(DataError) as ctx:
                endf.read_decay_lines(path)
        self.assertIn("dec-001_H_001.endf line 5", str(ctx.exception))

    def test_non_integer_in_an_integer_field(self):
        lines = [endf.Line(1, (1.0, 2.0, 0.5, 0.0, 0.0, 0.0), False)]
        r = endf.RecordReader(pathlib.Path("x.endf"), lines)
        with self.assertRaises(DataError) as ctx:
            r.cont()
        self.assertIn("x.endf line 1", str(ctx.exception))


if __name__ == "__main__":
    unittest.main()
