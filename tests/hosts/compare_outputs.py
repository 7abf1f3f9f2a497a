#!/usr/bin/env python3
"""Compares the output of host_probe from two builds of the library.

    compare_outputs.py EXPECTED ACTUAL

EXPECTED is the probe's output against the Linux library, ACTUAL its output
against the Windows DLL. Both must list the same results in the same order.
Integers (counts, codes, indices) must be equal. Doubles must agree to a
relative 1e-9: the two builds share every line of the library's code, but
glibc and the mingw-w64 runtime round exp, log and pow differently in the
last bits, and the decay chain sums can carry such a difference up by a few
orders of magnitude. A real fault (a wrong export, a wrong argument order, a
mis-declared type) shows up far above that.
"""
import math
import sys

RELATIVE_TOLERANCE = 1e-9


def read_results(path):
    results = []
    with open(path, encoding="utf-8", errors="replace") as stream:
        for number, raw in enumerate(stream, start=1):
            line = raw.strip()
            if line:
                results.append((number, line))
    return results


def doubles_agree(expected, actual):
    if math.isnan(expected) or math.isnan(actual):
        return math.isnan(expected) and math.isnan(actual)
    if math.isinf(expected) or math.isinf(actual):
        return expected == actual
    scale = max(abs(expected), abs(actual))
    return abs(expected - actual) <= RELATIVE_TOLERANCE * scale


def compare_line(expected, actual):
    """Returns None when the two lines agree, else the reason."""
    expected_fields = expected.split()
    actual_fields = actual.split()
    if expected_fields[:-1] != actual_fields[:-1] or len(expected_fields) != len(actual_fields):
        return "different result"
    if expected_fields[0] == "d":
        try:
            if doubles_agree(float(expected_fields[-1]), float(actual_fields[-1])):
                return None
        except ValueError:
            return "not a number"
        return "values differ"
    return None if expected == actual else "values differ"


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    expected = read_results(argv[1])
    actual = read_results(argv[2])
    problems = []
    for (number, want), (_, got) in zip(expected, actual):
        reason = compare_line(want, got)
        if reason:
            problems.append(f"line {number}: {reason}\n  expected: {want}\n  actual:   {got}")
    if len(expected) != len(actual):
        problems.append(f"{len(expected)} results expected, {len(actual)} given")
    if not expected or not expected[-1][1].startswith("end "):
        problems.append("the expected output is incomplete")
    for problem in problems:
        print(problem)
    print(f"{len(expected)} results compared, {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
