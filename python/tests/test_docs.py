"""The Python sessions (```pycon blocks) of docs/hosts.md run as doctests
against the library: the documented output is what the package prints."""
import doctest
import re
from pathlib import Path

import pytest

from rpcalc import stateless
from rpcalc.results import optional

DOC = Path(__file__).resolve().parents[2] / "docs" / "hosts.md"
BLOCKS = re.findall(r"```pycon\n(.*?)```", DOC.read_text(), re.S)


def test_the_python_part_has_sessions():
    assert len(BLOCKS) >= 1


@pytest.mark.parametrize("number", range(len(BLOCKS)))
def test_a_documented_session_prints_what_it_shows(number, lib):
    text = BLOCKS[number]
    if "Inventory" in text:
        absent = [name for name in ("rpcalc_decay", "rpcalc_spectrum")
                  if name in stateless.library(lib).missing]
        if absent:
            pytest.skip(f"the library does not export {', '.join(absent)} yet")
    if "to_dataframe" in text and optional("pandas") is None:
        pytest.skip("pandas is not installed")
    if ".plot(" in text and optional("matplotlib") is None:
        pytest.skip("matplotlib is not installed")
    if "numpy" in text and optional("numpy") is None:
        pytest.skip("NumPy is not installed")
    test = doctest.DocTestParser().get_doctest(text, {}, f"hosts.md session {number + 1}",
                                               str(DOC), 0)
    runner = doctest.DocTestRunner(optionflags=doctest.ELLIPSIS | doctest.NORMALIZE_WHITESPACE)
    report = []
    runner.run(test, out=report.append)
    assert runner.failures == 0, "".join(report)
