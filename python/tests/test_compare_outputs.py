"""The comparison of host probe outputs (tests/hosts/compare_outputs.py)."""
import runpy
from pathlib import Path

import pytest

SCRIPT = Path(__file__).resolve().parents[2] / "tests" / "hosts" / "compare_outputs.py"
compare = runpy.run_path(str(SCRIPT))["main"]

EXPECTED = [
    "i GETVERSION 101",
    "d HALFLIFE(Co-60) 166344200",
    "d GETDOSE(Co-60) 3.3708343838792535e-13",
    "d HALFLIFE(Z=0,A=1) -2",
    "end 0 failures",
]


def run(tmp_path, actual_lines, expected_lines=EXPECTED):
    expected = tmp_path / "expected.txt"
    actual = tmp_path / "actual.txt"
    expected.write_text("\n".join(expected_lines) + "\n")
    actual.write_text("\r\n".join(actual_lines) + "\r\n")  # as wine writes it
    return compare(["compare_outputs.py", str(expected), str(actual)])


def replaced(index, line):
    lines = list(EXPECTED)
    lines[index] = line
    return lines


@pytest.mark.parametrize("actual", [
    EXPECTED,
    replaced(1, "d HALFLIFE(Co-60) 1.663442e+08"),  # another spelling of the number
    replaced(2, "d GETDOSE(Co-60) 3.3708343838792600e-13"),  # last-bit rounding
])
def test_agreeing_outputs_pass(tmp_path, actual):
    assert run(tmp_path, actual) == 0


@pytest.mark.parametrize("actual", [
    replaced(0, "i GETVERSION 100"),
    replaced(1, "d HALFLIFE(Co-60) 166344300"),  # 6e-7 relative
    replaced(3, "d HALFLIFE(Z=0,A=1) 2"),
    replaced(3, "d HALFLIFE(Z=1,A=1) -2"),
    replaced(4, "end 1 failures"),
    replaced(2, "missing GETDOSE"),
    EXPECTED[:-1],
    EXPECTED + ["d EXTRA 1"],
])
def test_differing_outputs_fail(tmp_path, actual):
    assert run(tmp_path, actual) == 1


def test_an_incomplete_expected_output_fails(tmp_path):
    assert run(tmp_path, EXPECTED[:-1], EXPECTED[:-1]) == 1
