#!/usr/bin/python3
"""Writes tools/data/photoelectric_absorption.txt: the photoelectric mass absorption
coefficient at the grid points of the photon interaction tables up to 800 keV.

Run with Debian's interpreter, which sees python3-xraylib:
    /usr/bin/python3 tools/photoelectric/write_photoelectric_table.py [--data DIR]

The equivalent atomic number of a mixture comes from the ratio of its incoherent
attenuation to its attenuation without coherent scattering (photoelectric + incoherent
+ pair). Below the pair threshold both parts are taken from xraylib here, the same
library as the incoherent table: a ratio whose denominator were the four-digit NIST total
minus the coherent part would carry that rounding (up to 0.05 %) into its non-Compton
share, which for light matter between 0.15 and 0.8 MeV is only 0.01 to 0.5 %. xraylib
ends at 800 keV; above, the generator takes the NIST total minus the coherent part (it
holds the pair term). Points at an absorption edge (two rows of one energy) are left out:
the ratio is needed at the G-P energies, none of which is an edge. Compounds take the
elements by mass fraction with the compositions of the coherent table
(tools/coherent/write_coherent_table.py). The table generator (standard library only)
reads the file this script writes; the file is committed, so the generator and CI need no
xraylib.
"""

from __future__ import annotations

import pathlib
import sys

import xraylib

TOOLS_DIR = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOOLS_DIR))
sys.path.insert(0, str(TOOLS_DIR / "coherent"))

from write_coherent_table import write_grid_table  # noqa: E402

OUT = TOOLS_DIR / "data" / "photoelectric_absorption.txt"
XRAYLIB_LAST_KEV = 800.0


def main(argv=None) -> int:
    header = [
        "# photoelectric mass absorption coefficient on the grid of every row of the photon tables up to"
        f" {XRAYLIB_LAST_KEV:g} keV, edge energies left out | computed with xraylib {xraylib.__version__} by"
        " tools/photoelectric/write_photoelectric_table.py | compositions of compounds as in"
        " tools/data/coherent_scattering.txt | columns: row energy_MeV photoelectric_cm2/g",
    ]
    return write_grid_table(__doc__.splitlines()[0], OUT, header, xraylib.CS_Photo, argv,
                            keep=lambda energy_mev, edge: not edge
                            and energy_mev * 1000.0 <= XRAYLIB_LAST_KEV)


if __name__ == "__main__":
    sys.exit(main())
