"""Fixtures of the command-line tests: the built rpcalc binary and the shared
library it links, both named by the environment (CTest sets them)."""
import csv
import io
import os
import re
import subprocess
import sys

import pytest

sys.path.insert(0, os.path.dirname(__file__))
from cli_library import Library  # noqa: E402


# Every text output ends, after a blank line, in the release and the data
# sets behind its numbers; the tests read the output without it.
PROVENANCE = re.compile(r"\n\n(rpcalc \S+; data: [^\n]+)\n\Z")


class Result:
    def __init__(self, completed):
        self.status = completed.returncode
        self.out = completed.stdout
        self.err = completed.stderr
        self.provenance = None
        found = PROVENANCE.search(self.out)
        if found:
            self.provenance = found.group(1)
            self.out = self.out[:found.start()] + "\n"

    def csv_rows(self):
        """The CSV output as lists of fields; every row as wide as the header."""
        rows = list(csv.reader(io.StringIO(self.out)))
        assert rows, "no CSV output"
        return rows


@pytest.fixture(scope="session")
def binary():
    path = os.environ.get("RPCALC_CLI")
    if not path or not os.path.exists(path):
        pytest.fail("RPCALC_CLI must name the built rpcalc binary")
    return path


@pytest.fixture(scope="session")
def lib():
    return Library()


@pytest.fixture
def rpcalc(binary, tmp_path):
    def run(*words):
        completed = subprocess.run([binary, *words], capture_output=True, text=True,
                                   cwd=tmp_path, timeout=120)
        return Result(completed)
    return run
