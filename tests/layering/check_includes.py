"""Checks the include arrows between the library's folders under src/.

The folders are declared in ORDER, from the bottom to the top: a folder may
include its own headers and those of the folders below it, never one above,
so that the middle folders cannot include each other in a loop. core holds
what every folder may share and includes no other folder; the export shims
(frame) sit on top and no folder includes them, nor the public headers that
declare the exports (internal code calls internal code, never an export). A
folder that ORDER does not declare is a violation too: a new folder takes its
place in the list. A violation is printed as file:line and fails the check.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')
PUBLIC_HEADER = re.compile(r'^\s*#\s*include\s+"(rpcalc[a-z_]*\.h)"')
TOP = "frame"

# From the bottom up; each folder may include the ones before it.
ORDER = [
    "core",       # statuses, the energy-floor test, values with units and dates
    "data",       # the generated tables and their lookups
    "nuclide",    # nuclide properties, names, amounts, decay-mode names
    "decay",      # decay trees, mixtures, the inventory store, the threshold search
    "spectra",    # line lists, their sorting and merging
    "shielding",  # attenuation, shields, buildup
    "dose",       # dose quantities, progeny, point-source dose rates
    "intake",     # intake coefficients and what follows from them
    "geometry",   # bodies and the chords of rays through them
    "volume",     # volume sources: scenes, their rays and cubature
    "inventory",  # the exports' accumulated inventory: the DECAY driver, its spectrum
    TOP,          # the exports and the stateless interface's shims
]
RANK = {folder: rank for rank, folder in enumerate(ORDER)}


def violations(src):
    for folder in sorted(p.name for p in src.iterdir() if p.is_dir()):
        if folder not in RANK:
            yield f"{src / folder}: a folder the declared order does not list"
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        room = path.relative_to(src).parts[0]
        if room not in RANK:
            continue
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
            if target not in RANK or RANK[target] > RANK[room]:
                yield f"{path}:{number}: {room} includes {target}, which lies above it"


def main():
    src = pathlib.Path(sys.argv[1])
    found = list(violations(src))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
