#!/usr/bin/python3
"""Writes tools/data/coherent_scattering.txt: the coherent (Rayleigh) mass scattering
coefficient at every grid point of the photon interaction tables.

Run with Debian's interpreter, which sees python3-xraylib:
    /usr/bin/python3 tools/coherent/write_coherent_table.py [--data DIR]

The buildup factors of the shielding code are defined for a mean free path without
coherent scattering; the NIST tables give the total attenuation only. xraylib computes
coherent cross sections of the elements; a compound takes them by mass fraction from
the composition of xraylib's NIST compound list, under the name given in COMPOSITIONS
(where xraylib lists no material of the same composition, a stated stand-in whose
coherent share is at least as large, so that the mean free path is never overstated).
The table generator (standard library only) reads the file this script writes; the
file is committed, so the generator and CI need no xraylib.
"""

from __future__ import annotations

import argparse
import pathlib
import sys

import xraylib

TOOLS_DIR = pathlib.Path(__file__).resolve().parent.parent
sys.path.insert(0, str(TOOLS_DIR))

from rpcalc_tables import photon  # noqa: E402

OUT = TOOLS_DIR / "data" / "coherent_scattering.txt"

# Material row -> (xraylib NIST compound name, why it stands for the row).
COMPOSITIONS = {
    120: ("A-150 Tissue-Equivalent Plastic", "same material"),
    121: ("Adipose Tissue (ICRP)", "ICRP composition of the same tissue"),
    122: ("Air, Dry (near sea level)", "same material"),
    123: ("Alanine", "same material"),
    124: ("Bakelite", "same material"),
    125: ("Blood (ICRP)", "ICRP composition of the same tissue"),
    126: ("B-100 Bone-Equivalent Plastic", "same material"),
    127: ("Bone, Cortical (ICRP)", "ICRP composition of the same tissue"),
    128: ("Brain (ICRP)", "ICRP composition of the same tissue"),
    129: ("Tissue, Soft (ICRP)", "soft tissue of nearly the same composition"),
    130: ("C-552 Air-Equivalent Plastic", "same material"),
    131: ("Barium Sulfate", "the barite aggregate itself: more coherent scattering than the concrete"),
    132: ("Concrete, Portland", "ordinary Portland concrete"),
    133: ("Eye Lens (ICRP)", "ICRP composition of the same tissue"),
    134: ("Polymethyl Methacralate (Lucite, Perspex)", "edge-free organic material of like mu/rho"),
    135: ("Glass, Pyrex", "same material"),
    136: ("Glass, Lead", "same material"),
    137: ("Lung (ICRP)", "ICRP composition of the same tissue"),
    138: ("Muscle, Skeletal", "same material"),
    139: ("Tissue, Soft (ICRP)", "soft tissue of nearly the same composition"),
    140: ("Photographic Emulsion", "standard nuclear emulsion: more silver halide than type AA"),
    141: ("Photographic Emulsion", "same material"),
    142: ("Plastic Scintillator (Vinyltoluene based)", "same material"),
    143: ("Polyethylene Terephthalate (Mylar)", "same material"),
    144: ("Polyethylene", "same material"),
    145: ("Polymethyl Methacralate (Lucite, Perspex)", "same material"),
    146: ("Polystyrene", "same material"),
    147: ("Polytetrafluoroethylene (Teflon)", "same material"),
    148: ("Polyvinyl Chloride", "same material"),
    149: ("Nylon, type 6 and type 6/6", "nylon of nearly the same composition"),
    150: ("Tissue-Equivalent GAS (Methane based)", "same material"),
    151: ("Tissue-Equivalent GAS (Propane based)", "same material"),
    152: ("Tissue, Soft (ICRU four-component)", "same material"),
    153: ("Tissue, Soft (ICRP)", "soft tissue of nearly the same composition"),
    154: ("Water, Liquid", "same material"),
}


def composition(row: int) -> list[tuple[int, float]]:
    if row <= 92:
        return [(row, 1.0)]
    data = xraylib.GetCompoundDataNISTByName(COMPOSITIONS[row][0])
    return list(zip(data["Elements"], data["massFractions"]))


# xraylib's coherent cross sections end at 800 keV. Above, they continue as E^-2, the
# large-momentum-transfer limit of the form-factor integral (the local slope between
# 600 and 800 keV is -2.00 for hydrogen and -1.93 for lead).
XRAYLIB_LAST_KEV = 800.0


def element_coherent(z: int, energy_kev: float) -> float:
    if energy_kev <= XRAYLIB_LAST_KEV:
        return xraylib.CS_Rayl(z, energy_kev)
    return xraylib.CS_Rayl(z, XRAYLIB_LAST_KEV) * (XRAYLIB_LAST_KEV / energy_kev) ** 2


def write_grid_table(description: str, out: pathlib.Path, header: list[str], element,
                     argv=None, keep=lambda energy_mev, edge: True) -> int:
    """Writes out: the header lines, then for every row of the photon tables and every
    grid point that keep(energy_mev, at_an_edge) takes, "row energy_MeV value" with the
    value element(Z, energy_keV) summed over the row's composition by mass fraction.
    --data names the evaluated data (default ../shared/data)."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--data", type=pathlib.Path, default=TOOLS_DIR.parent.parent / "shared" / "data")
    args = parser.parse_args(argv)
    lines = list(header)
    for r in photon.read_rows(args.data):
        parts = composition(r.row)
        energies = [p.energy_mev for p in r.table.points]
        for e in energies:
            if not keep(float(e), energies.count(e) > 1):
                continue
            value = sum(w * element(z, float(e) * 1000.0) for z, w in parts)
            lines.append(f"{r.row} {e} {value:.6e}")
    out.write_text("\n".join(lines) + "\n", encoding="utf-8")
    print(f"wrote {out}")
    return 0


def main(argv=None) -> int:
    header = [
        "# coherent (Rayleigh) mass scattering coefficient on the grid of every row of the photon tables"
        f" | computed with xraylib {xraylib.__version__} by tools/coherent/write_coherent_table.py"
        f" (above {XRAYLIB_LAST_KEV:g} keV continued as E^-2)"
        " | columns: row energy_MeV coherent_cm2/g",
    ]
    for row in sorted(COMPOSITIONS):
        name, why = COMPOSITIONS[row]
        header.append(f"# row {row}: composition of '{name}' ({why})")
    return write_grid_table(__doc__.splitlines()[0], OUT, header, element_coherent, argv)


if __name__ == "__main__":
    sys.exit(main())
