"""The data sets that outputs name: each must be one the data report cites."""

import unittest

from rpcalc_tables import provenance
from rpcalc_tables.output import DataError


EVERY_BUILDER = {builder for builder, _, _ in provenance.DATA_SETS}


def report_citing_everything():
    return "".join(f"- something from {cited}\n" for _, cited, _ in provenance.DATA_SETS)


class ProvenanceTest(unittest.TestCase):
    def test_every_entry_becomes_a_string_and_the_line_joins_them(self):
        files, section = provenance.build(report_citing_everything(), EVERY_BUILDER)
        cpp = files["data_sources.cpp"]
        names = [name for _, _, name in provenance.DATA_SETS]
        for name in names:
            self.assertIn(f'    "{name}",\n', cpp)
            self.assertIn(name, section)
        self.assertIn(f"DATA_SOURCE_COUNT = {len(names)};", cpp)
        self.assertIn('DATA_SOURCES_LINE[] = "' + "; ".join(names) + '";', cpp)

    def test_a_data_set_the_report_does_not_cite_is_refused(self):
        for _, cited, _ in provenance.DATA_SETS:
            report = report_citing_everything().replace(cited, "elsewhere")
            with self.subTest(cited=cited), self.assertRaisesRegex(DataError, "cites no"):
                provenance.build(report, EVERY_BUILDER)

    def test_only_the_data_of_the_tables_built_are_named(self):
        files, _ = provenance.build("- endf-b-viii.1-decay/ and ingestion/\n", {"nuclide_builder"})
        self.assertIn("DATA_SOURCE_COUNT = 2;", files["data_sources.cpp"])
        self.assertIn("ENDF/B-VIII.1", files["data_sources.cpp"])
        self.assertNotIn("NIST", files["data_sources.cpp"])


if __name__ == "__main__":
    unittest.main()
