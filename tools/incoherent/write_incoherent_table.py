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

import pathlib
import sys

import xraylib

TOOLS_DIR = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOOLS_DIR))
sys.path.insert(0, str(TOOLS_DIR / "coherent"))

from write_coherent_table import write_grid_table  # noqa: E402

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


def main(argv=None) -> int:
    header = [
        "# incoherent (Compton) mass scattering coefficient on the grid of every row of the photon tables"
        f" | computed with xraylib {xraylib.__version__} by tools/incoherent/write_incoherent_table.py"
        f" (above {XRAYLIB_LAST_KEV:g} keV continued with the Klein-Nishina energy dependence)"
        " | compositions of compounds as in tools/data/coherent_scattering.txt"
        " | columns: row energy_MeV incoherent_cm2/g",
    ]
    return write_grid_table(__doc__.splitlines()[0], OUT, header, element_incoherent, argv)


if __name__ == "__main__":
    sys.exit(main())
