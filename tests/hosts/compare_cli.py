#!/usr/bin/env python3
"""Runs a table of commands through the Linux tool and through rpcalc.exe
under wine and compares what they print and write.

    compare_cli.py COMMANDS LINUX_TOOL WINE WINDOWS_TOOL WORKDIR

Each command runs in a folder of its own under WORKDIR, once per tool (a
line that starts with "again" runs twice in the same folder, so that the
second run replaces the files the first wrote). The
exit status and standard error must be equal; standard output and the files
written must be equal token by token, except that numbers may differ by a
relative 1e-9 (glibc and the mingw-w64 runtime round exp, log and pow
differently in the last bits). Windows' CR LF line ends are read as LF.
"""
import math
import os
import re
import shlex
import subprocess
import sys

RELATIVE_TOLERANCE = 1e-9
NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
FILE_OPTIONS = ("--svg", "--spectrum-svg")


def run(argv, cwd):
    completed = subprocess.run(argv, cwd=cwd, stdin=subprocess.DEVNULL,
                               capture_output=True, timeout=600)
    files = {}
    for name in sorted(os.listdir(cwd)):
        with open(os.path.join(cwd, name), "rb") as stream:
            files[name] = stream.read()
    decode = lambda data: data.decode("utf-8", "replace").replace("\r\n", "\n")
    return (completed.returncode, decode(completed.stdout), decode(completed.stderr),
            {name: decode(data) for name, data in files.items()})


def numbers_agree(a, b):
    x, y = float(a), float(b)
    if math.isinf(x) or math.isinf(y) or math.isnan(x) or math.isnan(y):
        return a == b
    return abs(x - y) <= RELATIVE_TOLERANCE * max(abs(x), abs(y))


def texts_agree(expected, actual):
    """None when the texts agree, else the first line that differs."""
    expected_lines = expected.split("\n")
    actual_lines = actual.split("\n")
    if len(expected_lines) != len(actual_lines):
        return f"{len(expected_lines)} lines against {len(actual_lines)}"
    for number, (e, a) in enumerate(zip(expected_lines, actual_lines), start=1):
        if e == a:
            continue
        if NUMBER.sub("#", e) != NUMBER.sub("#", a):
            return f"line {number}: {e!r} against {a!r}"
        for x, y in zip(NUMBER.findall(e), NUMBER.findall(a)):
            if x != y and not numbers_agree(x, y):
                return f"line {number}: {x} against {y}"
    return None


def main(argv):
    if len(argv) != 6:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    commands_path, linux, wine, windows, workdir = argv[1:]
    with open(commands_path, encoding="utf-8") as stream:
        commands = [shlex.split(line) for line in stream
                    if line.strip() and not line.lstrip().startswith("#")]
    failures = 0
    for index, arguments in enumerate(commands, start=1):
        runs = 1
        if arguments[0] == "again":
            runs, arguments = 2, arguments[1:]
        results = []
        for side, prefix in (("linux", [linux]), ("windows", [wine, windows])):
            folder = os.path.join(workdir, f"{index:02d}-{side}")
            os.makedirs(folder, exist_ok=True)
            for name in os.listdir(folder):
                os.remove(os.path.join(folder, name))
            for _ in range(runs):
                result = run(prefix + arguments, folder)
            results.append(result)
        (status_l, out_l, err_l, files_l), (status_w, out_w, err_w, files_w) = results
        problems = []
        if status_l != status_w:
            problems.append(f"exit status {status_l} against {status_w}")
        if err_l != err_w:
            problems.append(f"standard error {err_l!r} against {err_w!r}")
        difference = texts_agree(out_l, out_w)
        if difference:
            problems.append("standard output " + difference)
        if sorted(files_l) != sorted(files_w):
            problems.append(f"files {sorted(files_l)} against {sorted(files_w)}")
        else:
            for name in files_l:
                difference = texts_agree(files_l[name], files_w[name])
                if difference:
                    problems.append(f"file {name} {difference}")
        if any(option in arguments for option in FILE_OPTIONS) and status_l == 0 and not files_l:
            problems.append("a chart was asked for and none was written")
        label = "rpcalc " + " ".join(arguments)
        if problems:
            failures += 1
            print(f"FAIL {label}")
            for problem in problems:
                print(f"     {problem}")
        else:
            print(f"ok   {label} (exit {status_l})")
    print(f"{len(commands) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
