#!/usr/bin/python3
"""Writes tools/data/incoherent_scattering.txt: the incoherent (Compton) mass scattering
coefficient at every grid point of the photon interaction tables.

Run with Debian's interpreter, which sees python3-xraylib:
    /usr/bin/python3 tools/incoherent/write_incoherent_table.py [--data DIR]

The buildup of a mixture is taken at its equivalent atomic number, found from the ratio
of its incoherent attenuation to its attenuation without coherent scattering. xraylib
computes incoherent cross sections of the elements (Klein-Nishina with the incoherent
scattering function); a compound takes them by mass fraction from the same compositions
as the coherent table (tools/coherent/write_coherent_table.py). The table generator
(standard library only) reads the file this script writes; the file is committed, so
the generator and CI need no xraylib.
"""

from __future__ import annotations

import argparse
import pathlib
import sys

import xraylib

TOOLS_DIR = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOOLS_DIR))
sys.path.insert(0, str(TOOLS_DIR / "coherent"))

from rpcalc_tables import photon  # noqa: E402
from write_coherent_table import COMPOSITIONS, composition  # noqa: E402

OUT = TOOLS_DIR / "data" / "incoherent_scattering.txt"

# xraylib's incoherent cross sections end at 800 keV. Above, binding no longer changes
# the energy dependence (at 800 keV the incoherent cross section is within 1.1 % of Z
# free electrons for every element, lead included), so they continue with the
# Klein-Nishina cross section per electron: CS_Compt(Z, 800 keV) * KN(E) / KN(800 keV).
XRAYLIB_LAST_KEV = 800.0


def element_incoherent(z: int, energy_kev: float) -> float:
    if energy_kev <= XRAYLIB_LAST_KEV:
        return xraylib.CS_Compt(z, energy_kev)
    return xraylib.CS_Compt(z, XRAYLIB_LAST_KEV) * xraylib.CS_KN(energy_kev) / xraylib.CS_KN(XRAYLIB_LAST_KEV)


def incoherent(parts: list[tuple[int, float]], energy_mev: float) -> float:
    return sum(w * element_incoherent(z, energy_mev * 1000.0) for z, w in parts)


def main(argv=None) -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--data", type=pathlib.Path, default=TOOLS_DIR.parent.parent / "shared" / "data")
    args = parser.parse_args(argv)
    rows = photon.read_rows(args.data)
    lines = [
        "# incoherent (Compton) mass scattering coefficient on the grid of every row of the photon tables"
        f" | computed with xraylib {xraylib.__version__} by tools/incoherent/write_incoherent_table.py"
        f" (above {XRAYLIB_LAST_KEV:g} keV continued with the Klein-Nishina energy dependence)"
        " | compositions of compounds as in tools/data/coherent_scattering.txt"
        " | columns: row energy_MeV incoherent_cm2/g",
    ]
    for r in rows:
        parts = composition(r.row)
        for p in r.table.points:
            lines.append(f"{r.row} {p.energy_mev} {incoherent(parts, float(p.energy_mev)):.6e}")
    OUT.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"wrote {OUT}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
