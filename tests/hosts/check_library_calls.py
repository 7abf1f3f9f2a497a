#!/usr/bin/env python3
"""Checks what the cross-built library's own code calls outside itself.

    check_library_calls.py OBJECT_DIR... DLL

The library makes exactly one operating-system call, DisableThreadLibraryCalls
in its load notification, and otherwise uses only the C library's mathematics
and memory-block functions (and std::from_chars to read a number): no heap, no
I/O, no threads, no exceptions. The
symbols that the library's object files need from outside are read with nm;
the DLL's import table must hold DisableThreadLibraryCalls (our DllMain, not
the runtime's default one, is linked).
"""
import re
import subprocess
import sys
from pathlib import Path

NM = "x86_64-w64-mingw32-nm"
OBJDUMP = "x86_64-w64-mingw32-objdump"

MATHEMATICS = set("""
    exp exp2 expm1 log log2 log10 log1p pow sqrt cbrt hypot fabs fmod modf frexp ldexp
    floor ceil trunc round lround llround nearbyint rint lrint
    sin cos tan sincos asin acos atan atan2 sinh cosh tanh fmin fmax fma copysign nextafter
""".split())
MEMORY = {"memset", "memcpy", "memmove", "memcmp", "strlen"}
# Reading a number of a text (the library's value parser): std::from_chars of
# a double, which neither allocates nor throws.
CONVERSION = {"_ZSt10from_charsPKcS0_RdSt12chars_format"}
# The compiler's stack probe for frames above a page.
COMPILER = {"___chkstk_ms"}
OPERATING_SYSTEM = {"__imp_DisableThreadLibraryCalls"}


def allowed(symbol):
    # float and long double variants (expf, powl) count as the function.
    base = symbol[:-1] if symbol[-1:] in ("f", "l") and symbol[:-1] in MATHEMATICS else symbol
    return base in MATHEMATICS or symbol in MEMORY | CONVERSION | COMPILER | OPERATING_SYSTEM


def symbols(objects, flag):
    output = subprocess.run([NM, flag, *map(str, objects)], capture_output=True, text=True,
                            check=True).stdout
    found = set()
    for line in output.splitlines():
        fields = line.split()
        if not fields or line.endswith(":"):
            continue
        found.add(fields[-1])
    return found


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    objects = []
    for directory in argv[1:-1]:
        found = sorted(Path(directory).rglob("*.obj"))
        if not found:
            print(f"no object files under {directory}")
            return 1
        objects += found
    needed = symbols(objects, "-u") - symbols(objects, "--defined-only")
    outside = sorted(symbol for symbol in needed if not allowed(symbol))
    problems = [f"the library calls {symbol}" for symbol in outside]
    if "__imp_DisableThreadLibraryCalls" not in needed:
        problems.append("no object calls DisableThreadLibraryCalls (DllMain missing?)")
    imports = subprocess.run([OBJDUMP, "-p", argv[-1]], capture_output=True, text=True,
                             check=True).stdout
    if not re.search(r"\bDisableThreadLibraryCalls\b", imports):
        problems.append("the DLL does not import DisableThreadLibraryCalls")
    for problem in problems:
        print(problem)
    print(f"{len(objects)} objects need from outside: {' '.join(sorted(needed))}")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
