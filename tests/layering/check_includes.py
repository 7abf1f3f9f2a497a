"""Checks the include arrows between the library's folders under src/.

The export shims (frame) sit on top: they may include every folder and no
folder includes them, nor the public headers that declare the exports they
define (internal code calls internal code, never an export). core holds what
every folder may share and includes no other folder. A violation is printed
as file:line and fails the check.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')
PUBLIC_HEADER = re.compile(r'^\s*#\s*include\s+"(rpcalc[a-z_]*\.h)"')
TOP = "frame"
BASE = "core"


def violations(src):
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        room = path.relative_to(src).parts[0]
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            public = PUBLIC_HEADER.match(line)
            if public and room != TOP:
                yield f"{path}:{number}: {room} includes the public {public.group(1)}"
                continue
            match = INCLUDE.match(line)
            if not match:
                continue
            target = match.group(1)
            if target == room or not (src / target).is_dir():
                continue
            if target == TOP or room == BASE:
                yield f"{path}:{number}: {room} includes {target}"


def main():
    src = pathlib.Path(sys.argv[1])
    found = list(violations(src))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
