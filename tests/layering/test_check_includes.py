"""The include check on small trees: the declared order holds, and an include
against it, a loop, a new folder or a public header below the shims fails."""
import pathlib
import tempfile
import unittest

import check_includes


def tree(files):
    root = pathlib.Path(tempfile.mkdtemp())
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    return root


class IncludeOrderTest(unittest.TestCase):
    def found(self, files):
        return list(check_includes.violations(tree(files)))

    def test_includes_down_the_order_pass(self):
        self.assertEqual(self.found({
            "core/a.h": "#pragma once\n",
            "decay/b.cpp": '#include "core/a.h"\n#include "decay/b.h"\n',
            "dose/c.cpp": '#include "decay/b.h"\n#include "shielding/d.h"\n',
            "shielding/d.h": '#include "spectra/e.h"\n',
            "spectra/e.h": "#pragma once\n",
            "frame/f.cpp": '#include "rpcalc.h"\n#include "dose/c.h"\n',
        }), [])

    def test_an_include_against_the_order_fails(self):
        cases = {
            "decay includes dose": {"decay/x.cpp": '#include "dose/y.h"\n', "dose/y.h": ""},
            "core includes data": {"core/x.h": '#include "data/y.h"\n', "data/y.h": ""},
            "a loop through spectra": {"spectra/x.h": '#include "decay/y.h"\n',
                                       "decay/y.h": '#include "spectra/x.h"\n'},
            "dose includes the shims": {"dose/x.cpp": '#include "frame/y.h"\n',
                                        "frame/y.h": ""},
            "a public header below the shims": {"dose/x.cpp": '#include "rpcalc_api.h"\n'},
        }
        for name, files in cases.items():
            with self.subTest(name):
                found = self.found(files)
                self.assertEqual(len(found), 1, found)

    def test_a_folder_the_order_does_not_list_fails(self):
        found = self.found({"plugins/x.cpp": '#include "core/a.h"\n', "core/a.h": ""})
        self.assertEqual(len(found), 1)
        self.assertIn("plugins", found[0])


if __name__ == "__main__":
    unittest.main()
